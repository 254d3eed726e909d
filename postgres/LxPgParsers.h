/* The parsers as the PostgreSQL extension reaches them: a plain C interface,
 * so that the server's side (LxPgGlue.c, which may raise errors that unwind
 * with longjmp) never holds a C++ object, and the C++ side never calls into
 * the server. No function here throws or raises: each one reports a failure
 * in an LxPgError and leaves everything it owns as it was.
 *
 * Text is UTF-8 both ways. Results are views into storage owned by the
 * parser set; they stay valid until its next parse. One parser set serves one
 * thread at a time (a backend is one thread). */
#ifndef LEXORIN_LX_PG_PARSERS_H
#define LEXORIN_LX_PG_PARSERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum LxPgKind {
  LXPG_NAME,
  LXPG_ADDRESS,
  LXPG_CITY,
  LXPG_CANADIAN_CITY,
  LXPG_CASE,
  LXPG_KIND_COUNT
} LxPgKind;

/* What went wrong, for the server's error code. */
typedef enum LxPgErrorKind {
  LXPG_OK,
  LXPG_ERR_NO_FILE,    /* the dictionary does not exist or cannot be read */
  LXPG_ERR_DICTIONARY, /* the file is no (complete) dictionary */
  LXPG_ERR_OPTION,     /* an option's value outside its allowed values */
  LXPG_ERR_MEMORY,     /* out of memory */
  LXPG_ERR_INTERNAL    /* anything else the engine threw */
} LxPgErrorKind;

typedef struct LxPgError {
  LxPgErrorKind kind;
  char message[1024]; /* the engine's text */
  char detail[512];   /* the allowed values of an option, or "" */
} LxPgError;

/* A result column's type: its JSON type. */
typedef enum LxPgType { LXPG_TEXT, LXPG_INTEGER, LXPG_BOOLEAN, LXPG_TEXT_ARRAY } LxPgType;

typedef struct LxPgColumn {
  const char* name;
  LxPgType type;
} LxPgColumn;

/* An option: a flag (boolean), a choice among allowed values, or free text. */
typedef enum LxPgOptionType { LXPG_OPT_BOOL, LXPG_OPT_CHOICE, LXPG_OPT_TEXT } LxPgOptionType;

typedef struct LxPgOption {
  const char* name;
  LxPgOptionType type;
  const char* default_value; /* "true"/"false", a choice, a text */
  const char* choices;       /* a choice's allowed values, ", " apart; else "" */
  const char* help;
} LxPgOption;

/* An option's value as passed to a parse: the SQL argument. */
typedef struct LxPgOptionValue {
  bool flag;
  const char* text;
  size_t length;
} LxPgOptionValue;

/* One result value; type as the column's. */
typedef struct LxPgValue {
  const char* text;
  size_t length;
  int64_t integer;
  bool flag;
} LxPgValue;

/* The rows of one parse (a name line gives one row per name; every other
 * kind one row) and the record's flags, shared by its rows. */
typedef struct LxPgResult {
  int row_count;
  int column_count;        /* per row, the flags column included */
  const LxPgValue* values; /* row_count * column_count, by row */
  int flag_count;          /* the flags column's elements */
  const LxPgValue* flags;
} LxPgResult;

/* The tables, the same for every parser set. */
int lxpg_column_count(LxPgKind kind);
const LxPgColumn* lxpg_columns(LxPgKind kind);
int lxpg_option_count(LxPgKind kind);
const LxPgOption* lxpg_options(LxPgKind kind);

typedef struct LxPgParsers LxPgParsers;

/* A parser set over the dictionary at path. It loads each kind's look-ups on
 * that kind's first parse, after verifying the file on the first one: a
 * damaged dictionary fails that parse (LXPG_ERR_DICTIONARY) unless
 * allow_damaged. NULL and error set when out of memory. */
LxPgParsers* lxpg_create(const char* path, bool allow_damaged, LxPgError* error);
void lxpg_destroy(LxPgParsers* parsers);
const char* lxpg_path(const LxPgParsers* parsers);
bool lxpg_allows_damaged(const LxPgParsers* parsers);

/* The next warning a load of this set gave (a damaged dictionary used as it
 * is, contexts a parser reads that the dictionary lacks), valid until the
 * next call; NULL when none is left. Each is given once. */
const char* lxpg_next_warning(LxPgParsers* parsers);

/* Parses one line (UTF-8) with the kind's options (lxpg_option_count of them,
 * in table order) and the strict or extended rules. False with error set
 * when the dictionary cannot be loaded or an option is refused; the parser
 * set stays usable, and a later call loads again. */
bool lxpg_parse(LxPgParsers* parsers, LxPgKind kind, bool strict, const LxPgOptionValue* options,
                const char* text, size_t length, LxPgResult* result, LxPgError* error);

#ifdef __cplusplus
}
#endif

#endif
