#include "LxAddr.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

#include "LxUtils.h"

namespace lx {

namespace {

// Letters of the ordinal endings a floor value may carry (1ST, 2ND, 3RD, 4TH).
constexpr CharSet kFloorLetters("DFHLNRST");
constexpr CharSet kUnitSpecials("-./\\");

bool IsGridLetter(char c) {
  return c == 'E' || c == 'N' || c == 'S' || c == 'W';
}
// Ordinals (1ST, 2ND, 3RD, 4TH) end in one of these; they name a street, not a house.
bool IsOrdinalEnd(char c) {
  return c == 'N' || c == 'R' || c == 'S' || c == 'T';
}
bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// 21ST, 2ND, 3RD, 4TH, 22D: a number with an ordinal ending names a street or a floor.
bool IsOrdinalWord(std::string_view w) {
  // Most words asked about are plain numbers.
  if (w.empty() || IsDigit(w.back())) return false;
  std::size_t k = 0;
  while (k < w.size() && IsDigit(w[k])) ++k;
  if (k == 0) return false;
  const std::string_view end = w.substr(k);
  return end == "ST" || end == "ND" || end == "RD" || end == "TH" || end == "D";
}

// A short code after a road word: COUNTY ROAD KK, ROUTE Z.
bool IsLetterCode(std::string_view w) {
  return !w.empty() && w.size() <= 3 && std::all_of(w.begin(), w.end(), IsCapital);
}

// Trim(s) inline: the keys trim the right-aligned parts of every line (a
// house number begins with blanks), where a call would cost more than the
// few bytes it skips.
inline std::string_view Trimmed(std::string_view s) {
  const auto cut = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && cut(s.front())) s.remove_prefix(1);
  while (!s.empty() && cut(s.back())) s.remove_suffix(1);
  return s;
}

// s trimmed after as many fill characters as bring it to width, written at p;
// a longer s is written whole, as the house number's padding always did.
// Returns the end. The widths are constants at the call sites, so filling
// the whole width first costs a store or two.
inline char* PutRightAligned(char* p, char fill, std::string_view s, std::size_t width) {
  s = Trimmed(s);
  if (s.size() >= width) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  std::memset(p, fill, width);
  std::memcpy(p + width - s.size(), s.data(), s.size());
  return p + width;
}
// s trimmed and cut to width, then fill characters up to width.
inline char* PutLeftAligned(char* p, char fill, std::string_view s, std::size_t width) {
  s = Trimmed(s).substr(0, width);
  std::memset(p, fill, width);
  std::memcpy(p, s.data(), s.size());
  return p + width;
}
// s trimmed and right-aligned in 10 characters; of a longer s the first 10.
// Copies of a constant length compile to a few moves.
Str10 RightAligned(char fill, std::string_view s) {
  s = Trimmed(s);
  if (s.size() >= Str10::capacity()) return Str10(s);
  char buffer[Str10::capacity()];
  PutRightAligned(buffer, fill, s, Str10::capacity());
  return Str10(std::string_view(buffer, Str10::capacity()));
}

// The standard suffixes (the target column of the suffix list, from the
// street-suffix appendix of the postal addressing standard) that name a kind
// of way; every other suffix names a feature or a place (LAKE, HILL, PINE,
// WELLS), which is as often a street's name. Sorted for binary search.
constexpr std::array<std::string_view, 64> kWayKinds = {
    "ALY",  "ARC",  "AVE",  "BLVD", "BYP",  "CIR",  "CIRS", "CONCOURSE", "CRES",  "CSWY", "CT",
    "CTS",  "CURV", "DR",   "DRS",  "EXPY", "EXT",  "EXTS", "FWY",       "GRADE", "GTWY", "HWY",
    "LN",   "LOOP", "MALL", "MEWS", "MTWY", "OPAS", "OVAL", "PASS",      "PATH",  "PIKE", "PKWY",
    "PL",   "PLZ",  "PSGE", "RADL", "RAMP", "RD",   "RDS",  "ROW",       "RTE",   "RUE",  "SKWY",
    "SPUR", "SQ",   "SQS",  "ST",   "STRA", "STS",  "TER",  "TPKE",      "TRAK",  "TRCE", "TRFY",
    "TRL",  "TRWY", "TUNL", "TURN", "UPAS", "VIA",  "WALK", "WAY",       "WAYS"};
static_assert(std::is_sorted(kWayKinds.begin(), kWayKinds.end()));

// The cardinal number words a house number is written with (ONE WORLD TRADE
// CENTER, TWO PENN PLAZA), sorted for binary search.
constexpr std::array<std::string_view, 27> kNumberWords = {
    "EIGHT",    "EIGHTEEN",  "EIGHTY",   "ELEVEN", "FIFTEEN",  "FIFTY",  "FIVE",
    "FORTY",    "FOUR",      "FOURTEEN", "NINE",   "NINETEEN", "NINETY", "ONE",
    "SEVEN",    "SEVENTEEN", "SEVENTY",  "SIX",    "SIXTEEN",  "SIXTY",  "TEN",
    "THIRTEEN", "THIRTY",    "THREE",    "TWELVE", "TWENTY",   "TWO"};
static_assert(std::is_sorted(kNumberWords.begin(), kNumberWords.end()));

bool IsNumberWord(std::string_view w) {
  return std::binary_search(kNumberWords.begin(), kNumberWords.end(), w);
}

// A word of up to 7 letters (and the first 7 of a longer one) and its length
// in one number, so that the question about a suffix, asked of most lines,
// compares numbers instead of strings.
constexpr std::uint64_t PackedWord(std::string_view w) {
  std::uint64_t key = std::min<std::size_t>(w.size(), 255);
  const std::size_t m = std::min<std::size_t>(w.size(), 7);
  for (std::size_t k = 0; k < m; ++k)
    key |= std::uint64_t{static_cast<unsigned char>(w[k])} << (56 - 8 * k);
  return key;
}

constexpr std::array<std::uint64_t, kWayKinds.size()> kWayKeys = [] {
  std::array<std::uint64_t, kWayKinds.size()> keys{};
  for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = PackedWord(kWayKinds[k]);
  std::sort(keys.begin(), keys.end());
  return keys;
}();
static_assert(std::adjacent_find(kWayKeys.begin(), kWayKeys.end()) == kWayKeys.end());

bool IsWayKind(std::string_view target) {
  return std::binary_search(kWayKeys.begin(), kWayKeys.end(), PackedWord(Trimmed(target)));
}

// The keys' lengths: every field is written at its full width.
constexpr std::size_t kShortMatchCodeLength = 50;
constexpr std::size_t kLongMatchCodeLength = 74;
constexpr std::size_t kWalkKeyLength = 75;

std::string_view OrdinalEnding(char digit) {
  switch (digit) {
    case '1':
      return "ST";
    case '2':
      return "ND";
    case '3':
      return "RD";
    default:
      return "TH";
  }
}

}  // namespace

TLxAddressParser::TLxAddressParser(const std::string& path, const TLxAddressParser* loaded) {
  Construct(path, loaded);
  Source.Replacements.AddPair("P O ", "PO ");
  Source.Replacements.AddPair("R R ", "RR ");
  Source.Replacements.AddPair("R D ", "RR ");
  Source.Replacements.AddPair("R F D ", "RFD ");
  // Extended rules: the same pairs, then the spelled-out highway contract
  // route, which is the route kind HC.
  for (const TLxReplaceData& pair : Source.Replacements)
    ExtendedPairs.AddPair(pair.Source, pair.Target);
  ExtendedPairs.AddPair("HIGHWAY CONTRACT ROUTE ", "HC ");
  ExtendedPairs.AddPair("HWY CONTRACT ROUTE ", "HC ");
  ExtendedPairs.AddPair("HIGHWAY CONTRACT ", "HC ");
  ExtendedPairs.AddPair("HC R ", "HC ");
  for (const TLxReplaceData& pair : ExtendedPairs) {
    const std::string_view phrase = pair.Source.view();
    if (phrase.empty()) continue;
    // A phrase's first word followed by a blank is a whole word of the line;
    // a phrase without a blank may begin a longer word.
    const std::size_t blank = phrase.find(' ');
    PhraseStarts[static_cast<unsigned char>(phrase.front())] |=
        blank != std::string_view::npos
            ? std::uint64_t{1} << std::min<std::size_t>(blank, 63)
            : ~std::uint64_t{0} << std::min<std::size_t>(phrase.size(), 63);
  }
}

TLxAddressParser::~TLxAddressParser() = default;

std::uint8_t* TLxAddressParser::OptionByCode(unsigned code) {
  const std::array<std::uint8_t*, kAddrOptionCount> options = {
      &HouseRightJustify, &HouseLeadingZeros, &StdStreetSuffix, &StdStreetName,  &HouseSuffixToUnit,
      &UnitRightJustify,  &UnitFilterSpecial, &CheckHyphen,     &ShortMatchCode, &ComplexAddress};
  return code < options.size() ? options[code] : nullptr;
}

void TLxAddressParser::ConfigureSource() {
  TLxBaseParser::ConfigureSource();
  // Periods vanish instead of separating words, so P.O. reads PO.
  Source.SetRemovable(CharSet("."));
}

void TLxAddressParser::CreateLookups() {
  MakeLookups(nullptr);
}

void TLxAddressParser::ShareLookups(const TLxBaseParser& loaded) {
  MakeLookups(&static_cast<const TLxAddressParser&>(loaded));
}

void TLxAddressParser::MakeLookups(const TLxAddressParser* loaded) {
  // Built aside and swapped in whole (the reload contract of TLxBaseParser).
  auto suffix = std::make_unique<TLxStSuffixSearch>(DictionaryPath);
  auto unit = std::make_unique<TLxUnitSearch>(DictionaryPath);
  auto direct = std::make_unique<TLxDirectSearch>(DictionaryPath);
  auto box = std::make_unique<TLxBoxSearch>(DictionaryPath);
  auto route = std::make_unique<TLxRouteSearch>(DictionaryPath);
  auto streetStd = std::make_unique<TLxStreetStdSearch>(DictionaryPath);
  const std::array<TLxSimpleSearch*, kAddrLookupCount> all = {
      suffix.get(), unit.get(), direct.get(), box.get(), route.get(), streetStd.get()};
  std::shared_ptr<const TLxAddrIndex> index;
  if (loaded != nullptr) {
    const std::array<const TLxSimpleSearch*, kAddrLookupCount> theirs = {
        loaded->SuffixLookup.get(), loaded->UnitLookup.get(),  loaded->DirectLookup.get(),
        loaded->BoxLookup.get(),    loaded->RouteLookup.get(), loaded->StreetStdLookup.get()};
    for (int i = 0; i < kAddrLookupCount; ++i) all[i]->ShareList(*theirs[i]);
    index = loaded->WordIndex;
  } else {
    const std::array<TLxBaseSearch*, kAddrLookupCount> load = {all[0], all[1], all[2],
                                                               all[3], all[4], all[5]};
    LoadLookups(DictionaryPath, load);
    auto built = std::make_shared<TLxAddrIndex>();
    built->Build(all);
    index = std::move(built);
  }
  FreeLookups();
  SuffixLookup = std::move(suffix);
  UnitLookup = std::move(unit);
  DirectLookup = std::move(direct);
  BoxLookup = std::move(box);
  RouteLookup = std::move(route);
  StreetStdLookup = std::move(streetStd);
  WordIndex = std::move(index);
  ForgetWords();
}

void TLxAddressParser::FreeLookups() {
  WordIndex = TLxAddrIndex::Empty();
  ForgetWords();
  SuffixLookup.reset();
  UnitLookup.reset();
  DirectLookup.reset();
  BoxLookup.reset();
  RouteLookup.reset();
  StreetStdLookup.reset();
}

const TLxAddrIndex::Entry* TLxAddressParser::FoldedEntry(std::string_view w) const {
  w = w.substr(0, Str41::capacity());
  // Accented letters all lie above 127: most words have no such byte.
  if (std::none_of(w.begin(), w.end(), [](char c) { return (c & 0x80) != 0; })) return nullptr;
  Str41 folded;
  for (char c : w) folded += FoldAccent(c);
  return WordIndex->Find(folded);
}

const TLxItem* TLxAddressParser::ItemOf(TLxAddrLookup l, std::string_view w) const {
  return ItemFrom(EntriesOf(w), l);
}

void TLxAddressParser::LookUpWords() {
  for (int k = 1; k <= Source.WordCount(); ++k) Entries[k] = EntriesOf(Word(k));
  WordsKnown = true;
}

void TLxAddressParser::DeleteWords(int i, int n) {
  if (n <= 0) return;
  const int count = Source.WordCount();
  Source.DeleteWords(i, n);
  // Source checked the range; the words after it (seldom more than a few)
  // move down by n.
  if (WordsKnown)
    for (int k = i; k + n <= count; ++k) Entries[k] = Entries[k + n];
}

void TLxAddressParser::SetInput(std::string_view text) {
  const bool extended = Extended();
  UpperCaseInto(Trim(text), Input);
  // Under the extended rules accented letters are upper-cased too and looked
  // up with their accents folded; only bytes above 127 can be such letters.
  bool accents = false;
  if (extended && AnyHighByte(Input)) {
    for (char& c : Input)
      if ((c & 0x80) != 0) c = UpCaseLatin(c);
    accents = true;
  }
  FoldingAccents = accents;
  Source.SetText(Input);
  // Nearly no line has a word that begins a phrase of either set (the
  // extended pairs hold the others); the highway contract pairs are tried
  // only on lines that can hold them.
  if (PhraseBegins(ExtendedPairs)) {
    const std::string_view in(Input);
    const bool contract = extended && (in.find("CONTRACT") != std::string_view::npos ||
                                       in.find("HC R") != std::string_view::npos);
    if (contract) std::swap(Source.Replacements, ExtendedPairs);
    if (PhraseBegins(Source.Replacements)) Source.ApplyReplacements();
    if (contract) std::swap(Source.Replacements, ExtendedPairs);
  }
  ForgetWords();
  if (SplitTokens(SplitText)) {
    Input.assign(SplitText.view());
    Source.SetText(Input);
  } else {
    Input.assign(Source.GetText());
  }
  ForgetWords();
  if (extended && JoinNumberSigns()) Input.assign(Source.GetText());
  Parse();
}

bool TLxAddressParser::PhraseBegins(const TLxReplaceList& pairs) const {
  // A phrase is replaced only where a word begins with it, so a line in which
  // no word does (nearly every line) needs no search per phrase.
  const std::string_view text = Source.GetText();
  for (int k = 1; k <= Source.WordCount(); ++k) {
    const int length = std::min(Source.WordLength(k), 63);
    const std::string_view rest = text.substr(static_cast<std::size_t>(Source.WordStart(k)));
    if (((PhraseStarts[static_cast<unsigned char>(rest.front())] >> length) & 1) == 0) continue;
    for (const TLxReplaceData& pair : pairs)
      if (!pair.Source.empty() && rest.starts_with(pair.Source.view())) return true;
  }
  return false;
}

bool TLxAddressParser::IsMarkerAt(int i) {
  return IsAt(alBox, i) || IsAt(alRoute, i) || IsAt(alUnit, i);
}

bool TLxAddressParser::JoinNumberSigns() {
  // BOX # 209, RR # 1, APT #456, APT NO 456: after a box, route or unit word
  // the number sign only says that a number follows. Elsewhere a lone sign
  // or NO before a number is glued to it, so that the number-sign unit rule
  // reads # 5, #5 and NO 5 alike (NO alone stays a direction). True when a
  // word changed.
  bool changed = false;
  int i = 1;
  while (i <= Source.WordCount()) {
    const std::string_view w = Word(i);
    // Only # and NO can be number signs.
    if (w[0] != '#' && w[0] != 'N') {
      ++i;
      continue;
    }
    const bool next = i < Source.WordCount();
    const bool sign = w == "#" || (w == "NO" && i > 1 && next && WordStartsWithDigit(i + 1));
    // NO 3 ROAD, # 5 RD: a number sign and its number before the suffix
    // that ends the line name the street.
    if (sign && next && !(i > 1 && IsMarkerAt(i - 1)) && IsNumberedName(i)) {
      i += 2;
      continue;
    }
    if (sign && next) {
      changed = true;
      if (i > 1 && IsMarkerAt(i - 1)) {
        DeleteWord(i);
        continue;
      }
      NumberWord = "#";
      NumberWord += Word(i + 1);
      DeleteWord(i + 1);
      Source.ReplaceWord(i, NumberWord);
      ForgetWords();
      ++i;
      continue;
    }
    if (w.size() > 1 && w[0] == '#' && i > 1 && IsMarkerAt(i - 1)) {
      NumberWord = w.substr(1);
      Source.ReplaceWord(i, NumberWord);
      ForgetWords();
      changed = true;
    }
    ++i;
  }
  return changed;
}

void TLxAddressParser::PrepareSource() {
  // SetInput has left in Source the words of Input, cleaned and split; a
  // second cleaning would find nothing to change.
  assert(Source.GetText() == std::string_view(Input).substr(0, TLxSource::kMaxText));
  CleanInput = Source.GetText();
  ClearResults();
}

void TLxAddressParser::ClearResults() {
  Box.clear();
  Fraction.clear();
  HouseNumber.clear();
  HousePrefix.clear();
  PostDir.clear();
  PreDir.clear();
  Route.clear();
  StreetName.clear();
  StreetSuffix.clear();
  StdSuffix.clear();
  UnitDesignator.clear();
  UnitValue.clear();
  HouseSuffix = ' ';
  OddEven = ' ';
}

void TLxAddressParser::Parse() {
  TLxBaseParser::Parse();
  ForgetWords();
  TrailSplit = false;
  Trail.clear();
  for (int k = Source.WordCount(); k >= 1; --k) {
    if (Word(k) != "-") continue;
    // Extended: 138 - 140 8TH AVE, a range of house numbers written with
    // blanks around its hyphen, is the range 138-140.
    if (Extended() && k == 2 && Source.WordCount() > 3 && IsAllDigits(Word(1)) &&
        IsAllDigits(Word(3)) && Word(1).size() + Word(3).size() < Str10::capacity()) {
      NumberWord = Word(1);
      NumberWord += '-';
      NumberWord += Word(3);
      DeleteWords(2, 2);
      Source.ReplaceWord(1, NumberWord);
      ForgetWords();
      continue;
    }
    DeleteWord(k);
  }
  if (Source.WordCount() == 0) return;
  StartsWithDigit = WordStartsWithDigit(1);
  if (!StartsWithDigit && Source.WordCount() > 4 && ComplexAddress && !IsAt(alSuffix, 2))
    SplitComplexAddress(Trail);
  TrailSplit = !Trail.empty();
  RunStages();
  // A line that began with a unit or a box has its house number further on.
  if (Source.WordCount() > 1 && HouseNumber.empty() && !TrailSplit) RunStages();
  if (ComplexAddress && !Trail.empty()) {
    TrailSplit = false;
    Source.SetText(Trail);
    ForgetWords();
    StartsWithDigit = Source.WordCount() > 0 && WordStartsWithDigit(1);
    RunStages();
  }
  Finalize();
}

void TLxAddressParser::RunStages() {
  if (!StartsWithDigit || Source.WordCount() >= 4) {
    ExtractBox();
    if (!IsRouteStreet()) ExtractRoute();
  }
  ExtractHouseNumber();
  if (!StartsWithDigit || Source.WordCount() > 2) ExtractUnit();
  if (Extended()) ExtractTrailingUnit();
  if (!TrailSplit) ExtractPostDir();
  if (!TrailSplit) ExtractStreetSuffix();
  if (!TrailSplit) ExtractPreDir();
  // MAIN ST 5: the suffix stage stops at a last word that begins with a digit.
  const int n = Source.WordCount();
  // Under the extended rules a road word with its number (US HWY 19) is the name.
  const TLxItem* suffix = n > 2 && StreetSuffix.empty() ? ItemAt(alSuffix, n - 1) : nullptr;
  if (suffix != nullptr && !(Extended() && suffix->Spec_Case)) {
    StdSuffix = suffix->Target;
    StreetSuffix = suffix->Key;
    DeleteWord(n - 1);
    UnitValue = Word(n - 1);
    UnitDesignator = "NBR";
    DeleteWord(n - 1);
  }
  StreetName = Source.GetText();
}

bool TLxAddressParser::SplitTokens(Str255& text) {
  const int n = Source.WordCount();
  if (n == 0) return false;
  // Where each word comes apart (0: it stays whole) is decided before
  // anything is copied: most lines keep every word.
  std::array<std::uint8_t, TLxSource::kMaxWords + 1> at{};
  bool same = true;  // no word comes apart and one blank follows each but the last
  std::size_t letters = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string_view w = Word(i);
    // After the first word a word shorter than 3 or beginning with a digit
    // stays whole (most words are asked here, so without a call).
    const bool whole = i > 1 && (w.size() < 3 || IsDigit(w[0]));
    at[i] = whole ? 0 : static_cast<std::uint8_t>(SplitPoint(i, w));
    same = same && at[i] == 0 && (i == n || w.data()[w.size()] == ' ');
    letters += w.size();
  }
  // Then the words one blank apart are the text itself, unless a word begins
  // or ends the text with a control character, which the joined words lose
  // in their trimming. The joined words begin with two blanks, which a text
  // that fills the line would push out.
  const std::string_view whole = Source.GetText();
  if (same && whole.size() == letters + n - 1 && whole.size() + 2 <= Str255::capacity() &&
      Trim(whole).size() == whole.size())
    return false;
  Str255 out(" ");
  for (int i = 1; i <= n; ++i) {
    const std::string_view w = Word(i);
    out += ' ';
    if (at[i] == 0) {
      out += w;
    } else {
      out += w.substr(0, at[i]);
      out += ' ';
      // Only the extended rules split a word after the first at a hyphen
      // (APT-4B), which goes.
      out += w.substr(at[i] + (i > 1 && w[at[i]] == '-' ? 1 : 0));
    }
  }
  text = Trim(out);
  return true;
}

std::size_t TLxAddressParser::SplitPoint(int i, std::string_view w) {
  const std::size_t len = w.size();
  // After the first word only a word of letters and then digits comes apart.
  if (i > 1 && (len < 3 || IsDigit(w[0]))) return 0;
  // Extended: 9820-B is a number with its letter, 10TH an ordinal; both stay whole.
  const bool keep = Extended() && i == 1 &&
                    ((len > 2 && w[len - 2] == '-' && IsCapital(w[len - 1])) || IsOrdinalWord(w));
  // 12B, 1600A: a house number glued to its letters.
  if (!keep && i == 1 && len > 3 && IsDigit(w[0]) && !IsDigit(w[len - 1]) && !IsDigit(w[len - 2])) {
    std::size_t k = len;
    while (k > 0 && !IsDigit(w[k - 1])) --k;
    return k;
  }
  // N123, W45, #12 and A-12 stay whole; STE100 and RR2 come apart.
  const std::size_t p =
      len < 3 ? 0 : static_cast<std::size_t>(std::find_if(w.begin(), w.end(), IsDigit) - w.begin());
  if (p < 2 || p >= len) return 0;
  if (w[p - 1] == '-') {
    // Extended: APT-4B, STE-200, a designator joined to its value by a
    // hyphen, comes apart there (SplitTokens drops the hyphen).
    const TLxItem* unit = Extended() && p > 2 ? ItemOf(alUnit, w.substr(0, p - 1)) : nullptr;
    return unit != nullptr && !unit->Spec_Case ? p - 1 : 0;
  }
  // Extended: WAY#100, a number sign glued to the word before its number.
  if (Extended() && w[p - 1] == '#' && p > 2) return p - 1;
  // An apartment value such as AB12 is kept whole.
  const TLxItem* unit = i > 1 ? ItemAt(alUnit, i - 1) : nullptr;
  if (unit == nullptr || unit->Target != "APT") return p;
  // Extended: APT APT1, the designator written again with its number.
  const TLxItem* again = Extended() ? ItemOf(alUnit, w.substr(0, p)) : nullptr;
  return again != nullptr && !again->Spec_Case ? p : 0;
}

void TLxAddressParser::SplitComplexAddress(Str255& trail) {
  trail.clear();
  ExtractBox();
  ExtractRoute();
  const int count = Source.WordCount();
  // Too little is left to hold a street part; the line is parsed as it is.
  if (count < 3) return;
  int start = 0;
  for (int n = count - 1; n >= 3; --n) {
    if (IsAllDigits(Word(n))) {
      start = n;
      break;
    }
  }
  if (start == 0 && IsAt(alSuffix, count)) {
    start = count - 1;
    if (IsAt(alDirect, count - 2)) --start;
  } else if (start == 0 && IsAt(alDirect, count)) {
    start = count - 1;
    if (IsAt(alSuffix, start)) --start;
    if (start > 1 && IsAt(alDirect, start - 1)) --start;
  }
  if (start == 0) return;
  for (int k = start; k <= count; ++k) {
    trail += Word(k);
    trail += ' ';
  }
  DeleteWords(start, count - start + 1);
}

void TLxAddressParser::ExtractHouseNumber() {
  if (Source.WordCount() == 0) return;
  const std::string_view w = Word(1);
  const bool grid = w.size() > 1 && IsGridLetter(w[0]) && IsDigit(w[1]);
  // Extended: 123R and 48S are a number with its letter, where the strict
  // rules see the ending of an ordinal; A1075 is a number with a letter before.
  const bool lettered =
      Extended() && !(IsDigit(w.front()) && IsDigit(w.back())) && IsNumberWithLetter(w);
  if (!IsDigit(w[0]) && !grid && !lettered) {
    if (Extended()) TakeHouseNumberWord();
    return;
  }
  if (w.size() > 1 && IsOrdinalEnd(w.back()) && !lettered) return;
  if (Extended() && IsOrdinalWord(w)) return;  // 10TH FLOOR 312 ...
  HouseNumber = w;
  DeleteWord(1);
  // Extended: a grid address has two grid numbers (W210 N16570), kept as one.
  if (grid && Extended() && Source.WordCount() > 1) {
    const std::string_view v = Word(1);
    if (v.size() > 1 && IsGridLetter(v[0]) && IsDigit(v[1])) {
      HouseNumber += v;
      DeleteWord(1);
    }
  }

  if (CheckHyphen) {
    const std::size_t h = HouseNumber.view().find('-');
    // Extended: in 9820-B the part after the hyphen is the house letter.
    const bool letter = Extended() && h != std::string_view::npos && h + 2 == HouseNumber.size() &&
                        IsCapital(HouseNumber.back());
    if (h != std::string_view::npos && !letter) {
      HousePrefix = HouseNumber.view().substr(0, h);
      HouseNumber = Str10(HouseNumber.view().substr(h + 1));
    }
  }
  if (!HouseNumber.empty() && IsCapital(HouseNumber.back())) {
    HouseSuffix = HouseNumber.back();
    HouseNumber.truncate(HouseNumber.size() - 1);
    if (!HouseNumber.empty() && HouseNumber.back() == '-')
      HouseNumber.truncate(HouseNumber.size() - 1);
  }
  // Extended: 214 B SOUTH BLVD, the letter written apart from the number.
  if (Extended() && HouseSuffix == ' ' && Source.WordCount() > 1 && Word(1).size() == 1 &&
      IsCapital(Word(1)[0]) && !IsAt(alDirect, 1) && StreetFollows(2)) {
    HouseSuffix = Word(1)[0];
    DeleteWord(1);
  }
  if (Source.WordCount() > 0 && std::ranges::any_of(Word(1), [](char c) { return c == '/'; })) {
    Fraction = Word(1);
    DeleteWord(1);
  }
}

bool TLxAddressParser::IsNumberWithLetter(std::string_view w) {
  // Digits with one letter after them, or one letter before them when a
  // street follows and no other number is on the line (a unit's value such
  // as B2 opens a line before its house number).
  if (w.size() < 2 || IsOrdinalWord(w)) return false;
  const bool after = IsCapital(w.back()) && std::all_of(w.begin(), w.end() - 1, IsDigit);
  if (after) return true;
  if (!IsCapital(w[0]) || !std::all_of(w.begin() + 1, w.end(), IsDigit)) return false;
  for (int k = 2; k <= Source.WordCount(); ++k)
    if (WordStartsWithDigit(k)) return false;
  return StreetFollows(2);
}

void TLxAddressParser::TakeHouseNumberWord() {
  // ONE NORTH JEFFERSON AVE: a number word that opens a line with a street
  // after it and no other number is the house number, kept as written. The
  // mile roads (SEVEN MILE RD) are named with the word.
  const int count = Source.WordCount();
  if (count < 3 || !IsNumberWord(Word(1)) || Word(2) == "MILE" || !StreetFollows(2)) return;
  for (int k = 2; k <= count; ++k)
    if (WordStartsWithDigit(k) || IsNumberWord(Word(k))) return;
  HouseNumber = Word(1);
  DeleteWord(1);
}

bool TLxAddressParser::IsNumberedName(int i) {
  // Word i is a number sign or word; a number and a suffix that ends the
  // line follow it.
  return i + 2 == Source.WordCount() && WordStartsWithDigit(i + 1) && IsAt(alSuffix, i + 2);
}

void TLxAddressParser::ExtractPreDir() {
  // Extended: the second pass of a line without a house number keeps the
  // pre-direction of the first (N EAST MAIN ST: EAST stays in the name).
  if (Extended() && !PreDir.empty()) return;
  Str2 d[2];
  for (int i = 0; i < 2 && Source.WordCount() > 1; ++i) {
    const TLxItem* direct = ItemAt(alDirect, 1);
    if (direct == nullptr) break;
    // Extended: NO before a number is a number sign, never a direction.
    if (Extended() && i == 0 && Word(1) == "NO" && WordStartsWithDigit(2)) break;
    const Str41& target = direct->Target;
    // A second direction is a single letter other than N and S (N E, S W);
    // under the extended rules written as one (S WEST FRONTAGE: WEST opens
    // the name).
    if (i == 1 && (target.size() > 1 || target == "N" || target == "S")) break;
    if (i == 1 && Extended() && Source.WordLength(1) != 1) break;
    d[i] = Trim(target);
    DeleteWord(1);
    if (d[i].size() > 1) break;
    if (i == 0 && (d[0] == "E" || d[0] == "W")) break;
  }
  PreDir = d[0];
  if (d[0].size() == 1 && d[1].size() == 1) PreDir += d[1];
}

void TLxAddressParser::ExtractPostDir() {
  if (Source.WordCount() <= 1) return;
  Str2 last;
  Str2 first;
  if (const TLxItem* direct = ItemAt(alDirect, Source.WordCount())) {
    if (Extended() && IsAvenueLetter()) return;
    last = direct->Target;
    DeleteWord(Source.WordCount());
  }
  const TLxItem* before =
      last.size() == 1 && Source.WordCount() > 1 ? ItemAt(alDirect, Source.WordCount()) : nullptr;
  if (before != nullptr && (before->Target == "N" || before->Target == "S")) {
    first = before->Target;
    DeleteWord(Source.WordCount());
  }
  if (last.empty()) return;
  PostDir = last;
  if (first.size() == 1 && last.size() == 1) {
    PostDir = first;
    PostDir += last;
  }
}

bool TLxAddressParser::IsAvenueLetter() {
  // AVE O, S AVE N, HWY N: a letter after the word of a kind of way with
  // nothing but directions before it names a lettered street, as AVE C does,
  // though it spells a direction too (PARK W keeps its post-direction).
  const int n = Source.WordCount();
  if (Source.WordLength(n) != 1) return false;
  const TLxItem* suffix = ItemAt(alSuffix, n - 1);
  if (suffix == nullptr || !IsWayKind(suffix->Target)) return false;
  for (int k = 1; k < n - 1; ++k)
    if (!IsAt(alDirect, k)) return false;
  return true;
}

void TLxAddressParser::ExtractStreetSuffix() {
  if (!StreetSuffix.empty() || Source.WordCount() <= 1) return;
  for (int n = Source.WordCount(); n >= 2; --n) {
    if (WordStartsWithDigit(n)) return;
    if (const TLxItem* suffix = ItemAt(alSuffix, n)) {
      const TLxItem& entry = *suffix;
      if (Extended() && !SuffixTakesName(n, entry)) return;
      StdSuffix = entry.Target;
      StreetSuffix = entry.Key;
      DeleteWord(n);
      if (Extended() && n == Source.WordCount() + 1) TakeEarlyPostDir();
      return;
    }
  }
}

void TLxAddressParser::TakeEarlyPostDir() {
  // SAINT JOHN W ST: a name writes its direction words out (NORTH HILLS,
  // INTERSTATE NORTH), so a direction abbreviated between the name and the
  // last suffix is the post-direction, written before the suffix. So is one
  // written out after a feature word (BIG RUN SOUTH RD, the south road of
  // Big Run); after the word of a way (SLEEPY AVENUE WEST RD) or a plain
  // word it stays in the name.
  const int n = Source.WordCount();
  if (!PostDir.empty() || n < 2) return;
  const TLxItem* direct = ItemAt(alDirect, n);
  if (direct == nullptr) return;
  if (Word(n) != Trim(direct->Target)) {
    const TLxItem* feature = ItemAt(alSuffix, n - 1);
    if (feature == nullptr || IsWayKind(feature->Target)) return;
  }
  // 1400 N ROAD: a grid coordinate keeps its direction.
  if (WordStartsWithDigit(n - 1)) return;
  for (int k = 1; k < n; ++k) {
    if (IsAt(alDirect, k)) continue;
    PostDir = Trim(direct->Target);
    DeleteWord(n);
    return;
  }
}

bool TLxAddressParser::SuffixTakesName(int n, const TLxItem& entry) {
  const int count = Source.WordCount();
  // COUNTY ROAD KK, ROUTE Z: a road word with its code is the name.
  if (entry.Spec_Case && n < count && IsLetterCode(Word(n + 1)) && !IsAt(alDirect, n + 1))
    return false;
  // Only directions before it: with words after it (N ST LOUIS, N AVE C) it
  // begins the name; as the last word it is the suffix when it names a kind
  // of way (WEST STREET, where the direction is the name) and the name when it
  // names a feature (N WELLS, EAST LAKE).
  int first = 1;
  while (first < n && IsAt(alDirect, first)) ++first;
  if (first == n) return n == count && IsWayKind(entry.Target);
  return !((first > 1 || !PostDir.empty() || !PreDir.empty()) && n == count &&
           IsFeatureName(first, n, entry));
}

bool TLxAddressParser::IsFeatureName(int first, int n, const TLxItem& entry) {
  // S STONY ISLAND, N CENTRAL PARK, LINCOLN PARK WEST: the streets of a
  // grid that carries directions are ways named after features, whose way
  // word (AVE, DR) a writer leaves off; a feature word that ends such a line
  // (before its post-direction) is the end of the name. Words from first to
  // n - 1 are the name before it.
  // Two suffix words in a row (POINT CENTER) leave the second the suffix.
  if (IsWayKind(entry.Target) || IsAt(alSuffix, n - 1)) return false;
  for (int k = first; k < n; ++k) {
    if (WordStartsWithDigit(k) || IsAt(alDirect, k)) return false;
    const TLxItem* suffix = ItemAt(alSuffix, k);
    if (suffix != nullptr && IsWayKind(suffix->Target)) return false;
  }
  return true;
}

bool TLxAddressParser::StreetFollows(int from) {
  const int count = Source.WordCount();
  if (from > count) return false;
  const std::string_view first = Word(from);
  // T I BLVD, C AND N SMITH MILL RD, U S 401: the letter opens the name.
  if (first == "AND" || first == "&") return false;
  if (IsAt(alDirect, from))
    return from < count && !IsDigit(Word(from + 1)[0]) && !IsMarkerAt(from + 1);
  if (first.size() == 1) return false;
  for (int k = from; k <= count; ++k) {
    const std::string_view w = Word(k);
    if (IsDigit(w[0]) || w[0] == '#') continue;
    if (IsAt(alSuffix, k) || IsAt(alDirect, k) || IsMarkerAt(k)) continue;
    return true;
  }
  return false;
}

void TLxAddressParser::ExtractTrailingUnit() {
  // 203 N WABASH 608: a bare number or letter-number after a complete street.
  const int n = Source.WordCount();
  if (HouseNumber.empty() || !UnitValue.empty() || n < 3) return;
  if (TakeNumberWithTail()) return;
  const std::string_view w = Word(n);
  const bool number = IsDigit(w[0]) && !IsOrdinalWord(w);
  const bool letterNumber = IsCapital(w[0]) && HasDigit(w);
  const bool shortCode = IsLetterCode(w) && w.size() <= 2;
  if (!number && !letterNumber && !shortCode) return;
  const TLxItem* suffixBefore = ItemAt(alSuffix, n - 1);
  const bool afterSuffix = suffixBefore != nullptr;
  const bool roadWord = afterSuffix && suffixBefore->Spec_Case;
  // CAMBRIDGE AVENUE LH: after a suffix that closes a name a short letter
  // code is a unit too (in N AVE C the code is the name).
  if (shortCode) {
    if (!afterSuffix || IsAt(alDirect, n) || IsAt(alSuffix, n)) return;
    bool name = false;
    for (int k = 1; k < n - 1 && !name; ++k) name = !IsAt(alDirect, k);
    if (!name) return;
  }
  if (afterSuffix) {
    // A number after a suffix is left to the suffix rule of RunStages, which
    // keeps a road word's number in the name (NW LOOP 410, US HWY 19);
    // after a feature word on a street with a pre-direction (N WELLS 608,
    // S STONY ISLAND 2) it is the unit, so that the word is read as a name.
    const bool feature = number && !roadWord && IsAt(alDirect, 1) && !IsAt(alDirect, n - 1) &&
                         !IsWayKind(suffixBefore->Target);
    if ((number && !feature) || roadWord) return;
  } else if (IsAt(alStreetStd, n - 1) || IsMarkerAt(n - 1)) {
    return;  // SR 7, RR 2: roads and routes
  }
  UnitDesignator = "NBR";
  UnitValue = w;
  DeleteWord(n);
}

bool TLxAddressParser::TakeNumberWithTail() {
  // PARK AVE W 4 N: a number and a direction or letter after a named street
  // with its suffix (and post-direction) are the unit, as after a unit word.
  const int n = Source.WordCount();
  const std::string_view tail = Word(n);
  if (n < 4 || !IsAllDigits(Word(n - 1))) return false;
  if (tail.size() != 1 && !IsAt(alDirect, n)) return false;
  int s = n - 2;
  if (IsAt(alDirect, s)) --s;
  // A road's number (US HWY 19 N) and a name of nothing but a suffix
  // (NW LOOP 410 N) are left alone.
  const TLxItem* suffix = s > 1 ? ItemAt(alSuffix, s) : nullptr;
  if (suffix == nullptr || suffix->Spec_Case) return false;
  bool name = false;
  for (int k = 1; k < s && !name; ++k) name = !IsAt(alDirect, k);
  if (!name) return false;
  const std::string_view number = Word(n - 1);
  if (number.size() + 1 + tail.size() > Str10::capacity()) return false;
  UnitDesignator = "NBR";
  UnitValue = number;
  UnitValue += ' ';
  UnitValue += tail;
  DeleteWords(n - 1, 2);
  return true;
}

void TLxAddressParser::StandardizeStreetName() {
  if (StreetName.empty()) return;
  // The name is what the stages left in Source, cut at 60: most often all of
  // it (the same length), and then it splits into the same words. When none
  // of those words has a standard form, the name stays as it is without
  // splitting it again.
  bool standard = StreetName.size() != Source.GetText().size();
  for (int k = 1; k <= Source.WordCount() && !standard; ++k) standard = IsAt(alStreetStd, k);
  if (standard) {
    StdSource.SetText(StreetName);
    const int n = StdSource.WordCount();
    // An entry may stand for no word or for several. pos follows the name's own
    // words, so each of them is looked up once and no replacement is
    // standardised again.
    int pos = 1;
    for (int a = 1; a <= n && pos <= StdSource.WordCount(); ++a) {
      const TLxItem* item = ItemOf(alStreetStd, StdSource.WordView(pos));
      if (item == nullptr) {
        ++pos;
        continue;
      }
      const int before = StdSource.WordCount();
      StdSource.ReplaceWord(pos, item->Target);
      pos += std::max(0, StdSource.WordCount() - before + 1);
      StreetName = StdSource.GetText();
    }
  }
  if (IsAllDigits(StreetName)) {
    const std::size_t len = StreetName.size();
    // 11, 12, 13 and every number ending in them take TH.
    const char digit = (len >= 2 && StreetName[len - 2] == '1') ? '0' : StreetName[len - 1];
    StreetName += OrdinalEnding(digit);
  }
}

void TLxAddressParser::ExtractUnit() {
  const int count = Source.WordCount();
  if (count <= 1) return;
  for (int i = count; i >= 1; --i) {
    const std::string_view w = Word(i);
    if (w.size() > 1 && w[0] == '#') {
      UnitDesignator = "NBR";
      UnitValue = w.substr(1);
      DeleteWord(i);
      if (Extended() && i == count - 1) TakeUnitTail(i, false);
      return;
    }
    const TLxItem* unit = ItemAt(alUnit, i);
    if (unit == nullptr) continue;
    const TLxItem& entry = *unit;
    if (entry.Spec_Case) {
      ExtractMarkedUnit(i);
      return;
    }
    if (i == count) continue;  // a unit word with nothing after it
    // Extended: OLD NUMBER 6 HIGHWAY, a number word with its number before
    // the suffix that ends the line names the street.
    if (Extended() && entry.Target == "NBR" && IsNumberedName(i)) continue;
    UnitDesignator = entry.Target;
    UnitValue = Word(i + 1);
    // APT 5 B and APT 5 12 at the end of the line are one value; the
    // extended rules keep its words apart, as written, and a direction after
    // it is part of it too.
    if (Extended()) {
      DeleteWords(i, 2);
      if (i == count - 2) TakeUnitTail(i, true);
      DropRepeatedUnit(i - 1);
      return;
    }
    if (i + 2 == count) {
      const std::string_view tail = Word(count);
      if (IsAllDigits(tail) || tail.size() == 1) {
        UnitValue += tail;
        DeleteWord(count);
      }
    }
    DeleteWords(i, 2);
    return;
  }
}

void TLxAddressParser::DropRepeatedUnit(int i) {
  // APT UNIT 5, APT A APT A, # 3 APT 3: a designator alone, or the same unit
  // once more, right before the unit taken is the unit written twice. Word i
  // is the word before it.
  if (i < 1) return;
  // A designator that is also a suffix (KEY) may end the street's name.
  const TLxItem* unit = ItemAt(alUnit, i);
  if (unit != nullptr && !unit->Spec_Case && !IsAt(alSuffix, i)) {
    DeleteWord(i);
    return;
  }
  const std::string_view w = Word(i);
  const std::string_view value = UnitValue.view();
  if (w.size() == value.size() + 1 && w[0] == '#' && w.substr(1) == value) {
    DeleteWord(i);
    return;
  }
  const TLxItem* before = i > 1 ? ItemAt(alUnit, i - 1) : nullptr;
  if (w == value && before != nullptr && !before->Spec_Case) DeleteWords(i - 1, 2);
}

void TLxAddressParser::TakeUnitTail(int i, bool number) {
  // UNIT 2 EAST, # 3 SOUTH, APT 13 C: the secondary unit comes after the
  // post-direction, so a direction, a letter or (after a designator, APT 5
  // 12) a number after the unit's value at the end of the line belongs to the
  // value; after #42 a number is the house number of a line that begins with
  // its unit. Word i is that word.
  if (i != Source.WordCount()) return;
  const std::string_view tail = Word(i);
  if (!(number && IsAllDigits(tail)) && tail.size() != 1 && !IsAt(alDirect, i)) return;
  if (UnitValue.size() + 1 + tail.size() > Str10::capacity()) return;
  UnitValue += ' ';
  UnitValue += tail;
  DeleteWord(i);
}

void TLxAddressParser::ExtractMarkedUnit(int i) {
  const TLxItem& entry = *ItemAt(alUnit, i);
  if (entry.Target == "FL") {
    ExtractFloor(i);
    return;
  }
  UnitValue = Word(i);
  UnitDesignator = "NONE";
  DeleteWord(i);
  // APT REAR: the word before names the kind.
  if (const TLxItem* kind = i > 1 ? ItemAt(alUnit, i - 1) : nullptr) {
    UnitDesignator = kind->Target;
    DeleteWord(i - 1);
  }
}

void TLxAddressParser::ExtractFloor(int i) {
  const int count = Source.WordCount();
  const std::string_view w = Word(i);
  if (w[0] >= '1' && w[0] <= '9') {
    UnitValue = RemoveChars(w, kFloorLetters);
    UnitDesignator = "FL";
    DeleteWord(i);
    if (i != 1) DropUnitWord(i - 1);
  } else if (Extended() && i > 1 && i < count && IsOrdinalWord(Word(i - 1))) {
    // 12TH FLOOR EXECUTIVE SUITE, 10TH FLOOR 312 MAIN ST
    UnitValue = RemoveChars(Word(i - 1), kFloorLetters);
    UnitDesignator = "FL";
    DeleteWords(i - 1, 2);
    DropUnitWord(i - 2);
  } else if (i == count && count > 1) {  // 2ND FL
    if (!FloorValue(Word(i - 1))) return;
    UnitDesignator = "FL";
    DeleteWords(i - 1, 2);
    DropUnitWord(i - 2);
  } else if (i < count) {  // FL 2
    if (!FloorValue(Word(i + 1))) return;
    UnitDesignator = "FL";
    DeleteWords(i, 2);
  }
}

bool TLxAddressParser::FloorValue(std::string_view w) {
  // Extended: FOURTH FL is floor 4 through the ordinal's standard form; a word
  // without digits gives no floor rather than letters cut out of it.
  if (Extended() && !HasDigit(w)) {
    const TLxItem* ordinal = ItemOf(alStreetStd, w);
    if (ordinal == nullptr || !HasDigit(ordinal->Target)) return false;
    w = ordinal->Target.view();
  }
  UnitValue = RemoveChars(w, kFloorLetters);
  return true;
}

void TLxAddressParser::DropUnitWord(int i) {
  if (i >= 1 && i <= Source.WordCount() && IsAt(alUnit, i)) DeleteWord(i);
}

void TLxAddressParser::ExtractBox() {
  const int count = Source.WordCount();
  if (count <= 1) return;
  // Extended: a second pass never overwrites the box of the first; a second
  // box word with its number (BIN 150003, LOCKBOX 9351) is a unit of it.
  if (Extended() && !Box.empty()) {
    for (int i = count - 1; i >= 1 && UnitValue.empty(); --i) {
      if (!IsAt(alBox, i) || !WordStartsWithDigit(i + 1)) continue;
      UnitDesignator = "NBR";
      UnitValue = Word(i + 1);
      DeleteWords(i, 2);
      for (int j = i - 1; j >= 1 && IsAt(alBox, j); --j) DeleteWord(j);
    }
    return;
  }
  int found = 0;
  for (int i = count; i >= 1; --i) {
    if (i < count && IsAt(alBox, i) && WordStartsWithDigit(i + 1)) {
      found = i;
      break;
    }
  }
  // Extended: PO BOX X, BOX E3: a box number may be a letter, or letters
  // and then digits, when it ends the line (BOX ELDER ST is a street).
  if (Extended() && found == 0) {
    const std::string_view w = Word(count);
    const bool code = IsCapital(w[0]) && (w.size() == 1 || IsDigit(w.back()));
    if (code && IsAt(alBox, count - 1)) found = count - 1;
  }
  // Extended: of two boxes the one written with two box words (PO BOX) is
  // the post-office box; the other (BIN, LOCKBOX) is a unit of it.
  if (Extended() && found > 0 && !(found > 1 && IsAt(alBox, found - 1))) {
    for (int i = found - 2; i >= 2; --i) {
      if (IsAt(alBox, i) && WordStartsWithDigit(i + 1) && IsAt(alBox, i - 1)) {
        found = i;
        break;
      }
    }
  }
  if (found > 0) {
    // Extended: BOX 103 A, a letter after the number at the end of the line
    // belongs to it, as after a unit's number.
    const bool letter = Extended() && found + 2 == count && Word(count).size() == 1 &&
                        IsCapital(Word(count)[0]) && Word(found + 1).size() < 9;
    if (letter) {
      NumberWord = Word(found + 1);
      NumberWord += ' ';
      NumberWord += Word(count);
      Box = RightAligned(' ', NumberWord);
      DeleteWord(count);
    } else {
      Box = RightAligned(' ', Word(found + 1));
    }
    DeleteWords(found, 2);
  }
  // PO BOX 45 loses both box words; under the extended rules a route word
  // right before them too (ROUTE BOX 100, a rural route's box).
  for (int j = found - 1; j >= 1; --j) {
    if (!IsAt(alBox, j) && !(Extended() && IsAt(alRoute, j))) break;
    DeleteWord(j);
  }
}

void TLxAddressParser::ExtractRoute() {
  const int count = Source.WordCount();
  if (count <= 1) return;
  for (int i = count - 1; i >= 1; --i) {
    if (!IsAt(alRoute, i) || !WordStartsWithDigit(i + 1)) continue;
    Route = RightAligned(' ', Word(i + 1));
    // RD may also mean road, so other route words in the line may be streets.
    const bool road = Word(i) == "RD";
    DeleteWords(i, 2);
    if (road) return;
    int k = 1;
    while (k <= Source.WordCount()) {
      if (IsAt(alRoute, k))
        DeleteWord(k);
      else
        ++k;
    }
    return;
  }
}

bool TLxAddressParser::IsRouteStreet() {
  if (!StartsWithDigit || Source.WordCount() < 3) return false;
  if (IsAt(alRoute, 2) || IsAt(alRoute, 3)) return true;
  // Extended: after a house number a route word anywhere names the road
  // (28874 W STATE RTE 120).
  if (!Extended()) return false;
  // Only a route word with a number after it could be taken as a route.
  for (int k = 4; k < Source.WordCount(); ++k)
    if (WordStartsWithDigit(k + 1) && IsAt(alRoute, k)) return true;
  return false;
}

void TLxAddressParser::Finalize() {
  OddEven = ' ';
  const std::string_view number = Trim(HouseNumber);
  if (!number.empty() && IsDigit(number.back()))
    OddEven = ((number.back() - '0') % 2 == 0) ? 'E' : 'O';
  if (HouseRightJustify) {
    const char pad = HouseLeadingZeros ? '0' : ' ';
    HouseNumber = RightAligned(pad, HouseNumber);
    if (!HousePrefix.empty()) HousePrefix = RightAligned(pad, HousePrefix);
  }
  if (HouseSuffixToUnit && HouseSuffix != ' ' && UnitValue.empty()) {
    UnitDesignator = "APT";
    UnitValue.assign(std::string_view(&HouseSuffix, 1));
    HouseSuffix = ' ';
  }
  if (UnitFilterSpecial && !UnitValue.empty()) UnitValue = RemoveChars(UnitValue, kUnitSpecials);
  if (UnitRightJustify && !UnitValue.empty()) UnitValue = RightAligned(' ', UnitValue);
  if (StdStreetSuffix) StreetSuffix = StdSuffix;
  if (StdStreetName) StandardizeStreetName();
}

// Both keys are written field by field into one buffer and copied once, at
// their constant length (a right-aligned part holds at most its width).
void TLxAddressParser::BuildMatchCode(TLxAddrKey& code) const {
  char buffer[128];
  char* p = PutRightAligned(buffer, '0', HouseNumber, 10);
  if (ShortMatchCode) {
    p = PutLeftAligned(p, ' ', StreetName, 10);
  } else {
    p = PutLeftAligned(p, ' ', PreDir, 2);
    p = PutLeftAligned(p, ' ', StreetName, 20);
    p = PutLeftAligned(p, ' ', PostDir, 2);
    p = PutLeftAligned(p, ' ', StreetSuffix, 10);
  }
  p = PutRightAligned(p, '*', UnitValue, 10);
  p = PutRightAligned(p, '*', Route, 10);
  p = PutRightAligned(p, '*', Box, 10);
  assert(p == buffer + (ShortMatchCode ? kShortMatchCodeLength : kLongMatchCodeLength));
  if (ShortMatchCode)
    code.assign(std::string_view(buffer, kShortMatchCodeLength));
  else
    code.assign(std::string_view(buffer, kLongMatchCodeLength));
}

void TLxAddressParser::BuildWalkKey(std::uint8_t flag, TLxAddrKey& key) const {
  char buffer[128];
  char* p = PutLeftAligned(buffer, ' ', StreetName, 20);
  p = PutLeftAligned(p, ' ', StreetSuffix, 10);
  p = PutLeftAligned(p, ' ', PreDir, 2);
  p = PutLeftAligned(p, ' ', PostDir, 2);
  *p++ = flag ? OddEven : ' ';
  p = PutRightAligned(p, '0', HouseNumber, 10);
  p = PutRightAligned(p, '*', UnitValue, 10);
  p = PutRightAligned(p, '*', Route, 10);
  p = PutRightAligned(p, '*', Box, 10);
  assert(p == buffer + kWalkKeyLength);
  key.assign(std::string_view(buffer, kWalkKeyLength));
}

}  // namespace lx
