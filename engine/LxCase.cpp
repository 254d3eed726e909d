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

TLxCaser::TLxCaser(const std::string& path) {
  Construct(path);
  Source.SetDelimiters(CharSet(" "));
  Source.PunctuationSeparates = false;
}

void TLxCaser::FreeLookups() {
  Exceptions.reset();
  LastNames.reset();
  States.reset();
  MacNames.reset();
  Particles.reset();
}

void TLxCaser::CreateLookups() {
  // Built aside and swapped in whole (the reload contract of TLxBaseParser).
  auto exceptions = std::make_unique<TLxCaseExc>(DictionaryPath);
  auto lastNames = std::make_unique<TLxCaseLn>(DictionaryPath);
  auto states = std::make_unique<TLxCaseStates>(DictionaryPath);
  auto macNames = std::make_unique<TLxCaseMacs>(DictionaryPath);
  auto particles = std::make_unique<TLxCaseParticles>(DictionaryPath);
  // One pass over the file fills all five, each in file order.
  const std::array<TLxBaseSearch*, 5> lookups = {exceptions.get(), lastNames.get(), states.get(),
                                                 macNames.get(), particles.get()};
  LoadLookups(DictionaryPath, lookups);
  FreeLookups();
  Exceptions = std::move(exceptions);
  LastNames = std::move(lastNames);
  States = std::move(states);
  MacNames = std::move(macNames);
  Particles = std::move(particles);
}

void TLxCaser::SetInput(std::string_view text) {
  kept_ = 0;
  if (Extended()) {
    ProperCaseLatin(text, Input);
    KeepWritersCase(Trim(text).substr(0, TLxSource::kMaxText));
  } else {
    Input.assign(ProperCase(text).view());
  }
  // Under the extended rules a word with accents that the lists lack is
  // looked up again without them.
  if (Exceptions) Exceptions->FoldAccents = Extended();
  if (LastNames) LastNames->FoldAccents = Extended();
  Parse();
}

void ProperCaseLatin(std::string_view text, std::string& out) {
  // As ProperCase, with the accented letters of the code page as letters:
  // IVARSØY gives Ivarsøy, HÅKON Håkon.
  const std::string_view t = Trim(text);
  out.assign(t.substr(0, TLxSource::kMaxText));
  bool after = false;  // the previous character is a letter
  for (char& c : out) {
    c = after ? LowCaseLatin(c) : UpCaseLatin(c);
    after = IsLatinLetter(c);
  }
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

bool IsAllSmall(std::string_view w) {
  for (char c : w)
    if (!IsLatinLetter(c) || LowCaseLatin(c) != c || UpCaseLatin(c) == c) return false;
  return !w.empty();
}

}  // namespace

void TLxCaser::KeepWritersCase(std::string_view text) {
  bool small = false, capital = false;
  for (char c : text) {
    if (!IsLatinLetter(c)) continue;
    if (UpCaseLatin(c) == c && LowCaseLatin(c) != c) capital = true;
    if (LowCaseLatin(c) == c && UpCaseLatin(c) != c) small = true;
  }
  if (!small || !capital) return;
  // Input is text proper-cased letter for letter, so the words stand at the
  // same places in both; the tokenizer splits both at the same blanks.
  int i = 0;
  std::size_t start = 0;
  while (start < text.size() && i < 64) {
    while (start < text.size() && text[start] == ' ') ++start;
    if (start >= text.size()) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view w = text.substr(start, end - start);
    const bool followed = text.find_first_not_of(' ', end) != std::string_view::npos;
    ++i;
    bool keep = HasInnerCapital(w);
    if (!keep && followed && IsAllSmall(w) && Particles) {
      Str255 upper(w);
      for (char& c : upper) c = UpCaseLatin(c);
      keep = Particles->Lookup(upper);
    }
    if (keep) {
      Input.replace(start, w.size(), w);
      kept_ |= std::uint64_t{1} << (i - 1);
    }
    start = end;
  }
}

bool TLxCaser::FixWord(Str255& word) {
  if (Extended() && word.view().find('-') != std::string_view::npos) return FixHyphenated(word);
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
    TakeForm(word, form, Extended());
    changed = true;
  }
  if (LastNameOption != 0 && FoundForm(LastNames.get(), word, form)) {
    TakeForm(word, form, Extended());
    changed = true;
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
    }
  }
  // An unchanged word is handed back exactly as it came.
  if (mark != 0) word.push_back(mark);
  return changed;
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
    if (!kept && FixWord(word_) && word_ != Source.WordView(k) && Fits(k, word_)) {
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
