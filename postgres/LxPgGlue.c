/* The server's side of the lexorin extension: settings, argument and result
 * conversion, errors. Written in C on purpose: an error raised here unwinds
 * with longjmp, which would skip the destructors of C++ objects; the parsers
 * live behind LxPgParsers.h, which never throws and never raises, so every
 * ereport below happens with no C++ frame on the stack. */
#include "postgres.h"

#include <string.h>

#include "access/htup_details.h"
#include "catalog/pg_authid.h"
#include "catalog/pg_type.h"
#include "executor/executor.h"
#include "fmgr.h"
#include "funcapi.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "utils/acl.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/memutils.h"

#include "LxPgParsers.h"

PG_MODULE_MAGIC;

void _PG_init(void);

/* ---- settings -------------------------------------------------------------------- */

enum { RULES_EXTENDED, RULES_STRICT };
static const struct config_enum_entry rules_values[] = {
    {"extended", RULES_EXTENDED, false}, {"strict", RULES_STRICT, false}, {NULL, 0, false}};

static char* dictionary_setting = NULL;
static int rules_setting = RULES_EXTENDED;
static bool allow_damaged_setting = false;
/* $sharedir/extension/lexorin: the installed dictionaries, found by name. */
static char dictionary_folder[MAXPGPATH];
static char default_dictionary[MAXPGPATH];

void _PG_init(void) {
  char share[MAXPGPATH];
  get_share_path(my_exec_path, share);
  snprintf(dictionary_folder, sizeof dictionary_folder, "%s/extension/lexorin", share);
  snprintf(default_dictionary, sizeof default_dictionary, "%s/default.dct", dictionary_folder);

  /* Reading a dictionary reads a file of the server: a path is the
   * superuser's to set (or a role's granted SET on it); a name picks an
   * installed dictionary. */
  DefineCustomStringVariable(
      "lexorin.dictionary", "The dictionary the lexorin parsers read.",
      "A file path, or the name of a dictionary installed with the extension (default).",
      &dictionary_setting, default_dictionary, PGC_SUSET, 0, NULL, NULL, NULL);
  DefineCustomEnumVariable("lexorin.rules", "The rules the lexorin parsers apply.",
                           "extended (the default) or strict.", &rules_setting, RULES_EXTENDED,
                           rules_values, PGC_USERSET, 0, NULL, NULL, NULL);
  DefineCustomBoolVariable(
      "lexorin.allow_damaged", "Whether the lexorin parsers read a damaged dictionary.",
      "Off (the default): a dictionary cut short or otherwise damaged is refused. On: its whole "
      "records are read, for rescue work.",
      &allow_damaged_setting, false, PGC_USERSET, 0, NULL, NULL, NULL);
  MarkGUCPrefixReserved("lexorin");
}

/* A dictionary given by name is one of the installed ones:
 * "default" is $sharedir/extension/lexorin/default.dct. */
static void resolve_dictionary(const char* given, char* path) {
  if (given[0] == '\0')
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("the lexorin dictionary is empty"),
             errhint("Give a file path or the name of an installed dictionary, such as "
                     "\"default\".")));
  if (strchr(given, '/') != NULL) {
    strlcpy(path, given, MAXPGPATH);
    return;
  }
  if (strcmp(given, ".") == 0 || strcmp(given, "..") == 0)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("\"%s\" is no dictionary name", given)));
  snprintf(path, MAXPGPATH, "%s/%s%s", dictionary_folder, given,
           strchr(given, '.') != NULL ? "" : ".dct");
}

/* ---- parser sets ------------------------------------------------------------------ */

/* The parser sets of this backend, one per dictionary path, the most recently
 * used first. Each loads its look-ups on first use, so a backend that parses
 * only addresses never loads the name look-ups. */
#define MAX_PARSER_SETS 4
static LxPgParsers* parser_sets[MAX_PARSER_SETS];

static void raise_parser_error(const LxPgError* error) {
  int code;
  switch (error->kind) {
    case LXPG_ERR_NO_FILE:
      code = ERRCODE_UNDEFINED_FILE;
      break;
    case LXPG_ERR_DICTIONARY:
      code = ERRCODE_CONFIG_FILE_ERROR;
      break;
    case LXPG_ERR_OPTION:
      code = ERRCODE_INVALID_PARAMETER_VALUE;
      break;
    case LXPG_ERR_MEMORY:
      code = ERRCODE_OUT_OF_MEMORY;
      break;
    default:
      code = ERRCODE_INTERNAL_ERROR;
      break;
  }
  ereport(ERROR, (errcode(code), errmsg("lexorin: %s", error->message),
                  error->detail[0] ? errdetail("%s", error->detail) : 0,
                  error->kind == LXPG_ERR_NO_FILE || error->kind == LXPG_ERR_DICTIONARY
                      ? errhint("Set lexorin.dictionary to a readable dictionary file.")
                      : 0));
}

static LxPgParsers* parsers_for(const char* path) {
  LxPgError error;
  LxPgParsers* found = NULL;
  int i;
  for (i = 0; i < MAX_PARSER_SETS && parser_sets[i]; ++i)
    if (strcmp(lxpg_path(parser_sets[i]), path) == 0 &&
        lxpg_allows_damaged(parser_sets[i]) == allow_damaged_setting) {
      found = parser_sets[i];
      break;
    }
  if (found == NULL) {
    found = lxpg_create(path, allow_damaged_setting, &error);
    if (found == NULL) raise_parser_error(&error);
    i = MAX_PARSER_SETS - 1;
    if (parser_sets[i]) lxpg_destroy(parser_sets[i]);
  }
  /* Most recently used first. */
  memmove(&parser_sets[1], &parser_sets[0], sizeof(parser_sets[0]) * (size_t)i);
  parser_sets[0] = found;
  return found;
}

/* The parser set of the lexorin.dictionary setting; resolved again only when
 * the setting changed. */
static LxPgParsers* setting_parsers(void) {
  static char resolved_from[MAXPGPATH] = "";
  static char resolved[MAXPGPATH] = "";
  const char* given = dictionary_setting ? dictionary_setting : default_dictionary;
  if (resolved[0] == '\0' || strcmp(given, resolved_from) != 0) {
    char path[MAXPGPATH];
    resolve_dictionary(given, path);
    strlcpy(resolved, path, sizeof resolved);
    strlcpy(resolved_from, given, sizeof resolved_from);
  }
  if (parser_sets[0] && strcmp(lxpg_path(parser_sets[0]), resolved) == 0 &&
      lxpg_allows_damaged(parser_sets[0]) == allow_damaged_setting)
    return parser_sets[0];
  return parsers_for(resolved);
}

/* ---- text ------------------------------------------------------------------------- */

/* Text passes unchanged in UTF-8 and SQL_ASCII databases (the parsers read
 * bytes that are no UTF-8 as Windows-1252, and flag them); any other server
 * encoding is converted, and a character the server's encoding cannot hold
 * is the server's usual conversion error. */
static bool server_is_utf8(void) {
  /* A database's encoding never changes while a backend is connected to it. */
  static int utf8 = -1;
  if (utf8 < 0) {
    const int encoding = GetDatabaseEncoding();
    utf8 = encoding == PG_UTF8 || encoding == PG_SQL_ASCII;
  }
  return utf8 == 1;
}

static const char* text_to_utf8(text* t, size_t* length) {
  const char* data = VARDATA_ANY(t);
  const int n = (int)VARSIZE_ANY_EXHDR(t);
  if (server_is_utf8()) {
    *length = (size_t)n;
    return data;
  } else {
    const char* converted = pg_server_to_any(data, n, PG_UTF8);
    *length = converted == data ? (size_t)n : strlen(converted);
    return converted;
  }
}

static Datum utf8_to_text(const char* s, size_t length) {
  if (!server_is_utf8()) {
    const char* converted = pg_any_to_server(s, (int)length, PG_UTF8);
    if (converted != s) length = strlen(converted);
    s = converted;
  }
  return PointerGetDatum(cstring_to_text_with_len(s, (int)length));
}

/* ---- calls ------------------------------------------------------------------------ */

/* What a function remembers between calls (in its fn_extra). */
typedef struct CallInfo {
  LxPgKind kind;
  bool fixed; /* the dictionary and rules are arguments 1 and 2 */
  int option_count;
  const LxPgOption* options;
  TupleDesc tupdesc; /* the composite result; NULL for text */
  Datum* values;
  bool* nulls;
  Datum empty_text, empty_array;
  /* parse_name: the rows of the current line, in rows_context */
  MemoryContext rows_context;
  HeapTuple* rows;
  int row_count, next_row;
  bool in_series;
} CallInfo;

static Oid column_type(LxPgType type) {
  switch (type) {
    case LXPG_INTEGER:
      return INT4OID;
    case LXPG_BOOLEAN:
      return BOOLOID;
    case LXPG_TEXT_ARRAY:
      return TEXTARRAYOID;
    default:
      return TEXTOID;
  }
}

static CallInfo* call_info(FunctionCallInfo fcinfo, LxPgKind kind, bool fixed, bool composite) {
  CallInfo* info = (CallInfo*)fcinfo->flinfo->fn_extra;
  MemoryContext old;
  int expected_args, columns, i;
  if (info) return info;

  old = MemoryContextSwitchTo(fcinfo->flinfo->fn_mcxt);
  info = palloc0(sizeof(CallInfo));
  info->kind = kind;
  info->fixed = fixed;
  info->option_count = lxpg_option_count(kind);
  info->options = lxpg_options(kind);
  /* The SQL declarations come from the same tables as the library; a
   * mismatch means a script and a library of different versions. */
  expected_args = 1 + (fixed ? 2 : 0) + info->option_count;
  if (PG_NARGS() != expected_args)
    ereport(ERROR, (errcode(ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE),
                    errmsg("lexorin: the function's declaration does not match the library"),
                    errhint("Update the extension: ALTER EXTENSION lexorin UPDATE.")));
  if (composite) {
    TupleDesc desc;
    if (get_call_result_type(fcinfo, NULL, &desc) != TYPEFUNC_COMPOSITE)
      ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                      errmsg("lexorin: function returning a record called in a context that "
                             "cannot accept it")));
    columns = lxpg_column_count(kind);
    if (desc->natts != columns)
      ereport(ERROR, (errcode(ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE),
                      errmsg("lexorin: the result type does not match the library"),
                      errhint("Update the extension: ALTER EXTENSION lexorin UPDATE.")));
    for (i = 0; i < columns; ++i)
      if (TupleDescAttr(desc, i)->atttypid != column_type(lxpg_columns(kind)[i].type))
        ereport(ERROR,
                (errcode(ERRCODE_OBJECT_NOT_IN_PREREQUISITE_STATE),
                 errmsg("lexorin: the result type's column \"%s\" does not match the library",
                        lxpg_columns(kind)[i].name),
                 errhint("Update the extension: ALTER EXTENSION lexorin UPDATE.")));
    info->tupdesc = BlessTupleDesc(CreateTupleDescCopy(desc));
    info->values = palloc(sizeof(Datum) * (size_t)columns);
    info->nulls = palloc0(sizeof(bool) * (size_t)columns);
    info->rows_context =
        AllocSetContextCreate(fcinfo->flinfo->fn_mcxt, "lexorin rows", ALLOCSET_SMALL_SIZES);
    info->empty_text = PointerGetDatum(cstring_to_text_with_len("", 0));
    info->empty_array = PointerGetDatum(construct_empty_array(TEXTOID));
  }
  MemoryContextSwitchTo(old);
  fcinfo->flinfo->fn_extra = info;
  return info;
}

/* A scratch context for what a call needs only while it runs (converted
 * text, option values): emptied at the start of every call, so that memory
 * stays flat whatever the caller's context does. */
static MemoryContext scratch = NULL;

static MemoryContext scratch_context(void) {
  if (scratch == NULL)
    scratch = AllocSetContextCreate(TopMemoryContext, "lexorin call", ALLOCSET_SMALL_SIZES);
  else
    MemoryContextReset(scratch);
  return scratch;
}

/* A dictionary named as an argument: a name of an installed dictionary for
 * everyone, a file path only for those who may read the server's files. */
static LxPgParsers* argument_parsers(text* given) {
  char path[MAXPGPATH];
  char* name = text_to_cstring(given);
  if (strchr(name, '/') != NULL && !superuser() &&
      !has_privs_of_role(GetUserId(), ROLE_PG_READ_SERVER_FILES))
    ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                    errmsg("permission denied to read the dictionary \"%s\"", name),
                    errdetail("Only superusers and members of pg_read_server_files may name a "
                              "dictionary by its path; others name one installed in \"%s\".",
                              dictionary_folder)));
  resolve_dictionary(name, path);
  return parsers_for(path);
}

static bool argument_rules_strict(text* given) {
  char* rules = text_to_cstring(given);
  if (strcmp(rules, "strict") == 0) return true;
  if (strcmp(rules, "extended") == 0) return false;
  ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                  errmsg("lexorin: rules must be one of 'extended', 'strict', not '%s'", rules),
                  errdetail("allowed values: extended, strict")));
  return false;
}

/* Parses the call's line with its options into result. */
static void parse_call(FunctionCallInfo fcinfo, CallInfo* info, LxPgResult* result) {
  MemoryContext old = MemoryContextSwitchTo(scratch_context());
  LxPgParsers* parsers;
  bool strict;
  int first_option = 1, i;
  LxPgOptionValue* options;
  LxPgError error;
  size_t length;
  const char* line;

  CHECK_FOR_INTERRUPTS();
  if (info->fixed) {
    parsers = argument_parsers(PG_GETARG_TEXT_PP(1));
    strict = argument_rules_strict(PG_GETARG_TEXT_PP(2));
    first_option = 3;
  } else {
    parsers = setting_parsers();
    strict = rules_setting == RULES_STRICT;
  }
  options = palloc0(sizeof(LxPgOptionValue) * (size_t)(info->option_count + 1));
  for (i = 0; i < info->option_count; ++i) {
    if (info->options[i].type == LXPG_OPT_BOOL) {
      options[i].flag = PG_GETARG_BOOL(first_option + i);
    } else {
      options[i].text = text_to_utf8(PG_GETARG_TEXT_PP(first_option + i), &options[i].length);
    }
  }
  line = text_to_utf8(PG_GETARG_TEXT_PP(0), &length);
  if (!lxpg_parse(parsers, info->kind, strict, options, line, length, result, &error))
    raise_parser_error(&error);
  for (;;) {
    const char* warning = lxpg_next_warning(parsers);
    if (warning == NULL) break;
    ereport(WARNING, (errmsg("lexorin: %s", warning)));
  }
  MemoryContextSwitchTo(old);
}

static Datum flags_array(const CallInfo* info, const LxPgResult* result) {
  Datum* elements;
  int i;
  if (result->flag_count == 0) return info->empty_array; /* most records */
  elements = palloc(sizeof(Datum) * (size_t)result->flag_count);
  for (i = 0; i < result->flag_count; ++i)
    elements[i] = utf8_to_text(result->flags[i].text, result->flags[i].length);
  return PointerGetDatum(
      construct_array(elements, result->flag_count, TEXTOID, -1, false, TYPALIGN_INT));
}

/* Row r of result as a tuple of the call's composite type, in the current
 * memory context; the values it is made of are made in the scratch context. */
static HeapTuple row_tuple(const CallInfo* info, const LxPgResult* result, int r) {
  const LxPgColumn* columns = lxpg_columns(info->kind);
  const LxPgValue* row = result->values + (size_t)r * (size_t)result->column_count;
  MemoryContext target = MemoryContextSwitchTo(scratch);
  HeapTuple tuple;
  int c;
  for (c = 0; c < result->column_count; ++c) {
    switch (columns[c].type) {
      case LXPG_INTEGER:
        info->values[c] = Int32GetDatum((int32)row[c].integer);
        break;
      case LXPG_BOOLEAN:
        info->values[c] = BoolGetDatum(row[c].flag);
        break;
      case LXPG_TEXT_ARRAY:
        info->values[c] = flags_array(info, result);
        break;
      default:
        /* heap_form_tuple copies the values: one empty text serves every empty field. */
        info->values[c] =
            row[c].length == 0 ? info->empty_text : utf8_to_text(row[c].text, row[c].length);
        break;
    }
  }
  MemoryContextSwitchTo(target);
  tuple = heap_form_tuple(info->tupdesc, info->values, info->nulls);
  return tuple;
}

/* A function of one result row. */
static Datum parse_row(FunctionCallInfo fcinfo, LxPgKind kind, bool fixed) {
  CallInfo* info = call_info(fcinfo, kind, fixed, true);
  LxPgResult result;
  parse_call(fcinfo, info, &result);
  return HeapTupleGetDatum(row_tuple(info, &result, 0));
}

/* The rows of a name line, returned one per call (value-per-call), made
 * on the first call so that another parse between two calls (two lines
 * joined laterally) cannot change them. The state lives in fn_extra beside
 * the call's tables, not in the fmgr's set-returning-function macros, which
 * take fn_extra for their own. */
static void end_rows(Datum arg) {
  CallInfo* info = (CallInfo*)DatumGetPointer(arg);
  info->row_count = 0;
  info->next_row = 0;
  info->in_series = false;
}

static Datum parse_name_rows(FunctionCallInfo fcinfo, bool fixed) {
  ReturnSetInfo* rsinfo = (ReturnSetInfo*)fcinfo->resultinfo;
  CallInfo* info;
  if (rsinfo == NULL || !IsA(rsinfo, ReturnSetInfo) ||
      (rsinfo->allowedModes & SFRM_ValuePerCall) == 0)
    ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                    errmsg("lexorin: set-valued function called in context that cannot accept a "
                           "set")));
  info = call_info(fcinfo, LXPG_NAME, fixed, true);
  if (!info->in_series) {
    LxPgResult result;
    MemoryContext old;
    int r;
    parse_call(fcinfo, info, &result);
    MemoryContextReset(info->rows_context);
    old = MemoryContextSwitchTo(info->rows_context);
    info->rows = palloc(sizeof(HeapTuple) * (size_t)(result.row_count + 1));
    for (r = 0; r < result.row_count; ++r) info->rows[r] = row_tuple(info, &result, r);
    MemoryContextSwitchTo(old);
    info->row_count = result.row_count;
    info->next_row = 0;
    info->in_series = true;
    /* A scan that stops early (LIMIT) ends the series here. */
    RegisterExprContextCallback(rsinfo->econtext, end_rows, PointerGetDatum(info));
  }
  if (info->next_row < info->row_count) {
    rsinfo->isDone = ExprMultipleResult;
    return HeapTupleGetDatum(info->rows[info->next_row++]);
  }
  UnregisterExprContextCallback(rsinfo->econtext, end_rows, PointerGetDatum(info));
  end_rows(PointerGetDatum(info));
  rsinfo->isDone = ExprEndResult;
  PG_RETURN_NULL();
}

static Datum case_text(FunctionCallInfo fcinfo, bool fixed) {
  CallInfo* info = call_info(fcinfo, LXPG_CASE, fixed, false);
  LxPgResult result;
  parse_call(fcinfo, info, &result);
  PG_RETURN_DATUM(utf8_to_text(result.values[0].text, result.values[0].length));
}

PG_FUNCTION_INFO_V1(lexorin_parse_name);
Datum lexorin_parse_name(PG_FUNCTION_ARGS) {
  return parse_name_rows(fcinfo, false);
}
PG_FUNCTION_INFO_V1(lexorin_parse_name_fixed);
Datum lexorin_parse_name_fixed(PG_FUNCTION_ARGS) {
  return parse_name_rows(fcinfo, true);
}
PG_FUNCTION_INFO_V1(lexorin_parse_address);
Datum lexorin_parse_address(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_ADDRESS, false);
}
PG_FUNCTION_INFO_V1(lexorin_parse_address_fixed);
Datum lexorin_parse_address_fixed(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_ADDRESS, true);
}
PG_FUNCTION_INFO_V1(lexorin_parse_city);
Datum lexorin_parse_city(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_CITY, false);
}
PG_FUNCTION_INFO_V1(lexorin_parse_city_fixed);
Datum lexorin_parse_city_fixed(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_CITY, true);
}
PG_FUNCTION_INFO_V1(lexorin_parse_canadian_city);
Datum lexorin_parse_canadian_city(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_CANADIAN_CITY, false);
}
PG_FUNCTION_INFO_V1(lexorin_parse_canadian_city_fixed);
Datum lexorin_parse_canadian_city_fixed(PG_FUNCTION_ARGS) {
  return parse_row(fcinfo, LXPG_CANADIAN_CITY, true);
}
PG_FUNCTION_INFO_V1(lexorin_proper_case);
Datum lexorin_proper_case(PG_FUNCTION_ARGS) {
  return case_text(fcinfo, false);
}
PG_FUNCTION_INFO_V1(lexorin_proper_case_fixed);
Datum lexorin_proper_case_fixed(PG_FUNCTION_ARGS) {
  return case_text(fcinfo, true);
}
