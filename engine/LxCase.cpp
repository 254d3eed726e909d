#include "LxCase.h"

#include <algorithm>
#include <array>

#include "LxUtils.h"

namespace lx {

namespace {

constexpr bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool IsTrailingMark(char c) {
  return c == ',' || c == '.' || c == ':';
}

// The target of the entry a lookup found, when it gives the word a written
// form at all: an entry that trims to nothing would delete the word.
bool FoundForm(TLxSimpleSearch* lookup, std::string_view word, std::string_view& form) {
  if (!lookup || !lookup->Lookup(word)) return false;
  form = lookup->Found->Target.view();
  return !Trim(form).empty();
}

// Words of text as the tokenizer will split it.
int CountWords(std::string_view text, const CharSet& delimiters) {
  int words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool delimiter = delimiters.contains(c);
    if (!delimiter && !inWord) ++words;
    inWord = !delimiter;
  }
  return words;
}

// word := form. A word found with its accents folded (DÉLUCA as DELUCA,
// extended rules) keeps its own letters and takes only their case from form.
void TakeForm(Str255& word, std::string_view form, bool extended) {
  if (!extended || word.size() != form.size() ||
      std::none_of(word.begin(), word.end(), IsAccentedLetter)) {
    word = form;
    return;
  }
  for (std::size_t i = 0; i < form.size(); ++i) {
    const bool upper = UpCase(form[i]) == form[i] && LowCase(form[i]) != form[i];
    word[i] = IsAccentedLetter(word[i]) ? (upper ? UpCaseLatin(word[i]) : LowCaseLatin(word[i]))
                                        : form[i];
  }
}

}  // namespace

TLxCaser::TLxCaser(const std::string& path, const TLxCaser* loaded) {
  Construct(path, loaded);
  Source.SetDelimiters(CharSet(" "));
  Source.PunctuationSeparates = false;
}

void TLxCaser::FreeLookups() {
  Exceptions.reset();
  LastNames.reset();
  States.reset();
  MacNames.reset();
  Particles.reset();
  GivenNames.reset();
  ProfTitles.reset();
  for (auto& words : KnownWords) words.reset();
}

void TLxCaser::CreateLookups() {
  MakeLookups(nullptr);
}

void TLxCaser::ShareLookups(const TLxBaseParser& loaded) {
  MakeLookups(&static_cast<const TLxCaser&>(loaded));
}

void TLxCaser::MakeLookups(const TLxCaser* loaded) {
  // Built aside and swapped in whole (the reload contract of TLxBaseParser).
  auto exceptions = std::make_unique<TLxCaseExc>(DictionaryPath);
  auto lastNames = std::make_unique<TLxCaseLn>(DictionaryPath);
  auto states = std::make_unique<TLxCaseStates>(DictionaryPath);
  auto macNames = std::make_unique<TLxCaseMacs>(DictionaryPath);
  auto particles = std::make_unique<TLxCaseParticles>(DictionaryPath);
  auto givenNames = std::make_unique<TLxGenderize>(DictionaryPath);
  auto profTitles = std::make_unique<TLxCaseWords>(DictionaryPath, ctxProfTitles);
  std::array<std::unique_ptr<TLxCaseWords>, kKnownWordContexts.size()> knownWords;
  for (std::size_t i = 0; i < knownWords.size(); ++i)
    knownWords[i] = std::make_unique<TLxCaseWords>(DictionaryPath, kKnownWordContexts[i]);
  // One pass over the file fills all of them, each in file order.
  constexpr std::size_t kOwn = 7;
  std::array<TLxBaseSearch*, kOwn + kKnownWordContexts.size()> lookups = {
      exceptions.get(), lastNames.get(),  states.get(),    macNames.get(),
      particles.get(),  givenNames.get(), profTitles.get()};
  for (std::size_t i = 0; i < knownWords.size(); ++i) lookups[kOwn + i] = knownWords[i].get();
  if (loaded != nullptr) {
    const std::array<const TLxBaseSearch*, kOwn> theirs = {
        loaded->Exceptions.get(), loaded->LastNames.get(), loaded->States.get(),
        loaded->MacNames.get(),   loaded->Particles.get(), loaded->GivenNames.get(),
        loaded->ProfTitles.get()};
    for (std::size_t i = 0; i < lookups.size(); ++i)
      lookups[i]->ShareList(i < kOwn ? *theirs[i] : *loaded->KnownWords[i - kOwn]);
  } else {
    LoadLookups(DictionaryPath, lookups);
  }
  FreeLookups();
  Exceptions = std::move(exceptions);
  LastNames = std::move(lastNames);
  States = std::move(states);
  MacNames = std::move(macNames);
  Particles = std::move(particles);
  GivenNames = std::move(givenNames);
  ProfTitles = std::move(profTitles);
  KnownWords = std::move(knownWords);
}

void TLxCaser::SetInput(std::string_view text) {
  kept_ = 0;
  lineFlags_ = kAnyByte;
  std::string_view line;  // the text the extended rules read
  if (Extended()) {
    line = ScanLine(text);
  } else {
    Input.assign(ProperCase(text).view());
  }
  // Under the extended rules a word with accents that the lists lack is
  // looked up again without them; a line without a byte above 127 has no
  // such word, and its misses skip the second look.
  const bool fold = Extended() && (lineFlags_ & kHighByte) != 0;
  for (TLxBaseSearch* lookup :
       {static_cast<TLxBaseSearch*>(Exceptions.get()), static_cast<TLxBaseSearch*>(LastNames.get()),
        static_cast<TLxBaseSearch*>(MacNames.get()), static_cast<TLxBaseSearch*>(GivenNames.get())})
    if (lookup) lookup->FoldAccents = fold;
  if (Extended()) DecideByNeighbours(line);
  Parse();
}

namespace {

// Each byte as the first letter of a word, as a later one, and whether it is
// a letter of the code page, looked up once per byte.
struct LatinCaseTable {
  std::array<char, 256> first{}, later{};
  std::array<bool, 256> letter{};
};
constexpr LatinCaseTable kLatinCase = [] {
  LatinCaseTable t;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    const auto i = static_cast<std::size_t>(b);
    t.first[i] = UpCaseLatin(c);
    t.later[i] = LowCaseLatin(c);
    t.letter[i] = IsLatinLetter(c);
  }
  return t;
}();

}  // namespace

void ProperCaseLatin(std::string_view text, std::string& out) {
  // As ProperCase, with the accented letters of the code page as letters:
  // IVARSØY gives Ivarsøy, HÅKON Håkon.
  const std::string_view t = Trim(text);
  out.assign(t.substr(0, TLxSource::kMaxText));
  bool after = false;  // the previous character is a letter
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    c = after ? kLatinCase.later[b] : kLatinCase.first[b];
    after = kLatinCase.letter[static_cast<unsigned char>(c)];
  }
}

namespace {

constexpr bool IsVowel(char c) {
  switch (UpCase(c)) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
      return true;
    default:
      return false;
  }
}

// What each byte tells of the word it stands in, or-ed over the word, and
// the byte proper-cased as a word's first letter and as a later one.
struct ByteCase {
  std::uint16_t flags = 0;
  char first = 0, later = 0;
};
constexpr std::array<ByteCase, 256> kByteCase = [] {
  std::array<ByteCase, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    std::uint16_t f = 0;
    const bool letter = IsLatinLetter(c);
    const bool small = letter && LowCaseLatin(c) == c && UpCaseLatin(c) != c;
    if (letter) f |= TLxCaser::kLetter;
    if (small) f |= TLxCaser::kSmallLetter;
    if (letter && UpCaseLatin(c) == c && LowCaseLatin(c) != c) f |= TLxCaser::kCapitalLetter;
    if (!small) f |= TLxCaser::kNotSmallLetter;
    if (IsVowel(c)) f |= TLxCaser::kVowel;
    switch (UpCase(c)) {
      case 'I':
      case 'V':
      case 'X':
      case 'L':
      case 'C':
        break;
      default:
        f |= TLxCaser::kNotRoman;
    }
    if (c < 'A' || c > 'Z') f |= TLxCaser::kNotAsciiCapital;
    if (c == '-') f |= TLxCaser::kHyphen;
    if (c == '\'') f |= TLxCaser::kApostrophe;
    if (b > 127) f |= TLxCaser::kHighByte;
    auto& e = table[static_cast<std::size_t>(b)];
    e.flags = f;
    e.first = kLatinCase.first[static_cast<std::size_t>(b)];
    e.later = kLatinCase.later[static_cast<std::size_t>(b)];
    // A letter stays one whichever its case: the proper-cased byte tells the
    // next one what the original tells.
    if (IsLatinLetter(e.first) != letter || IsLatinLetter(e.later) != letter) throw "case";
  }
  return table;
}();
// Each byte proper-cased: [1] after a letter, [0] elsewhere.
constexpr std::array<std::array<char, 256>, 2> kProperCase = [] {
  std::array<std::array<char, 256>, 2> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    table[0][b] = kByteCase[b].first;
    table[1][b] = kByteCase[b].later;
  }
  return table;
}();

}  // namespace

std::string_view TLxCaser::ScanLine(std::string_view text) {
  // One pass over the line proper-cases it as ProperCaseLatin does, splits it
  // at blanks as the tokenizer will, and notes what each word is made of, so
  // that the rules below look closer only at words that may concern them.
  const std::string_view t = Trim(text).substr(0, TLxSource::kMaxText);
  Input.assign(t);
  char* out = Input.data();
  const std::size_t n = t.size();
  int count = 0;
  std::uint16_t line = 0;
  std::size_t i = 0;
  while (i < n) {
    if (t[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::uint16_t flags = 0;
    std::uint16_t again = 0;  // flags met a second time (two capitals)
    std::size_t after = 0;    // 1: the previous character is a letter
    for (; i < n && t[i] != ' '; ++i) {
      const auto b = static_cast<unsigned char>(t[i]);
      const std::uint16_t f = kByteCase[b].flags;
      out[i] = kProperCase[after][b];
      after = f & kLetter;
      again |= flags & f;
      flags |= f;
    }
    line |= flags;
    if (count < TLxSource::kMaxWords) {
      Span& w = words_[static_cast<std::size_t>(count++)];
      w.start = static_cast<std::uint8_t>(start);
      w.size = static_cast<std::uint8_t>(i - start);
      w.flags = flags;
      w.bare = flags;
      if (IsTrailingMark(t[i - 1])) {
        w.bare = 0;
        for (std::size_t j = start; j + 1 < i; ++j)
          w.bare |= kByteCase[static_cast<unsigned char>(t[j])].flags;
      }
      w.capitals = (again & kCapitalLetter) != 0 ? 2 : (flags & kCapitalLetter) != 0 ? 1 : 0;
    }
  }
  wordCount_ = count;
  lineFlags_ = line;
  return t;
}

namespace {

// Mac, Mc, De, La... with a capital after small letters: MacMurdo, DeSoto.
bool HasInnerCapital(std::string_view w) {
  if (w.size() < 4 || !IsLatinLetter(w[0]) || UpCaseLatin(w[0]) != w[0]) return false;
  bool small = false;
  for (std::size_t i = 1; i + 1 < w.size(); ++i) {
    const char c = w[i];
    if (!IsLatinLetter(c)) return false;
    if (LowCaseLatin(c) == c && UpCaseLatin(c) != c) {
      small = true;
    } else if (small && IsLatinLetter(w[i + 1]) && LowCaseLatin(w[i + 1]) == w[i + 1] &&
               UpCaseLatin(w[i + 1]) != w[i + 1]) {
      return true;
    } else {
      return false;
    }
  }
  return false;
}

// An elided particle written small before a name: d'Arc, l'Enfant,
// dell'Orto (small letters, an apostrophe, a capital, small letters).
bool IsSmallElision(std::string_view w) {
  const std::size_t q = w.find('\'');
  if (q == 0 || q == std::string_view::npos || q > 4 || q + 2 >= w.size()) return false;
  const auto small = [](char c) {
    return IsLatinLetter(c) && LowCaseLatin(c) == c && UpCaseLatin(c) != c;
  };
  const auto capital = [](char c) {
    return IsLatinLetter(c) && UpCaseLatin(c) == c && LowCaseLatin(c) != c;
  };
  return std::all_of(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(q), small) &&
         capital(w[q + 1]) &&
         std::all_of(w.begin() + static_cast<std::ptrdiff_t>(q) + 2, w.end(), small);
}

bool IsAllSmall(std::string_view w) {
  for (char c : w)
    if (!IsLatinLetter(c) || LowCaseLatin(c) != c || UpCaseLatin(c) == c) return false;
  return !w.empty();
}

// The case of each letter of the code page, one table look-up per character.
constexpr std::uint8_t kSmall = 1;
constexpr std::uint8_t kCapital = 2;
constexpr std::array<std::uint8_t, 256> kLetterCase = [] {
  std::array<std::uint8_t, 256> cases{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    if (!IsLatinLetter(c)) continue;
    if (LowCaseLatin(c) == c && UpCaseLatin(c) != c) cases[i] = kSmall;
    if (UpCaseLatin(c) == c && LowCaseLatin(c) != c) cases[i] = kCapital;
  }
  return cases;
}();

// A word of at least two letters that may stand in a name: letters, an
// apostrophe or a hyphen inside (O'Brien, Smith-Jones).
bool IsNameWord(std::string_view w) {
  int letters = 0;
  for (char c : w) {
    if (IsLatinLetter(c))
      ++letters;
    else if (c != '\'' && c != '-')
      return false;
  }
  return letters >= 2;
}

bool EqualsIgnoringCase(std::string_view w, std::string_view upper) {
  return w.size() == upper.size() && std::equal(w.begin(), w.end(), upper.begin(),
                                                [](char a, char b) { return UpCase(a) == b; });
}

// The particles that are written small right after a given name, over and
// above those the exception list writes small everywhere (da, von, der):
// DE and its Italian and Spanish forms (della, delle, dello, degli), which the list leaves
// capitalised for the names that begin with them (De Silva, Del Toro).
constexpr std::array<std::string_view, 6> kParticlesAfterGivenName = {"DE",    "DEL",   "DELLA",
                                                                      "DELLE", "DELLO", "DEGLI"};
// The particles written small once a particle before them in the line is:
// a chain such as da Silva do Amaral de Souza or de la Cruz. DO, DU and DAS
// are Vietnamese, Korean and Indian names too, so they never begin a chain.
constexpr std::array<std::string_view, 8> kChainedParticles = {"DE",  "DEL", "DO",  "DU",
                                                               "DAS", "LA",  "LAS", "LOS"};

template <std::size_t N>
constexpr bool AllTwoToFiveLettersFromDOrL(const std::array<std::string_view, N>& words) {
  for (std::string_view u : words)
    if (u.size() < 2 || u.size() > 5 || (u[0] != 'D' && u[0] != 'L')) return false;
  return true;
}
static_assert(AllTwoToFiveLettersFromDOrL(kParticlesAfterGivenName) &&
              AllTwoToFiveLettersFromDOrL(kChainedParticles));

// The particles of Arabic, Hebrew, Malay and Welsh names, written small after
// a name (Ahmed bin Rashid, Dafydd ap Gwilym, David ben Gurion, Omar al
// Bashir) that is no title, suffix, state or word of addresses; at the start
// of a line they keep their capital (Bin Laden, Al Gore, Ben Stiller), and so
// does a last word. ABU is left out: it opens a name (Abu Bakr). Welsh AB
// goes before a vowel only (Rhys ab Owen); before a consonant it is AP, and
// AB there is initials.
constexpr std::array<std::string_view, 12> kPatronymics = {
    "BIN", "IBN", "BINT", "BINTI", "BINTE", "AP", "VERCH", "FERCH", "BEN", "BAT", "AL", "EL"};
// The Dutch and German articles written small after VAN or VON, as the
// exception list already writes DER (Van den Berg, Van de Velde, Van 't Hoff,
// Von dem Bussche).
constexpr std::array<std::string_view, 7> kArticlesAfterVan = {"DEN", "TER", "TEN", "DE",
                                                               "HET", "'T",  "DEM"};
// Dutch particles written small after a given name (Corrie ten Boom, Gerard
// ter Borch); at the start of a line they keep their capital (Ten Eyck).
constexpr std::array<std::string_view, 2> kDutchAfterGivenName = {"TEN", "TER"};

// Post-nominal letters whose usual form has small letters and that the
// exception list does not write (the usual abbreviations of academic
// degrees), each beside its key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kDegreeForms = {{
    {"BARCH", "BArch"},
    {"BASC", "BASc"},
    {"BCOM", "BCom"},
    {"BENG", "BEng"},
    {"DHSC", "DHSc"},
    {"DMSC", "DMSc"},
    {"DNSC", "DNSc"},
    {"EDD", "EdD"},
    {"EDS", "EdS"},
    {"MASC", "MASc"},
    {"MBCHB", "MBChB"},
    {"MED", "MEd"},
    {"MMSC", "MMSc"},
    {"MSED", "MSEd"},
    {"THM", "ThM"},
}};
// A form replaces its word in place, so it has the key's length.
static_assert(std::all_of(kDegreeForms.begin(), kDegreeForms.end(),
                          [](const auto& f) { return f.first.size() == f.second.size(); }));
// Post-nominal letters that are also a surname of the US Census Bureau's
// 1990 surname list (dist.all.last, all 88,799 names; EDD and BARCH, whose
// degree forms are far more frequent at a line's end, are written as
// degrees), and those that are words written out (Esq, Esquire, Paramedic,
// Ret, Lac as in Fond du Lac); they keep the ordinary case.
constexpr std::array<std::string_view, 21> kPostNominalNames = {
    "DO", "MARCH", "MA",  "PENG", "MENG", "ANG", "RA",  "AUD",     "BA",        "SE", "CIMA",
    "PA", "PAC",   "IHM", "IENG", "ARM",  "ESQ", "RET", "ESQUIRE", "PARAMEDIC", "LAC"};

template <std::size_t N>
bool IsAnyOf(std::string_view w, const std::array<std::string_view, N>& words) {
  return w.size() >= 2 && w.size() <= 5 &&
         std::any_of(words.begin(), words.end(),
                     [w](std::string_view u) { return EqualsIgnoringCase(w, u); });
}

bool StartsWithMac(std::string_view w) {
  return w.size() >= 3 && EqualsIgnoringCase(w.substr(0, 3), "MAC");
}

template <std::size_t N>
bool IsOneOf(std::string_view w, const std::array<std::string_view, N>& words) {
  // Every word of these tables has two to five letters and begins with D or L.
  if (w.size() < 2 || w.size() > 5 || (UpCase(w[0]) != 'D' && UpCase(w[0]) != 'L')) return false;
  return std::any_of(words.begin(), words.end(),
                     [w](std::string_view u) { return EqualsIgnoringCase(w, u); });
}

std::string_view WithoutTrailingMark(std::string_view w) {
  return !w.empty() && IsTrailingMark(w.back()) ? w.substr(0, w.size() - 1) : w;
}

}  // namespace

void TLxCaser::DecideByNeighbours(std::string_view text) {
  // Input is text proper-cased letter for letter, so the words ScanLine
  // found stand at the same places in both; the tokenizer splits both at the
  // same blanks.
  std::uint16_t cases = 0;  // the letter cases met
  for (int i = 0; i < wordCount_; ++i) cases |= words_[i].flags;
  KeepGenerations(text);
  if ((cases & (kSmallLetter | kCapitalLetter)) == (kSmallLetter | kCapitalLetter))
    KeepWritersCase(text);
  else
    LowerJoinsAndParticles(text);
}

void TLxCaser::KeepGenerations(std::string_view text) {
  // A Roman numeral after a name is its generation, written in capitals
  // (Louis XIV); not in an address, nor a word the lists write otherwise
  // or a given name (Vi).
  if (text.empty() || IsDigit(text[0])) return;
  for (int i = 1; i < wordCount_; ++i) {
    // Only a word of the numeral letters alone is read further.
    if (words_[i].size < 2 || (words_[i].bare & kNotRoman) != 0) continue;
    const std::string_view w = WithoutTrailingMark(text.substr(words_[i].start, words_[i].size));
    if (!IsGenerationNumeral(w) || HasListedForm(w) || IsGivenName(w)) continue;
    Str255 upper(w);
    for (char& c : upper) c = UpCase(c);
    Keep(i, upper);
  }
}

void TLxCaser::Keep(int i, std::string_view form) {
  Input.replace(words_[i].start, form.size(), form);
  kept_ |= std::uint64_t{1} << i;
}

bool TLxCaser::GivenNameBefore(std::string_view text, int i) {
  // A given name, or initials after one or opening the line, stands in the
  // place of the given names: John de Vries, John Q. de la Vega, J. de la Vega.
  int j = i - 1;
  const auto initial = [&](int k) {
    const std::string_view w = WithoutTrailingMark(text.substr(words_[k].start, words_[k].size));
    return w.size() == 1 && IsLatinLetter(w[0]);
  };
  while (j >= 0 && initial(j)) --j;
  if (j < 0) return j < i - 1;
  return IsGivenName(text.substr(words_[j].start, words_[j].size));
}

bool TLxCaser::IsGivenName(std::string_view w) {
  return GivenNames && GivenNames->Lookup(w);
}

bool TLxCaser::HasListedForm(std::string_view w) {
  std::string_view form;
  return FoundForm(Exceptions.get(), w, form) || FoundForm(LastNames.get(), w, form) ||
         FoundForm(MacNames.get(), w, form);
}

bool TLxCaser::IsKnownWord(std::string_view w) {
  return (States && States->Lookup(w)) ||
         std::any_of(KnownWords.begin(), KnownWords.end(),
                     [w](const auto& words) { return words && words->Lookup(w); });
}

bool TLxCaser::IsSmallParticle(std::string_view w) {
  std::string_view form;
  return FoundForm(Exceptions.get(), w, form) && IsAllSmall(form) && Particles &&
         Particles->Lookup(w);
}

void TLxCaser::KeepWritersCase(std::string_view text) {
  for (int i = 0; i < wordCount_; ++i) {
    const Span& span = words_[i];
    const bool allSmall = (span.flags & kNotSmallLetter) == 0;
    // Every rule below wants two capitals, small letters only or an
    // apostrophe: most words (John, Smith) have none of them.
    if (span.capitals < 2 && !allSmall && (span.flags & kApostrophe) == 0) continue;
    const std::string_view w = text.substr(span.start, span.size);
    const bool followed = i + 1 < wordCount_;
    bool keep = (span.capitals >= 2 && (span.flags & kSmallLetter) != 0 && HasInnerCapital(w)) ||
                (followed && allSmall && Particles && Particles->Lookup(w)) ||
                (i > 0 && (span.flags & kApostrophe) != 0 && IsSmallElision(w));
    // A y, e or i written small between two names is the join of a double
    // surname (Velasquez y Garcia).
    if (!keep && (w == "y" || w == "e" || w == "i" || w == "dit") && i > 0 && followed)
      keep = IsNameWord(text.substr(words_[i - 1].start, words_[i - 1].size)) &&
             IsNameWord(WithoutTrailingMark(text.substr(words_[i + 1].start, words_[i + 1].size)));
    // Two or three capitals without a vowel that no list knows are initials
    // written together (JJ Allaire, TJ Miller); a listed word (MR, NW) takes
    // its listed form instead.
    if (!keep && (span.bare & (kNotAsciiCapital | kVowel)) == 0) {
      const std::string_view letters = WithoutTrailingMark(w);
      keep = letters.size() >= 2 && letters.size() <= 3 && !HasListedForm(letters) &&
             !IsKnownWord(letters);
    }
    // Post-nominal letters typed in capitals (Jane Doe FRCP) keep them.
    std::string_view form;
    if (!keep && i > 0 && span.size >= 2 && (span.bare & kNotAsciiCapital) == 0)
      keep = IsPostNominal(WithoutTrailingMark(w), form) == PostNominal::kCapitals;
    if (keep) Keep(i, w);
  }
  LowerArticlePrefixes(text, true);
}

void TLxCaser::LowerJoinsAndParticles(std::string_view text) {
  // A house number first makes the line an address: E is East there, and
  // street names keep their capitals (123 De La Vina St).
  if (text.empty() || IsDigit(text[0])) return;
  const auto word = [&](int i) { return text.substr(words_[i].start, words_[i].size); };
  // Y, E or I between two surnames joins them (Velasquez y Garcia, Santos e
  // Silva, Mas i Gavarro: Spanish, Portuguese, Catalan); after a
  // given name, a title or a single letter it is an initial (John E Smith),
  // and beside a word of addresses a direction (Pkwy E Ste).
  for (int i = 1; i + 1 < wordCount_; ++i) {
    const std::string_view w = word(i);
    if (w.size() != 1 || (UpCase(w[0]) != 'Y' && UpCase(w[0]) != 'E' && UpCase(w[0]) != 'I'))
      continue;
    const std::string_view before = word(i - 1);
    const std::string_view after = WithoutTrailingMark(word(i + 1));
    if (!IsNameWord(before) || !IsNameWord(after) || IsGivenName(before) || IsKnownWord(before) ||
        IsKnownWord(after))
      continue;
    const char join = LowCase(w[0]);
    Keep(i, std::string_view(&join, 1));
  }
  KeepPostNominals(text);
  LowerArticlePrefixes(text, false);
  // Initials run together that the given-name list holds (JJ, TJ, DJ, CJ:
  // SSA given names without a vowel) are written in capitals; WM is the
  // written short form of William (Wm), and a word a list writes otherwise
  // (JR) or a word of addresses takes that form.
  for (int i = 0; i < wordCount_; ++i) {
    const Span& span = words_[i];
    const std::string_view letters = WithoutTrailingMark(word(i));
    if ((span.bare & kVowel) != 0 || letters.size() < 2 || letters.size() > 3 ||
        !std::all_of(letters.begin(), letters.end(), IsAsciiLetter) ||
        EqualsIgnoringCase(letters, "WM") || !IsGivenName(letters) || HasListedForm(letters) ||
        IsKnownWord(letters))
      continue;
    Str255 upper(letters);
    for (char& c : upper) c = UpCase(c);
    Keep(i, upper);
  }
  // Particles are rare: a candidate asks what stands before it only when met.
  int smallUpTo = 0;   // words before it are looked at for a small particle
  bool chain = false;  // one of them is written small
  for (int i = 1; i + 1 < wordCount_; ++i) {
    const std::string_view w = word(i);
    const std::string_view before = word(i - 1);
    // Between a name and a further name, not before a number (Mobile AL
    // 36695 is a city line).
    const auto afterName = [&] {
      return IsNameWord(WithoutTrailingMark(word(i + 1))) &&
             (GivenNameBefore(text, i) || (IsNameWord(before) && !IsKnownWord(before)));
    };
    const auto isBefore = [&](std::string_view u) { return EqualsIgnoringCase(before, u); };
    bool small = false;
    if (w.size() > 5) {
      small = false;
    } else if (IsAnyOf(w, kPatronymics)) {
      small = afterName();
    } else if (EqualsIgnoringCase(w, "AB")) {
      small = IsVowel(word(i + 1)[0]) && afterName();
    } else if (IsAnyOf(w, kArticlesAfterVan) && (isBefore("VAN") || isBefore("VON"))) {
      small = true;
    } else if (IsAnyOf(w, kDutchAfterGivenName)) {
      small = GivenNameBefore(text, i);
    } else if (EqualsIgnoringCase(w, "ZU")) {
      // German: Johann zu Solms, von und zu Guttenberg.
      small = isBefore("VON") || isBefore("UND") || GivenNameBefore(text, i);
    } else if (EqualsIgnoringCase(w, "DIT")) {
      // The French-Canadian alias name: Martin dit Buren.
      small = afterName();
    } else if (EqualsIgnoringCase(w, "UND")) {
      small = isBefore("VON") && EqualsIgnoringCase(word(i + 1), "ZU");
    }
    if (small) {
      Str255 lower(w);
      for (char& c : lower) c = LowCaseLatin(c);
      Keep(i, lower);
      continue;
    }
    const bool afterGivenName = IsOneOf(w, kParticlesAfterGivenName);
    if (!afterGivenName && !IsOneOf(w, kChainedParticles)) continue;
    for (; !chain && smallUpTo < i; ++smallUpTo) chain = IsSmallParticle(word(smallUpTo));
    if (chain || (afterGivenName && GivenNameBefore(text, i))) {
      Str255 lower(w);
      for (char& c : lower) c = LowCaseLatin(c);
      Keep(i, lower);
      chain = true;
    }
  }
}

void TLxCaser::LowerArticlePrefixes(std::string_view text, bool writerCased) {
  // The Arabic article joined to a name by a hyphen is written small after
  // a name (Ahmed al-Hussein, Omar el-Sayed), as a particle is; first in a
  // line it keeps its capital (Al-Jazeera), as does a word its writer cased.
  if (text.empty() || IsDigit(text[0]) || (lineFlags_ & kHyphen) == 0) return;
  for (int i = 1; i < wordCount_; ++i) {
    const Span& span = words_[i];
    if (span.size < 5 || (span.flags & kHyphen) == 0 || text[span.start + 2] != '-') continue;
    const std::string_view w = text.substr(span.start, span.size);
    const std::string_view head = w.substr(0, 2);
    if (!EqualsIgnoringCase(head, "AL") && !EqualsIgnoringCase(head, "EL")) continue;
    if (writerCased) {
      if (IsAllSmall(head)) Keep(i, w);
      continue;
    }
    const std::string_view before = text.substr(words_[i - 1].start, words_[i - 1].size);
    if (!IsGivenName(before) && (!IsNameWord(before) || IsKnownWord(before))) continue;
    Str255 form(std::string_view(Input).substr(span.start, span.size));
    form[0] = LowCase(form[0]);
    form[1] = LowCase(form[1]);
    Keep(i, form);
  }
}

TLxCaser::PostNominal TLxCaser::IsPostNominal(std::string_view w, std::string_view& form) {
  // Post-nominal letters (context 801) are written in capitals, or in the
  // form the lists or kDegreeForms give. Words of the list that are names
  // or ordinary words keep the ordinary case: a surname of the 1990 Census
  // list (Kim Do, Mary Ma), a given name (JD, Kc), and the written-out words
  // (Esq, Esquire, Paramedic, Ret, Lac).
  if (w.size() < 2 || w.size() > 10 || !ProfTitles || !ProfTitles->Lookup(w))
    return PostNominal::kNo;
  if (FoundForm(Exceptions.get(), w, form) || FoundForm(LastNames.get(), w, form))
    return PostNominal::kListed;
  for (const auto& [key, written] : kDegreeForms)
    if (EqualsIgnoringCase(w, key)) {
      form = written;
      return PostNominal::kForm;
    }
  if (std::any_of(kPostNominalNames.begin(), kPostNominalNames.end(),
                  [w](std::string_view u) { return EqualsIgnoringCase(w, u); }) ||
      IsGivenName(w) || IsKnownWord(w))
    return PostNominal::kNo;
  return PostNominal::kCapitals;
}

void TLxCaser::KeepPostNominals(std::string_view text) {
  // The post-nominal letters that end a line in one case (JOHN SMITH FRCP,
  // jane doe edd): from the last word back, while the words are such
  // letters and some word stands before them.
  for (int i = wordCount_ - 1; i >= 1; --i) {
    const std::string_view letters =
        WithoutTrailingMark(text.substr(words_[i].start, words_[i].size));
    std::string_view form;
    switch (IsPostNominal(letters, form)) {
      case PostNominal::kNo:
        return;
      case PostNominal::kListed:
        break;  // the pass writes it
      case PostNominal::kForm:
        Keep(i, form);
        break;
      case PostNominal::kCapitals: {
        Str255 upper(letters);
        for (char& c : upper) c = UpCase(c);
        Keep(i, upper);
        break;
      }
    }
  }
}

bool TLxCaser::FixWord(Str255& word) {
  // A word alone: what SetInput learnt of its line does not hold for it.
  lineFlags_ = kAnyByte;
  return FixLineWord(word);
}

bool TLxCaser::FixLineWord(Str255& word) {
  // A line without a hyphen has no word to take apart.
  if (Extended() && (lineFlags_ & kHyphen) != 0 && word.view().find('-') != std::string_view::npos)
    return FixHyphenated(word);
  return FixPart(word);
}

bool TLxCaser::FixHyphenated(Str255& word) {
  // SMITH-MACNAY: each part is looked up and corrected on its own, unless the
  // whole word has a written form of its own.
  std::string_view form;
  if (FoundForm(Exceptions.get(), word, form) ||
      (LastNameOption != 0 && FoundForm(LastNames.get(), word, form)))
    return FixPart(word);
  bool changed = false;
  Str255 whole;
  std::size_t start = 0;
  const std::string_view w = word.view();
  while (start <= w.size()) {
    std::size_t end = w.find('-', start);
    if (end == std::string_view::npos) end = w.size();
    part_ = w.substr(start, end - start);
    if (!part_.empty()) changed = FixPart(part_) || changed;
    whole += part_;
    if (end < w.size()) whole += '-';
    start = end + 1;
  }
  word = whole;
  return changed;
}

bool TLxCaser::FixPart(Str255& word) {
  bool changed = false;
  char mark = 0;
  if (!word.empty() && IsTrailingMark(word.back())) {
    mark = word.back();
    word.truncate(word.size() - 1);
  }
  std::string_view form;
  if (FoundForm(Exceptions.get(), word, form)) {
    TakeForm(word, form, Extended() && (lineFlags_ & kHighByte) != 0);
    changed = true;
  }
  if (LastNameOption != 0) {
    // Under the extended rules the Mac list speaks first: it holds the MAC
    // names that keep plain case (Maclin), which the split below would break.
    if (Extended() && StartsWithMac(word) && FoundForm(MacNames.get(), word, form)) {
      TakeForm(word, form, true);
      changed = true;
    } else if (FoundForm(LastNames.get(), word, form)) {
      TakeForm(word, form, Extended() && (lineFlags_ & kHighByte) != 0);
      changed = true;
    } else if (Extended() && !changed && word.size() >= 6 && SplitMac(word)) {
      changed = true;
    }
  }
  const std::size_t n = word.size();
  if (n > 2) {
    if (word[n - 2] == '\'' && IsCapital(word[n - 1])) {
      word[n - 1] = LowCase(word[n - 1]);
      changed = true;
    }
    if (word[0] == 'M' && word[1] == 'c') {
      word[2] = UpCase(word[2]);
      changed = true;
    }
    if (IsDigit(word[0])) {
      const auto digits =
          static_cast<std::size_t>(std::count_if(word.begin(), word.end(), IsDigit));
      // Only a number followed by exactly two more characters is an ordinal
      // ("21St"); the digits are counted anywhere, as "1St2" shows.
      if (n - 2 == digits) {
        word[digits] = LowCase(word[digits]);
        changed = true;
      }
    } else if (Extended() && !IsLatinLetter(word[0]) && LowerBracketedOrdinal(word)) {
      changed = true;
    }
  }
  // An unchanged word is handed back exactly as it came.
  if (mark != 0) word.push_back(mark);
  return changed;
}

bool TLxCaser::LowerBracketedOrdinal(Str255& word) {
  // An ordinal behind a bracket or a number sign ("(4TH)", "#2ND"): marks,
  // a number, its own ending (1ST, 2ND, 3RD, 11TH, 4TH), then marks only.
  const std::string_view w = word.view();
  std::size_t p = 0;
  while (p < w.size() && !IsDigit(w[p]) && !IsLatinLetter(w[p])) ++p;
  const std::size_t from = p;
  while (p < w.size() && IsDigit(w[p])) ++p;
  if (p == from || p + 2 > w.size() || p - from > 9) return false;
  for (std::size_t q = p + 2; q < w.size(); ++q)
    if (IsDigit(w[q]) || IsLatinLetter(w[q])) return false;
  const int last = w[p - 1] - '0';
  const bool teen = p - from >= 2 && w[p - 2] == '1';
  const char* ending = teen || last > 3 || last == 0 ? "TH"
                       : last == 1                   ? "ST"
                       : last == 2                   ? "ND"
                                                     : "RD";
  if (UpCase(w[p]) != ending[0] || UpCase(w[p + 1]) != ending[1]) return false;
  word[p] = LowCase(w[p]);
  word[p + 1] = LowCase(w[p + 1]);
  return true;
}

bool TLxCaser::SplitMac(Str255& word) const {
  // MAC and three letters or more. After MAC a consonant begins the father's
  // name (MacMurdo, MacTaggart); a vowel goes on one name (Macon, Macaulay),
  // and H, K, Q and R go either way (Machin, Mackie, Macquarie, Macri), so
  // those stay plain.
  if (word.size() < 6 || !StartsWithMac(word)) return false;
  for (std::size_t j = 3; j < 6; ++j)
    if (!IsAsciiLetter(word[j])) return false;
  const char c = UpCase(word[3]);
  if (IsVowel(c) || c == 'H' || c == 'K' || c == 'Q' || c == 'R') return false;
  // Gaelic writes no Z, no C before H or I after MacC, and MacCar- before a
  // vowel only with a double R (MacCarron): those are Polish and Italian
  // names (Maczka, Macchione, Maccini, Maccarino).
  const char d = UpCase(word[4]);
  if (c == 'Z' || (c == 'C' && (d == 'H' || d == 'I'))) return false;
  if (c == 'C' && d == 'A' && word.size() >= 7 && UpCase(word[5]) == 'R' && IsVowel(word[6]))
    return false;
  word[0] = 'M';
  word[1] = 'a';
  word[2] = 'c';
  word[3] = c;
  return true;
}

void TLxCaser::Parse() {
  TLxBaseParser::Parse();
  const int n = Source.WordCount();
  // k is where word i of the line now stands: a target of several words
  // shifts the words behind it.
  int k = 1;
  for (int i = 1; i <= n && k <= Source.WordCount(); ++i) {
    word_ = Source.WordView(k);
    int taken = 1;
    const bool kept = i <= 64 && (kept_ >> (i - 1) & 1) != 0;
    if (!kept && FixLineWord(word_) && word_ != Source.WordView(k) && Fits(k, word_)) {
      const int before = Source.WordCount();
      Source.ReplaceWord(k, word_);
      taken = std::max(1, Source.WordCount() - before + 1);
    }
    if (i == 1 && Source.WordView(1) == "the") Source.ReplaceWord(1, "The");
    k += taken;
  }
}

bool TLxCaser::Fits(int i, std::string_view word) const {
  const std::string_view t = Trim(word);
  const int length = Source.TextLength() - Source.WordLength(i) + static_cast<int>(t.size());
  const int words = Source.WordCount() - 1 + CountWords(t, Source.Delimiters());
  return length <= TLxSource::kMaxText && words <= TLxSource::kMaxWords;
}

void TLxCaser::UpperStates() {
  if (!States) return;
  for (int i = 1; i <= Source.WordCount(); ++i) {
    if (!States->Lookup(Source.WordView(i))) continue;
    Str255 upper = Source.GetWord(i);
    for (char& c : upper) c = UpCase(c);
    if (upper != Source.WordView(i)) Source.ReplaceWord(i, upper);
  }
}

Str255 TLxCaser::ConvertCase(std::string_view text, std::uint8_t mode) {
  SetInput(text);
  if (mode == 1) UpperStates();
  return Str255(Source.GetText());
}

}  // namespace lx
