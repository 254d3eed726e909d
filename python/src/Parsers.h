// The five parsers of one lexorin.Parser, the options that set them up (named
// and defaulted as lx's flags are), and what each kind of parse writes into a
// ResultBuffer: the fields and flags lx writes in its JSON lines, in the same
// order and form. The flags come from lx's own units (TextCodec, RecordFlags)
// over the same values lx hands them.
//
// Options are checked once, when the parsers are made; a Parsers object is
// then only read by its parse calls. It is not safe to parse on two threads at
// once: the caller serialises.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"
#include "RecordFlags.h"
#include "ResultBuffer.h"
#include "ResultColumns.h"

namespace lexorin {

enum class Kind : std::uint8_t { Name, Address, City, CanadianCity, Case };
inline constexpr int kKindCount = 5;

// Every option of every kind, with lx's defaults. Flags that lx spells with
// "no-" keep the "no_" here, so that a Python keyword is always the flag's name.
struct Options {
  // names
  std::string order = "natural";
  bool firms = false, compound_names = false, compound_initials = false,
       no_gender_by_prefix = false, comma_reverse = false, all_names = false;
  std::string salutation_primary = "prefix-last", salutation_secondary = "first",
              salutation_error = "fullname";
  std::optional<std::string> salutation_prefix, salutation_suffix, salutation_text;
  // addresses
  bool no_house_right_justify = false, house_leading_zeros = false, no_std_suffix = false,
       no_std_street = false, no_house_suffix_to_unit = false, unit_right_justify = false,
       unit_filter_special = false, check_hyphen = false, long_match_code = false, complex = false,
       walk_odd_even = false, trim = false;
  // case
  bool no_last_names = false, states = false;
};

// How one option is described to Python (for the command line and the errors).
struct OptionSpec {
  const char* name;
  const char* kind;  // the lx command it belongs to
  std::variant<bool Options::*, std::string Options::*, std::optional<std::string> Options::*>
      field;
  std::vector<std::string_view> choices;  // for a choice; empty for flags and texts
  const char* help;
};
const std::vector<OptionSpec>& OptionSpecs();

class Parsers {
 public:
  // Throws lx::LxError for a missing or invalid dictionary.
  Parsers(const std::string& dictionary, lx::TLxRules rules, const Options& options);

  // Parses one line of engine text and appends its result to out: the text
  // flags given, the flags of what the parse left out, then the fields.
  void Parse(Kind kind, std::string_view text, std::uint8_t flags, ResultBuffer& out);
  // Only the engine's parse, for measuring what the Python layer adds.
  void ParseOnly(Kind kind, std::string_view text);

 private:
  // What lx's flags are found from, per kind.
  using FlagSource = lxtool::ResultColumns;

  // values_ := the kind's results as lx's columns have them.
  void CollectValues(Kind kind);
  void AddNameValues(int n);
  void WriteRecordFlags(Kind kind, ResultBuffer& out);
  void WriteName(ResultBuffer& out);

  lx::TLxNameParser name_;
  lx::TLxAddressParser address_;
  lx::TLxCityStParser city_;
  lx::TLxCanadianCityParser canadian_;
  lx::TLxCaser caser_;
  bool trim_, walkOddEven_, allNames_;
  std::uint8_t caseMode_;
  lx::Str255 cased_;
  std::array<FlagSource, kKindCount> flagSources_;
  std::vector<std::string_view> values_;
  std::array<lx::Str255, lx::TLxNameParser::kMaxNames> fullNames_, salutations_;
  lx::Str255 compound_;
  char nameCount_ = '1';
  lx::TLxAddrKey matchCode_, walkKey_;
  lx::ShortString<3> scf_;
  // The address finder knows the parser's standard forms; the other kinds
  // place words as written.
  lxtool::RecordFlagFinder finder_, addressFinder_;
  std::vector<std::size_t> cut_;
  std::string flag_;
};

}  // namespace lexorin
