/*
 * Turns the user's --column and --fields choices into indexes and names. ResolveColumns fills a
 * Source with column indexes for CSV, TSV and lines, or with member keys for JSON lines.
 * SelectFields maps --fields onto output column positions. OutputColumns builds the output header
 * from the input's columns, or "input", followed by the prefixed parsed columns. Header names
 * match exactly first and then by SameColumnName. Each function reports a refusal on err and
 * returns false.
 */
#include "ColumnChoice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <ostream>

#include "LxEscape.h"

namespace lxfront {

namespace {

// Same length, then a byte-by-byte comparison ignoring case only; unlike SameColumnName, blanks,
// "-" and "_" stay distinct, so "lx name" and "lx_name" differ here.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A header character as a user means it: blanks, "-" and "_" alike, any case.
char ColumnChar(char c) {
  // Each byte maps to exactly one byte, so "Full-Name" and "full_name" give the same sequence
  // while their lengths stay comparable.
  return c == ' ' || c == '-' ? '_'
                              : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// For messages: a header's names are the input's bytes.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  // The separator goes only between names, so {"a","b"} gives "a, b"; the joined text is made
  // terminal safe because the names are raw input bytes.
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return lx::TerminalSafe(s);
}

}  // namespace

bool SameColumnName(std::string_view a, std::string_view b) {
  // Lengths must agree first: "Full Name" and "full_name" (both nine bytes) match, "FullName" does
  // not.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ColumnChar(x) == ColumnChar(y);
         });
}

std::vector<std::string> SplitCommas(const std::vector<std::string>& specs) {
  std::vector<std::string> parts;
  for (const std::string& spec : specs) {
    std::size_t start = 0;
    while (true) {
      // Empty parts are kept: "a,,b" gives a, "", b; "a," gives a and an empty last part; an empty
      // spec gives one empty part.
      const std::size_t comma = spec.find(',', start);
      parts.push_back(spec.substr(start, comma == spec.npos ? spec.npos : comma - start));
      if (comma == spec.npos) break;
      start = comma + 1;
    }
  }
  return parts;
}

bool ResolveColumns(const JobKind& kind, const RunOptions& o, const std::string& inputName,
                    const std::vector<std::string>& header, InputFormat format, Source& source,
                    std::ostream& err) {
  const bool jsonl = format == InputFormat::Jsonl;
  if (o.columns.empty()) {
    // Without --column, a lines input or a one-column CSV/TSV header leaves no choice: column 0.
    if (format == InputFormat::Lines || (!jsonl && header.size() == 1)) {
      source.columns = {0};
      return true;
    }
    // A JSON first record with a single member: that member's key is parsed.
    if (jsonl && header.size() == 1) {
      source.keys = header;
      return true;
    }
    // The candidates are the kind's columnNames in order, else its name; for each candidate the
    // header is scanned left to right, so the first candidate found anywhere wins.
    std::vector<std::string> names = kind.columnNames;
    if (names.empty()) names.push_back(kind.name);
    // With --no-header, names are not looked for at all.
    if (!o.noHeader) {
      for (const std::string& want : names) {
        for (std::size_t i = 0; i < header.size(); ++i) {
          if (!SameColumnName(header[i], want)) continue;
          if (jsonl)
            source.keys = {header[i]};
          else
            source.columns = {i};
          return true;
        }
      }
    }
    // An empty header (an empty input, or a JSON first record that is no object) falls back to
    // column 0 instead of a refusal.
    if (header.empty()) {
      source.columns = {0};
      return true;
    }
    err << o.program << ": " << lx::TerminalSafe(inputName) << ": which column to parse? "
        << (o.noHeader
                ? "The input has " + std::to_string(header.size()) + " columns and no header"
                : std::string(jsonl ? "No member" : "No column") + " is named \"" +
                      lx::TerminalSafe(names.front()) + "\" (the " +
                      (jsonl ? "first record has" : "header has") + ": " + Join(header) + ")")
        << "; choose it with --column\n";
    return false;
  }
  // Each --column part is tried as an exact header name, then by SameColumnName, then (not for
  // JSON lines) as a 1-based number.
  for (const std::string& spec : SplitCommas(o.columns)) {
    std::optional<std::size_t> found;
    // Under --no-header both name passes are skipped, so CSV/TSV columns are chosen only by
    // number.
    for (std::size_t i = 0; i < header.size() && !found && !o.noHeader; ++i)
      if (header[i] == spec) found = i;
    for (std::size_t i = 0; i < header.size() && !found && !o.noHeader; ++i)
      if (SameColumnName(header[i], spec)) found = i;
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(spec.data(), spec.data() + spec.size(), n);
    // The whole spec must parse and lie in 1..max(header size, 1): with three columns "2" gives
    // index 1, while "0", "4" and "2x" are refused; an empty header still accepts "1".
    if (!found && !jsonl && ec == std::errc() && end == spec.data() + spec.size() && n >= 1 &&
        n <= std::max<std::size_t>(header.size(), 1))
      found = n - 1;
    if (jsonl) {
      // A JSON line need not hold every member; a missing one is empty.
      source.keys.push_back(found ? header[*found] : spec);
      continue;
    }
    if (!found) {
      err << o.program << ": " << lx::TerminalSafe(inputName) << ": no column \""
          << lx::TerminalSafe(spec) << "\" (the header has: " << Join(header) << ")\n";
      return false;
    }
    // Repeats are kept: --column a,a parses column a twice.
    source.columns.push_back(*found);
  }
  return true;
}

bool SelectFields(const std::vector<std::string>& columns, const JobKind& kind, const RunOptions& o,
                  std::vector<std::size_t>& selected, std::ostream& err) {
  // Each name must equal an entry of columns exactly, case included; its position is appended, so
  // order and repeats follow --fields.
  for (const std::string& f : o.fields) {
    const auto it = std::find(columns.begin(), columns.end(), f);
    if (it == columns.end()) {
      err << o.program << ": no field \"" << lx::TerminalSafe(f) << "\" (the fields of "
          << kind.name << " are: " << Join(columns) << ")\n";
      return false;
    }
    selected.push_back(static_cast<std::size_t>(it - columns.begin()));
  }
  return true;
}

bool OutputColumns(const JobKind& kind, const RunOptions& o, const std::vector<std::string>& header,
                   InputFormat format, const std::vector<std::size_t>& selected,
                   std::vector<std::string>& columns, std::ostream& err) {
  // Each index in selected picks from this list (the kind's columns, then "flags"), so it must be
  // below all.size().
  std::vector<std::string> all = kind.columns;
  all.push_back("flags");
  std::vector<std::string> parsed;
  if (selected.empty()) {
    parsed = all;
  } else {
    for (std::size_t i : selected) parsed.push_back(all[i]);
  }
  columns.clear();
  // Unless --drop-input, the CSV/TSV header is copied as read; lines and JSON lines get a single
  // "input" column.
  if (!o.dropInput)
    columns = format == InputFormat::Csv || format == InputFormat::Tsv
                  ? header
                  : std::vector<std::string>{"input"};
  for (const std::string& p : parsed) {
    const std::string name = o.prefix + p;
    for (const std::string& c : columns) {
      // columns also grows with each parsed name, so a parsed name is checked against earlier
      // parsed names as well as the input's; header "Name" with parsed "name" and no prefix is
      // refused.
      if (SameText(c, name)) {
        err << o.program << ": the parsed column \"" << lx::TerminalSafe(name)
            << "\" would repeat the input's column \"" << lx::TerminalSafe(c)
            << "\"; name the parsed columns with --prefix TEXT (for example --prefix lx_), or "
               "write only them with --drop-input\n";
        return false;
      }
    }
    columns.push_back(name);
  }
  return true;
}

}  // namespace lxfront
