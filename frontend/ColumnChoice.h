// Which input columns a run parses and which columns it writes, as every
// front end chooses them: --column by header name (exactly, else ignoring
// case and treating blanks, "-" and "_" alike) or by number; without it the
// only column, else the one named like the kind; --fields among the kind's
// columns; the output's header, refused when a parsed column would repeat an
// input column.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "ParseRunner.h"
#include "RecordReader.h"

namespace lxfront {

// Where the text to parse comes from: columns of a CSV/TSV record, or
// members of a JSON line.
struct Source {
  std::vector<std::size_t> columns;  // CSV/TSV
  std::vector<std::string> keys;     // JSON lines
};

// The parts of comma lists ("a,b", "c" gives a, b, c).
std::vector<std::string> SplitCommas(const std::vector<std::string>& specs);

// Header names alike for a user: ignoring case, and blanks, "-" and "_"
// standing for each other ("Full Name", "full_name").
bool SameColumnName(std::string_view a, std::string_view b);

// The columns to parse; false, with the reason on err, when they cannot be
// told.
bool ResolveColumns(const JobKind& kind, const RunOptions& o, const std::string& inputName,
                    const std::vector<std::string>& header, InputFormat format, Source& source,
                    std::ostream& err);

// The indexes of the --fields among columns (the kind's and "flags").
bool SelectFields(const std::vector<std::string>& columns, const JobKind& kind, const RunOptions& o,
                  std::vector<std::size_t>& selected, std::ostream& err);

// The output's header row: the input's columns, then the parsed ones.
bool OutputColumns(const JobKind& kind, const RunOptions& o, const std::vector<std::string>& header,
                   InputFormat format, const std::vector<std::size_t>& selected,
                   std::vector<std::string>& columns, std::ostream& err);

}  // namespace lxfront
