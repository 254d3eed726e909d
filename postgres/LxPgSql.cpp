// Writes the extension's SQL script from the library's tables of options and
// result columns, so that the SQL declarations, their argument names and
// defaults never disagree with what the library reads.
//
//   lexorin_pg_sql VERSION OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "LxPgParsers.h"

namespace {

// Identifiers are quoted: some option names ("order") are SQL keywords.
std::string Ident(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// Doubles each single quote so the text is a valid SQL string literal: o'clock becomes 'o''clock'.
std::string Literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// Any type without its own case, LXPG_TEXT included, maps to text.
const char* SqlType(LxPgType type) {
  switch (type) {
    case LXPG_INTEGER:
      return "integer";
    case LXPG_BOOLEAN:
      return "boolean";
    case LXPG_TEXT_ARRAY:
      return "text[]";
    default:
      return "text";
  }
}

// One SQL function per parser kind; WriteFunction writes each one twice, in a settings-reading
// form and an immutable form.
struct Function {
  LxPgKind kind;
  const char* name;     // SQL name
  const char* symbol;   // C function
  const char* type;     // result type
  const char* comment;  // what it does
};

constexpr Function kFunctions[] = {
    {LXPG_NAME, "parse_name", "lexorin_parse_name", "SETOF lexorin.name",
     "The names on a line, one row per name (name_index 1, 2, ...)."},
    {LXPG_ADDRESS, "parse_address", "lexorin_parse_address", "lexorin.address",
     "A street address line: house number, directions, street, unit, box, route, match code and "
     "walk key."},
    {LXPG_CITY, "parse_city", "lexorin_parse_city", "lexorin.us_city",
     "A US city line: city, state, ZIP code."},
    {LXPG_CANADIAN_CITY, "parse_canadian_city", "lexorin_parse_canadian_city",
     "lexorin.canadian_city", "A Canadian city line: city, province, postal code."},
    {LXPG_CASE, "proper_case", "lexorin_proper_case", "text", "The text in proper case."},
};

// Indexed by LxPgKind, so the order must follow the enum. The null for LXPG_CASE means no
// composite type is made, since proper_case returns plain text.
constexpr const char* kTypes[] = {"name", "address", "us_city", "canadian_city", nullptr};

void WriteType(std::ostream& out, LxPgKind kind) {
  if (!kTypes[kind]) return;
  out << "CREATE TYPE lexorin." << kTypes[kind] << " AS (";
  const LxPgColumn* columns = lxpg_columns(kind);
  for (int i = 0; i < lxpg_column_count(kind); ++i)
    out << (i ? ",\n  " : "\n  ") << Ident(columns[i].name) << " " << SqlType(columns[i].type);
  out << "\n);\n\n";
}

// The immutable variant takes dictionary and rules as arguments, binds the C symbol with a _fixed
// suffix, and is declared IMMUTABLE rather than STABLE.
void WriteFunction(std::ostream& out, const Function& f, bool immutable) {
  const std::string name = std::string(f.name) + (immutable ? "_immutable" : "");
  std::ostringstream args;
  args << "line text";
  if (immutable) args << ",\n  dictionary text DEFAULT 'default',\n  rules text DEFAULT 'extended'";
  const LxPgOption* options = lxpg_options(f.kind);
  for (int i = 0; i < lxpg_option_count(f.kind); ++i) {
    const LxPgOption& o = options[i];
    // A boolean default such as false is written bare; choice and text defaults are quoted through
    // Literal.
    args << ",\n  " << Ident(o.name) << (o.type == LXPG_OPT_BOOL ? " boolean" : " text")
         << " DEFAULT " << (o.type == LXPG_OPT_BOOL ? o.default_value : Literal(o.default_value));
  }
  // ROWS 1 only for parse_name, the one SETOF function, sets the planner's row estimate.
  out << "CREATE FUNCTION lexorin." << name << "(\n  " << args.str() << "\n) RETURNS " << f.type
      << "\nAS 'MODULE_PATHNAME', '" << f.symbol << (immutable ? "_fixed" : "") << "'\n"
      << "LANGUAGE C STRICT " << (immutable ? "IMMUTABLE" : "STABLE") << " PARALLEL SAFE COST 500"
      << (f.kind == LXPG_NAME ? " ROWS 1" : "") << ";\n";

  // The function comment is the base sentence, then a sentence for the variant, then for each
  // option its name, help text, the allowed values of a choice, and a full stop.
  std::string comment = f.comment;
  comment += immutable
                 ? " With the dictionary and rules given as arguments, not by the settings: for "
                   "generated columns and expression indexes (rebuild them when that dictionary "
                   "file changes)."
                 : " Reads the settings lexorin.dictionary and lexorin.rules.";
  for (int i = 0; i < lxpg_option_count(f.kind); ++i) {
    const LxPgOption& o = options[i];
    comment += std::string(" ") + o.name + ": " + o.help;
    if (o.type == LXPG_OPT_CHOICE) comment += std::string(" (") + o.choices + ")";
    comment += ".";
  }
  out << "COMMENT ON FUNCTION lexorin." << name << " IS " << Literal(comment) << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lexorin_pg_sql VERSION OUTPUT\n";
    return 2;
  }
  std::ostringstream out;
  // The psql \echo and \quit lines stop the script when it is run directly rather than through
  // CREATE EXTENSION.
  out << "-- lexorin " << argv[1] << ": name and address parsing in SQL.\n"
      << "-- Written by the build from the library's tables of options and result columns.\n\n"
      << "\\echo Use \"CREATE EXTENSION lexorin\" to load this file. \\quit\n\n"
      << "-- The schema is made by CREATE EXTENSION; its functions are for every role.\n"
      << "GRANT USAGE ON SCHEMA lexorin TO PUBLIC;\n\n";
  // Types are written before any function, because the functions return them.
  for (int kind = 0; kind < LXPG_KIND_COUNT; ++kind) WriteType(out, static_cast<LxPgKind>(kind));
  for (const Function& f : kFunctions) {
    WriteFunction(out, f, false);
    WriteFunction(out, f, true);
  }
  // Binary mode writes the text byte for byte, with no line-ending translation. The whole script
  // was built in memory first, so the file is opened only once generation has finished.
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  file.close();
  // The stream is checked after close, so a failed write or flush also gives exit status 1; a bad
  // argument count gives 2.
  if (!file) {
    std::cerr << "lexorin_pg_sql: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
