// TLxAddressParser: splits one street-address line into house number (with
// prefix, suffix letter and fraction), pre- and post-direction, street name and
// suffix, unit designator and value, post-office box and rural route, and
// derives an odd/even indicator, a match code and a walk-sequence key.
//
// Every stage looks at words of the tokenizer by position (front or end),
// copies what it recognises into a fixed-width result field and deletes those
// words; the words left at the end form the street name. Results stay until
// the next SetInput; options are plain bytes (0 off, anything else on) that
// parsing never touches. Which words mean what is dictionary data (six
// lookups, asked through one index once per word and parse); built in are
// only the spelled-out pairs P O, R R, R D and R F D, the words "-", "#" and
// "RD", the designators "NBR", "NONE", "APT" and "FL", the direction letters
// and the ordinal endings.
//
// Under the extended rules (docs/RULES.md) a few steps more act on the same
// stages: a road word with its number is the street name, a bare trailing
// number is a unit, number signs after box, route and unit words are
// dropped, HIGHWAY CONTRACT ROUTE reads HC, a letter after the house number
// is its letter, a suffix with only directions before it opens the name,
// floors written in words are numbers, two grid numbers are one house
// number, a second box never overwrites the first, accented letters are
// upper-cased and folded for look-ups, a feature word after a direction is
// the name, an abbreviated direction before the suffix is the post-direction,
// what follows a unit's or a box's number belongs to it, a box number may be
// a letter, a house number may be written in words or with a letter, and a
// letter after the word of a way names a lettered street, a unit written
// twice is one unit, a number sign or hyphen glued to a word comes apart, a
// house range written with blanks is one number, a second direction must be
// written as a letter to join the first, and a number sign with its number
// before the last suffix names the street. Their own built-in
// words are those phrases, "NO" before a number, "AND" and "&" after a house
// letter, the cardinal number words ONE to NINETY, "MILE", and which
// standard suffixes name a kind of way.
//
// Parsing never throws and never asks for a word that does not exist, whatever
// the line; nothing is allocated per parse once the parser has seen a line of
// that length. Construction and SetDictionaryPath throw what loading the
// dictionary throws; a failed reload keeps the lookups loaded before. One
// parser serves one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "LxAdFind.h"
#include "LxBase.h"
#include "LxSource.h"
#include "LxTypes.h"
#include "LxUtils.h"

namespace lx {

using Str2 = ShortString<2>;
using Str10 = ShortString<10>;
using Str60 = ShortString<60>;
// Match code (50 or 74 characters) and walk-sequence key (75).
using TLxAddrKey = ShortString<80>;

// The option numbers under which the API reads and writes the options.
enum TLxAddrOptionCode : unsigned {
  aoHouseRightJustify = 0,
  aoHouseLeadingZeros = 1,
  aoStdStreetSuffix = 2,
  aoStdStreetName = 3,
  aoHouseSuffixToUnit = 4,
  aoUnitRightJustify = 5,
  aoUnitFilterSpecial = 6,
  aoCheckHyphen = 7,
  aoShortMatchCode = 8,
  aoComplexAddress = 9,
};
inline constexpr unsigned kAddrOptionCount = 10;

class TLxAddressParser : public TLxBaseParser {
 public:
  // Shares loaded's lookups when it has loaded path (see TLxBaseParser).
  explicit TLxAddressParser(const std::string& path, const TLxAddressParser* loaded = nullptr);
  ~TLxAddressParser() override;

  // Parses one line; the results hold its parts until the next call.
  void SetInput(std::string_view text) override;

  // The match code in the form ShortMatchCode selects now.
  virtual void BuildMatchCode(TLxAddrKey& code) const;
  TLxAddrKey MatchCode() const {
    TLxAddrKey k;
    BuildMatchCode(k);
    return k;
  }
  // A non-zero flag puts OddEven at position 35, zero a blank.
  virtual void BuildWalkKey(std::uint8_t flag, TLxAddrKey& key) const;
  TLxAddrKey WalkKey(std::uint8_t flag) const {
    TLxAddrKey k;
    BuildWalkKey(flag, k);
    return k;
  }

  // The option stored under an API code, or null for a code above 9.
  std::uint8_t* OptionByCode(unsigned code);

  // Results.
  char OddEven = ' ';
  Str60 StreetName;
  Str10 UnitDesignator;
  Str10 UnitValue;
  Str10 Box;    // right-aligned in 10 characters
  Str10 Route;  // right-aligned in 10 characters
  char HouseSuffix = ' ';
  Str10 HouseNumber;
  Str2 PreDir;
  Str2 PostDir;
  Str10 StreetSuffix;  // as written; the standard form after Finalize with StdStreetSuffix
  Str10 HousePrefix;
  Str10 StdSuffix;
  Str10 Fraction;

  // Options (API code in brackets).
  std::uint8_t HouseRightJustify = 1;  // [0]
  std::uint8_t HouseLeadingZeros = 0;  // [1]
  std::uint8_t StdStreetSuffix = 1;    // [2]
  std::uint8_t StdStreetName = 1;      // [3]
  std::uint8_t HouseSuffixToUnit = 1;  // [4]
  std::uint8_t UnitRightJustify = 0;   // [5]
  std::uint8_t UnitFilterSpecial = 0;  // [6]
  std::uint8_t CheckHyphen = 0;        // [7]
  std::uint8_t ShortMatchCode = 1;     // [8]
  std::uint8_t ComplexAddress = 0;     // [9]

  // Read-only: the parser answers from an index built from them at load.
  const TLxStSuffixSearch& GetSuffixLookup() const { return *SuffixLookup; }
  const TLxUnitSearch& GetUnitLookup() const { return *UnitLookup; }
  const TLxDirectSearch& GetDirectLookup() const { return *DirectLookup; }
  const TLxBoxSearch& GetBoxLookup() const { return *BoxLookup; }
  const TLxRouteSearch& GetRouteLookup() const { return *RouteLookup; }
  const TLxStreetStdSearch& GetStreetStdLookup() const { return *StreetStdLookup; }

 protected:
  void PrepareSource() override;
  void CreateLookups() override;
  void ShareLookups(const TLxBaseParser& loaded) override;
  void FreeLookups() override;
  // Loads the lookups, or shares those of loaded when it is given.
  void MakeLookups(const TLxAddressParser* loaded);
  void ConfigureSource() override;
  void Parse() override;
  // Every deletion of words passes here, so that the looked-up entries of
  // the words after them move with them.
  void DeleteWords(int i, int n) override;
  void DeleteWord(int i) { DeleteWords(i, 1); }

  // Rewrites the words of Source into text: a house number glued to the
  // street and a unit or route word glued to its number become two words.
  // False, with text untouched, when Source's text is already the result.
  virtual bool SplitTokens(Str255& text);
  // Where SplitTokens cuts word i, w (0: nowhere).
  std::size_t SplitPoint(int i, std::string_view w);
  virtual void RunStages();
  virtual void ExtractHouseNumber();
  virtual void ExtractPreDir();
  virtual void ExtractStreetSuffix();
  virtual void ExtractUnit();
  virtual void ExtractPostDir();
  virtual void ExtractBox();
  virtual void ExtractRoute();
  virtual bool IsRouteStreet();
  virtual void ExtractMarkedUnit(int i);
  virtual void ExtractFloor(int i);
  virtual void StandardizeStreetName();
  virtual void Finalize();
  virtual void ClearResults();

  // Extended rules (each asks Extended() itself or is called only then).
  bool JoinNumberSigns();
  void ExtractTrailingUnit();
  bool SuffixTakesName(int n, const TLxItem& entry);
  void TakeEarlyPostDir();
  void TakeUnitTail(int i, bool number);
  void DropRepeatedUnit(int i);
  bool IsNumberedName(int i);
  bool TakeNumberWithTail();
  void TakeHouseNumberWord();
  bool IsNumberWithLetter(std::string_view w);
  bool IsAvenueLetter();
  bool IsFeatureName(int first, int n, const TLxItem& entry);
  bool StreetFollows(int from);
  bool FloorValue(std::string_view w);
  bool IsMarkerAt(int i);
  // Some word of Source begins with the phrase of one of the pairs.
  bool PhraseBegins(const TLxReplaceList& pairs) const;

  // Takes box and route, then moves the street part at the end of the line
  // into trail.
  void SplitComplexAddress(Str255& trail);
  void DropUnitWord(int i);

  std::unique_ptr<TLxStSuffixSearch> SuffixLookup;
  std::unique_ptr<TLxUnitSearch> UnitLookup;
  std::unique_ptr<TLxDirectSearch> DirectLookup;
  std::unique_ptr<TLxBoxSearch> BoxLookup;
  std::unique_ptr<TLxRouteSearch> RouteLookup;
  std::unique_ptr<TLxStreetStdSearch> StreetStdLookup;
  // Never null; shared, like the lookups it points into.
  std::shared_ptr<const TLxAddrIndex> WordIndex = TLxAddrIndex::Empty();
  TLxSource StdSource;  // street-name standardisation works on a copy of the name

  bool StartsWithDigit = false;  // of the current pass
  bool TrailSplit = false;       // the street part of a complex address is set aside
  Str255 Trail;
  Str255 SplitText;              // SplitTokens' output, kept so that a parse needs no heap
  Str255 NumberWord;             // a number sign joined to its number
  TLxReplaceList ExtendedPairs;  // the replacement pairs of the extended rules
  // Of the pairs of both sets (fixed at construction): bit n of [b] when a
  // word of n characters beginning with the byte b can begin one.
  std::array<std::uint64_t, 256> PhraseStarts{};

  // The item of lookup l that holds word i of Source, or null. A line asks
  // about the same words many times, and about nearly every word, so all
  // words are looked up together at the first question after a change; i must
  // be a valid word number (else it throws as Word does).
  const TLxItem* ItemAt(TLxAddrLookup l, int i) {
    Source.CheckIndex(i);
    if (!WordsKnown) LookUpWords();
    return ItemFrom(Entries[i], l);
  }
  bool IsAt(TLxAddrLookup l, int i) { return ItemAt(l, i) != nullptr; }
  // The same for any word, looked up every time.
  const TLxItem* ItemOf(TLxAddrLookup l, std::string_view w) const;
  // After any change to Source other than deleting words.
  void ForgetWords() { WordsKnown = false; }

 private:
  // The word i of Source; i must be a valid word number.
  std::string_view Word(int i) const { return Source.WordView(i); }
  bool WordStartsWithDigit(int i) const { return IsDigit(Word(i).front()); }

  // What the index holds for a word and, when the line has accented letters,
  // for the word with its accents folded (a lookup that does not hold the
  // word itself answers for the folded one: JOSÉ finds JOSE).
  struct WordEntries {
    const TLxAddrIndex::Entry* Raw = nullptr;
    const TLxAddrIndex::Entry* Folded = nullptr;
  };
  static const TLxItem* ItemFrom(const WordEntries& e, TLxAddrLookup l) {
    const TLxItem* item = e.Raw != nullptr ? (*e.Raw)[l] : nullptr;
    if (item == nullptr && e.Folded != nullptr) item = (*e.Folded)[l];
    return item;
  }
  WordEntries EntriesOf(std::string_view w) const {
    return {WordIndex->Find(w), FoldingAccents ? FoldedEntry(w) : nullptr};
  }
  // The entry of w with its accents folded, when w has an accented letter.
  const TLxAddrIndex::Entry* FoldedEntry(std::string_view w) const;
  void LookUpWords();
  std::array<WordEntries, TLxSource::kMaxWords + 1> Entries{};  // by word number
  bool WordsKnown = false;                                      // Entries hold Source's words
  bool FoldingAccents = false;  // the line has accented letters (extended rules)
};

}  // namespace lx
