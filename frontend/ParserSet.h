// The parsers of the five kinds over one loaded dictionary, set up from a
// Settings, and what a parse gives every front end: the values of the kind's
// columns (Columns() order) and the flags of what the parse left out.
//
//   lxfront::Settings s;
//   if (std::string why = s.Set("order", "detect"); !why.empty()) refuse(why);
//   lxfront::ParserSet set(dictionaryPath, s);     // throws lx::LxError
//   const lxfront::LineResult& r = set.ParseUtf8(lxfront::Kind::Name, "Mr John Smith");
//   r.values[i] (UTF-8, column i), r.flags ("transliterated", "truncated:last", ...)
//
// The hot path of lx and Python is Parse + Values + FindFlags over engine
// text (Windows-1252), without copies; ParseUtf8 wraps them for callers that
// want UTF-8 in and out.
//
// A set is used by one thread at a time. Sets for several threads load the
// dictionary once: give the later ones the first as `loaded`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Kinds.h"
#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"
#include "RecordFlags.h"
#include "TextCodec.h"

namespace lxfront {

// The parsers a set made (null for the kinds it has not) and the settings
// that shape their results rather than their parse; the options' setters
// write here.
struct ParserSlots {
  lx::TLxNameParser* name = nullptr;
  lx::TLxAddressParser* address = nullptr;
  lx::TLxCityStParser* city = nullptr;
  lx::TLxCanadianCityParser* canadian = nullptr;
  lx::TLxCaser* caser = nullptr;
  bool allNames = false;     // columns for names 2 to 5
  bool noSuffix = false;     // an empty salutation suffix: the salutations end without one
  bool trim = false;         // address: the padded fields trimmed
  bool walkOddEven = false;  // address: the odd/even mark in the walk key
  bool states = false;       // case: state abbreviations upper-cased
};

// The words the address parser writes in a standard form of its dictionary
// (HWY, HIGHWAY; CROSSING, XING; FIFTH, 5TH), for the "unplaced" flag.
std::vector<std::pair<std::string, std::string>> AddressStandardForms(
    const lx::TLxAddressParser& parser);

// The flag of a city line whose four-digit ZIP (a spreadsheet's lost zero)
// got its leading zero back.
inline constexpr std::string_view kZipZeroRestoredFlag = "zip_zero_restored";

// One line's result with UTF-8 texts (ParseUtf8).
struct LineResult {
  std::vector<std::string> values;  // by column
  std::vector<std::string> flags;   // text flags, truncated:COLUMN, unplaced:WORD
};

class ParserSet {
 public:
  // Makes the parsers of kinds over dictionary (its look-ups loaded once for
  // all of them), with settings applied. loaded: a set over the same
  // dictionary whose look-ups these parsers read instead of loading them; it
  // must outlive this set. Throws lx::LxError when the dictionary cannot be
  // loaded.
  ParserSet(const std::string& dictionary, const Settings& settings,
            std::span<const Kind> kinds = kKinds, const ParserSet* loaded = nullptr);
  ~ParserSet();
  ParserSet(const ParserSet&) = delete;
  ParserSet& operator=(const ParserSet&) = delete;

  bool Has(Kind kind) const;
  // The kind's columns with this set's settings (names 2 to 5 with all_names).
  const std::vector<Column>& Columns(Kind kind) const { return columns_[Index(kind)]; }
  const ParserSlots& Slots() const { return slots_; }

  // Parses one line of engine text with the kind's parser (which must exist)
  // and returns the values of its columns, valid until the next Parse.
  const std::vector<std::string_view>& Parse(Kind kind, std::string_view engineText);
  // Only the engine's parse, for measuring what a front end adds.
  void ParseOnly(Kind kind, std::string_view engineText);

  // The flags of the last Parse of kind: the columns the parser cut, then the
  // words of the cleaned input that no value took (engine text). Flag texts:
  // "truncated:input" first when InputCut(), then "truncated:COLUMN" for Cut(),
  // then "unplaced:WORD".
  void FindFlags(Kind kind);
  const std::vector<std::size_t>& Cut() const { return cut_; }
  // Whether the last line held words past the engine's input capacity (255
  // characters), which the parser did not read ("truncated:input").
  bool InputCut() const { return inputCut_; }
  // Whether the last city line's four-digit ZIP got its leading zero back
  // (kZipZeroRestoredFlag).
  bool ZipZeroRestored() const { return zipZeroRestored_; }
  const std::vector<std::string_view>& Unplaced() const { return *unplaced_; }

  // Names of the last name parse: their count, and name n's fields (kNameFields
  // order) whether or not all_names put them among the values.
  int NameCount() const;
  void NameFields(int n, std::vector<std::string_view>& out);

  // A UTF-8 line as the engine text the kind's parser reads, and the text
  // flags of the conversion: under the extended rules the name parser takes a
  // symbol (an emoji, a dingbat) for a word break, since no name part is one;
  // the other kinds, and the strict rules, keep the "?" of any character
  // without a spelling.
  std::uint8_t ToEngine(Kind kind, std::string_view utf8, std::string& out) const;

  // Parse, values and flags of a UTF-8 line, all as UTF-8.
  const LineResult& ParseUtf8(Kind kind, std::string_view utf8);

  // The parsers, for what a front end reads beyond the columns (lx's --stats).
  const lx::TLxNameParser& NameParser() const { return *name_; }
  const lx::TLxAddressParser& AddressParser() const { return *address_; }
  const lx::TLxCityStParser& CityParser() const { return *city_; }
  const lx::TLxCanadianCityParser& CanadianParser() const { return *canadian_; }

 private:
  static std::size_t Index(Kind kind) { return static_cast<std::size_t>(kind); }
  void AddName(int n);
  void EndSalutation(lx::Str255& salutation) const;
  std::string_view CleanInput(Kind kind) const;

  std::unique_ptr<lx::TLxNameParser> name_;
  std::unique_ptr<lx::TLxAddressParser> address_;
  std::unique_ptr<lx::TLxCityStParser> city_;
  std::unique_ptr<lx::TLxCanadianCityParser> canadian_;
  std::unique_ptr<lx::TLxCaser> caser_;
  ParserSlots slots_;
  std::array<std::vector<Column>, kKindCount> columns_;
  std::array<std::vector<std::size_t>, kKindCount> widths_, leadIns_;

  std::vector<std::string_view> values_;
  char nameCount_ = '0';
  lx::Str255 compound_, cased_;
  std::array<lx::Str255, lx::TLxNameParser::kMaxNames> full_, salutation_;
  lx::TLxAddrKey matchCode_, walkKey_;
  lx::ShortString<3> scf_;

  // The address finder knows the parser's standard forms; the other kinds
  // place words as written.
  RecordFlagFinder finder_, addressFinder_;
  std::vector<std::size_t> cut_;
  const std::vector<std::string_view>* unplaced_ = &kNone;
  bool inputCut_ = false, zipZeroRestored_ = false;
  SymbolText nameSymbols_ = SymbolText::Question;
  static const std::vector<std::string_view> kNone;

  LineResult line_;
  std::string engineText_, scratch_;
};

}  // namespace lxfront
