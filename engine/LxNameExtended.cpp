#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "LxName.h"
#include "LxNameText.h"
#include "LxUtils.h"

// Extended rules (docs/RULES.md, "Names"). Each step below runs only when
// Extended() is true; the strict parse never reaches them.

namespace lx {

using namespace name_text;

namespace {

// The LineByte kinds of each byte.
constexpr std::array<std::uint8_t, 256> kLineByte = [] {
  std::array<std::uint8_t, 256> t{};
  t['\t'] = kBreaking;
  t['/'] = kBreaking;
  for (char c : std::string_view("?*@$%^|=+<>!#")) t[static_cast<unsigned char>(c)] = kSymbol;
  for (char c : std::string_view(",\"'([\x91\x93")) t[static_cast<unsigned char>(c)] = kMarking;
  t['.'] = kPeriod;
  t['-'] = kHyphen;
  // Above 127 every byte but the accented letters and the curly quotes
  // (which may open a nickname) is a symbol.
  for (int b = 0x80; b < 0x100; ++b) {
    if (IsAccentedLetter(static_cast<char>(b))) {
      t[b] = kAccented;
    } else if (b < 0x91 || b > 0x94) {
      t[b] = kSymbol;
    }
  }
  return t;
}();

}  // namespace

void TLxNameParser::ScanLine() {
  // One table read per byte, four bytes a round, tells every step below
  // whether the line holds anything it acts on; most lines hold only
  // letters and blanks.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(Input.data());
  const std::size_t n = std::min<std::size_t>(Input.size(), TLxSource::kMaxText);
  std::uint8_t seen = 0;
  std::size_t p = 0;
  for (; p + 4 <= n; p += 4)
    seen |= static_cast<std::uint8_t>(kLineByte[bytes[p]] | kLineByte[bytes[p + 1]] |
                                      kLineByte[bytes[p + 2]] | kLineByte[bytes[p + 3]]);
  for (; p < n; ++p) seen |= kLineByte[bytes[p]];
  line_bytes_ = seen;
}

void TLxNameParser::BreakWords() {
  // Emoji and symbols reach the engine as bytes of no letter (an emoji is
  // the ? its conversion to the code page left): such a word is no name
  // part and goes, when the line has a name left. A tab separates words as a
  // blank does, and so does a slash between two names (JOHN/MARY), but not
  // the slash of C/O or of a designation with a one-letter part (OTR/L).
  // Input keeps its length, so the walk over the raw line that marks the
  // words still fits.
  char* const text = Input.data();
  const std::size_t n = std::min<std::size_t>(Input.size(), TLxSource::kMaxText);
  if ((line_bytes_ & (kBreaking | kSymbol)) == 0) return;
  const std::uint8_t seen = line_bytes_;
  std::size_t p = 0;
  const auto letters = [&](std::size_t from, int step) {
    int count = 0;
    for (auto p = static_cast<std::ptrdiff_t>(from);
         p >= 0 && static_cast<std::size_t>(p) < n && IsLatinLetter(text[p]); p += step)
      ++count;
    return count;
  };
  bool letter = false;
  for (p = 0; p < n; ++p) {
    letter = letter || IsLatinLetter(text[p]);
    if (text[p] == '\t') text[p] = ' ';
    if (text[p] == '/' && p > 0 && letters(p - 1, -1) >= 2 && letters(p + 1, 1) >= 2) text[p] = ' ';
  }
  // A line without a letter is left whole: its ? words may be the letters
  // of another script, and dropping them would leave no name at all.
  if ((seen & kSymbol) == 0 || !letter) return;
  for (std::size_t start = 0; start < n;) {
    while (start < n && text[start] == ' ') ++start;
    std::size_t end = start;
    bool symbols = true;
    for (; end < n && text[end] != ' '; ++end)
      symbols = symbols && (kLineByte[static_cast<unsigned char>(text[end])] & kSymbol) != 0;
    if (end > start && symbols) std::fill(text + start, text + end, ' ');
    start = end;
  }
}

void TLxNameParser::SplitDottedFirstName(bool dotted) {
  TLxNameRec& rec = Current();
  if (!dotted || rec.First.size() < 2) return;
  Str255 middle;
  for (std::size_t k = 1; k < rec.First.size(); ++k) {
    if (!middle.empty()) middle += ' ';
    middle += rec.First[k];
  }
  Str255 joined;
  AppendJoined(joined, middle, rec.Middle);
  rec.Middle = joined;
  rec.First.truncate(1);
  // An initial tells no gender; the title may still tell it.
  rec.Gender = 'U';
  rec.GenderLevel = '9';
}

void TLxNameParser::MarkWords(bool replaced) {
  static constexpr CharSet kOpeningMarks("\"'([\x91\x93");
  const std::string_view input = std::string_view(Input).substr(0, TLxSource::kMaxText);
  // Most lines hold no comma or opening mark, and no period between two
  // letters (the dotted initials J.R.); then no word gets a mark, whether or
  // not a phrase was replaced. DR. SMITH has only a period after a word.
  const auto dotted = [&input] {
    for (std::size_t p = input.find('.'); p != std::string_view::npos; p = input.find('.', p + 1))
      if (p > 0 && p + 1 < input.size() && IsLatinLetter(input[p - 1]) &&
          IsLatinLetter(input[p + 1]))
        return true;
    return false;
  };
  if ((line_bytes_ & kMarking) == 0 && ((line_bytes_ & kPeriod) == 0 || !dotted())) {
    if (marked_) marks_.fill(0);
    marked_ = false;
    quote_marks_ = false;
    return;
  }
  marks_.fill(0);
  marked_ = true;
  quote_marks_ = false;
  // Bytes that belong to a word, with the marks that may open a nickname
  // told apart: the loop below reads one table entry for most bytes.
  enum : std::uint8_t { kWordByte = 1, kOpening = 2 };
  static constexpr auto kBytes = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 33; b < 256; ++b) {
      const char c = static_cast<char>(b);
      if (c == ',' || c == '.' || c == ';') continue;
      t[b] = static_cast<std::uint8_t>(kWordByte | (kOpeningMarks.contains(c) ? kOpening : 0));
    }
    return t;
  }();
  if (replaced) {
    for (char c : Input) quote_marks_ = quote_marks_ || kOpeningMarks.contains(c);
    MarkWordsByText();
    return;
  }
  // The tokenizer's own cleaning, followed on the raw line: a separator (a
  // blank, a control byte, a comma or a period) right after a kept one is
  // dropped, periods are dropped, and blanks, commas and semicolons split the
  // words. So word k is known without comparing texts, and the raw line still
  // shows the commas between words and the periods inside them.
  bool afterSeparator = true;  // leading separators are dropped too
  bool inWord = false;
  int k = 0;
  std::size_t wordStart = 0;  // where word k starts in the raw line
  bool periods = false;       // word k is written with a period inside
  std::uint8_t seen = 0;      // the kinds of word bytes read
  const auto endWord = [&](std::size_t end) {
    if (periods && IsDottedInitials(input.substr(wordStart, end - wordStart)))
      marks_[k] |= kDottedInitials;
    inWord = false;
  };
  for (std::size_t p = 0; p < input.size(); ++p) {
    const char c = input[p];
    const std::uint8_t kind = kBytes[static_cast<unsigned char>(c)];
    if (kind != 0) {
      // The common case: a character of a word.
      afterSeparator = false;
      if (!inWord) {
        if (k == Words()) break;  // the tokenizer keeps 64 words
        ++k;
        inWord = true;
        wordStart = p;
        periods = false;
      }
      seen |= kind;
      // The rest of the run of word bytes.
      while (p + 1 < input.size() && kBytes[static_cast<unsigned char>(input[p + 1])] != 0)
        seen |= kBytes[static_cast<unsigned char>(input[++p])];
      continue;
    }
    if (c == '\0') break;
    const bool separator = c != ';';
    if (separator && afterSeparator) {
      if (c == ',' && !inWord && k > 0) marks_[k] |= kCommaAfter;
      continue;
    }
    if (c == '.') {
      periods = periods || inWord;
      continue;
    }
    afterSeparator = separator;
    if (c == ' ' || c == ',' || c == ';') {
      if (inWord) endWord(p);
      if (c == ',' && k > 0) marks_[k] |= kCommaAfter;
    } else if (!inWord) {
      // A control byte starts a word of its own, as in the tokenizer.
      if (k == Words()) break;
      ++k;
      inWord = true;
      wordStart = p;
      periods = false;
    }
  }
  quote_marks_ = (seen & kOpening) != 0;
  if (inWord) endWord(input.size());
  if (k != Words()) marks_.fill(0);  // cannot happen; no marks beat wrong ones
}

void TLxNameParser::MarkWordsByText() {
  // The line had a phrase replaced (CARE OF became C/O): the raw words are
  // matched to the words by their letters instead.
  const std::string_view input = std::string_view(Input).substr(0, TLxSource::kMaxText);
  const auto delimiter = [](char c) { return c == ' ' || c == ',' || c == ';'; };
  std::size_t p = 0;
  int k = 1;
  bool resync = false;
  while (k <= Words()) {
    while (p < input.size() && delimiter(input[p])) ++p;
    if (p >= input.size() || input[p] == '\0') break;
    const std::size_t start = p;
    while (p < input.size() && !delimiter(input[p]) && input[p] != '\0') ++p;
    const std::string_view raw = input.substr(start, p - start);
    if (raw.find_first_not_of('.') == std::string_view::npos) continue;
    // Is it word k once its periods are dropped?
    const auto isWord = [raw](std::string_view word) {
      std::size_t n = 0;
      for (char c : raw) {
        if (c == '.') continue;
        if (n == word.size() || word[n] != c) return false;
        ++n;
      }
      return n == word.size();
    };
    if (!isWord(Word(k))) {
      // The replaced word carries no mark, and the raw words it replaced are
      // passed over.
      if (!resync && ++k > Words()) break;
      resync = true;
      if (!isWord(Word(k))) continue;
    }
    resync = false;
    bool comma = false;
    for (std::size_t q = p; q < input.size() && delimiter(input[q]) && !comma; ++q)
      comma = input[q] == ',';
    marks_[k] = static_cast<std::uint8_t>((comma ? kCommaAfter : 0) |
                                          (IsDottedInitials(raw) ? kDottedInitials : 0));
    ++k;
  }
}

void TLxNameParser::TakeNicknames() {
  nickname_count_ = 0;
  if (!quote_marks_) return;
  int conjunctions = 0;
  for (int i = 1; i <= Words(); ++i) {
    const std::string_view w = Word(i);
    if (IsConjunction(w)) ++conjunctions;
    const char closing = ClosingMark(w.front());
    // Only paired marks open a nickname, so O'NEAL stays a name; a quoted
    // text at the start of the line is the name itself.
    if (closing == 0 || i == 1) continue;
    int last = 0;
    for (int j = i; j <= Words() && last == 0; ++j) {
      const std::string_view v = Word(j);
      if (v.back() == closing && (j > i || v.size() > 1)) last = j;
    }
    if (last == 0) continue;
    if (last == Words() && TakeBracketedEndParts(i, last)) break;
    Str255 text = JoinWords(i, last - i + 1);
    text = TrimBlanksAtEnds(text.view().substr(1, text.size() - 2));
    if (nickname_count_ < kMaxNames) nicknames_[nickname_count_++] = {Str30(text), conjunctions};
    DeleteWords(i, last - i + 1);
    --i;
  }
}

bool TLxNameParser::TakeBracketedEndParts(int first, int last) {
  // JOHN SMITH, USAF (RET): a bracketed status or designation at the end is
  // an end part, not a nickname; its words are read without the marks.
  const auto inner = [&](int j) {
    std::string_view w = Word(j);
    if (j == first) w.remove_prefix(1);
    if (j == last && !w.empty()) w.remove_suffix(1);
    return w;
  };
  bool any = false;
  for (int j = first; j <= last; ++j) {
    const std::string_view w = inner(j);
    if (w.empty()) continue;
    const TLxNameIndex::Entry* e = Find(w);
    if (e == nullptr || (e->contexts & (kSuffix | kJob)) == 0) return false;
    any = true;
  }
  if (!any) return false;
  for (int j = last; j >= first; --j) {
    const Str41 w = inner(j);
    if (w.empty()) {
      DeleteWords(j, 1);
    } else {
      Source.ReplaceWord(j, w);
      looked_up_ &= ~(std::uint64_t{1} << (j - 1));
    }
  }
  return true;
}

void TLxNameParser::PlaceNicknames() {
  for (int k = 0; k < nickname_count_; ++k) {
    TLxNameRec& rec = names_[std::min(nicknames_[k].Name, name_count_ - 1)];
    if (rec.Nickname.empty()) rec.Nickname = nicknames_[k].Text;
  }
}

bool TLxNameParser::CommaMakesReverse() {
  if (!marked_) return false;  // no word has a comma after it
  int comma = 0;
  for (int i = 1; i <= Words() && comma == 0; ++i)
    if (Marked(i, kCommaAfter)) comma = i;
  if (comma == 0) return false;
  // HIS HONOUR, MAYOR JOHN SMITH: a comma after nothing but titles sets off
  // a title, not a last name.
  int titles = 1;
  while (titles <= comma) {
    const int n = TitleAt(titles);
    if (n == 0) break;
    titles += n;
  }
  if (titles > comma && titles <= Words()) return false;
  // JOHN DOE, JR, CLU and ACME TOOLS, INC stay in natural order, and so does
  // MARY SMITH, PH D: a professional title of several words counts whole.
  for (int i = comma + 1; i <= Words();) {
    const int phrase = PhraseFrom(i, kJob);
    // M D spelled out counts after a first and a last name; after one word
    // (SMITH, J D) the letters are initials.
    if (phrase > 0 && (comma >= 2 || !SingleLetters(i, phrase))) {
      i += phrase;
      continue;
    }
    if (!(IsSuffixAt(i) || IsAt(kJob, i) || (CheckFirms && IsAt(kFirm, i)))) return true;
    ++i;
  }
  return false;
}

bool TLxNameParser::SingleLetters(int first, int count) const {
  for (int i = first; i < first + count; ++i)
    if (Word(i).size() != 1) return false;
  return true;
}

bool TLxNameParser::FirstWordIsGiven() {
  for (int i = 1; i <= Words();) {
    const int n = TitleAt(i);
    // WALLACE GEORGE A: a word borne far more often as a surname does not
    // count.
    if (n == 0) return IsAt(kGiven, i) && !At(i)->ratherSurname;
    i += n;
  }
  return false;
}

int TLxNameParser::NameEnd(int from) {
  // A name ends before a conjunction or a care-of word (one that is no
  // suffix, as ESTATE is); without one the line is one person.
  for (int i = from; i <= Words(); ++i) {
    const std::string_view w = Word(i);
    if (IsConjunction(w) || (IsAt(kCareOf, i) && !IsAt(kSuffix, i))) return i - 1;
  }
  return Words();
}

int TLxNameParser::TakeEndParts(int end) {
  TLxNameRec& rec = Current();
  // The last name stays, and the first name too unless a title stands first
  // (JASON SENIOR, MR HEARST JR).
  const int keep = rec.Prefix.empty() ? 2 : 1;
  // LARRY JAMES JOHNSON I: a lone I, V or X that ends a name of three words
  // or more (first, middle and last) is its generation, not an initial.
  const auto loneNumeral = [&](int i) {
    const std::string_view w = Word(i);
    return i == end && i >= 4 && (w == "I" || w == "V" || w == "X");
  };
  int first = end + 1;
  while (first - 1 > keep) {
    const int i = first - 1;
    const std::string_view w = Word(i);
    if (IsConjunction(w)) break;
    const int phrase = PhraseTo(i, kJob);
    if (phrase > 0 && i - phrase >= keep) {
      first -= phrase;
    } else if (IsSuffixAt(i) || IsAt(kJob, i) || loneNumeral(i)) {
      --first;
    } else {
      break;
    }
  }
  if (first > end) return end;
  Str255 suffix;
  Str255 prof;
  for (int i = first; i <= end;) {
    const int phrase = PhraseFrom(i, kJob);
    const int n = phrase > 0 && i + phrase - 1 <= end ? phrase : 1;
    Str255& part = (n == 1 && (IsSuffixAt(i) || loneNumeral(i))) ? suffix : prof;
    if (!part.empty()) part += ' ';
    part += JoinWords(i, n);
    i += n;
  }
  if (!suffix.empty()) rec.Suffix = suffix;
  if (!prof.empty()) rec.ProfTitle = prof;
  DeleteWords(first, end - first + 1);
  return first - 1;
}

bool TLxNameParser::TakeTitleAndOneWord(int end) {
  if (Current().Prefix.empty() || end != 1) return false;
  // MR HEARST: the one word is the last name, unless a partner follows and
  // it reads as a first name (MR JOHN AND MRS MARY SMITH, MR AB & ...).
  const std::string_view w = Word(1);
  if (Words() > 1 && (IsAt(kGiven, 1) || w.size() <= 2)) return false;
  StoreLastName(w);
  DeleteWords(1, 1);
  return true;
}

bool TLxNameParser::TakeParticleLastName(int end) {
  // DOS SANTOS, DE LA CRUZ: a name that opens with a particle is a last name.
  if (end < 2 || !IsParticleAt(1) || IsAt(kGiven, 1)) return false;
  StoreLastName(TrimBlanksAtEnds(JoinWords(1, end)));
  DeleteWords(1, end);
  return true;
}

int TLxNameParser::TakeLastWords(int end) {
  if (end < 1) return end;
  // A particle after the first name begins the last name (JUAN Q DE LA
  // VEGA); else it is the final word with the double-name joins before it.
  int start = end;
  for (int i = 1; i < end; ++i) {
    // So does a double name ending in one (HEIJDANUS-DE BOER).
    const std::string_view w = Word(i);
    const std::size_t hyphen = w.rfind('-');
    if (IsParticleAt(i) || (hyphen != std::string_view::npos && IsLn2(w.substr(hyphen + 1)))) {
      start = i;
      break;
    }
  }
  while (start == end || start >= 3) {
    if (start >= 3 && IsLastNameJoin(Word(start - 1)) && Word(start - 2).size() > 1 &&
        !IsAt(kGiven, start - 2) && !IsParticleAt(start - 2)) {
      start -= 2;
    } else {
      break;
    }
  }
  if (start == end && end == 3 && TwoSurnamesAt(end - 1)) start = end - 1;
  StoreLastName(JoinWords(start, end - start + 1));
  DeleteWords(start, end - start + 1);
  return start - 1;
}

bool TLxNameParser::TwoSurnamesAt(int i) {
  // JOSE E COLON RODRIGUEZ, JOHN JAMES GONZALEZ ORTIZ: after one middle
  // given name or initial, two final words that are no given names (or are
  // borne far more often as surnames) are the father's and the mother's
  // surname. With more middle words the name is read as before.
  const auto surname = [this](int k) {
    const TLxNameIndex::Entry* e = At(k);
    if (Word(k).size() < 2 || Marked(k, kDottedInitials)) return false;
    if (e == nullptr) return true;
    const std::uint8_t given = e->ratherSurname ? 0 : kGiven;
    return (e->contexts & (given | kTitle | kSuffix | kJob | kLn2 | kFirm | kCareOf)) == 0;
  };
  const bool before =
      Word(i - 1).size() == 1 || Marked(i - 1, kDottedInitials) || IsAt(kGiven, i - 1);
  return before && surname(i) && surname(i + 1);
}

void TLxNameParser::TakeMiddleWords(int end) {
  // Every word between the first and the last name is the middle name.
  if (end < 1) return;
  Current().Middle = TrimBlanksAtEnds(JoinWords(1, end));
  DeleteWords(1, end);
}

bool TLxNameParser::TakeLastNameBeforeComma() {
  // SMITH JR, JOHN and VELASQUEZ Y GARCIA, JUAN: all before the comma.
  const int end = NameEnd();
  for (int i = 1; i < end; ++i) {
    if (Marked(i, kCommaAfter)) {
      StoreLastName(JoinWords(1, i));
      DeleteWords(1, i);
      return true;
    }
  }
  return false;
}

Str255 TLxNameParser::FindSuffixes() {
  // Every suffix of the name, in line order (SMITH, JOHN E, III, JR).
  Str255 text;
  for (int i = 1; i <= Words();) {
    if (CheckCompoundNames && IsConjunction(Word(i))) break;
    if (IsSuffixAt(i)) {
      if (!text.empty()) text += ' ';
      text += Word(i);
      DeleteWords(i, 1);
    } else {
      ++i;
    }
  }
  return text;
}

void TLxNameParser::SplitCoupleTitles() {
  TLxNameRec& rec = Current();
  if (!CheckCompoundNames || name_count_ != 1 || rec.Prefix.empty()) return;
  // MR AND MRS: one title each for two people.
  const std::string_view prefix = rec.Prefix;
  const std::size_t a = prefix.find(' ');
  if (a == std::string_view::npos) return;
  const std::size_t b = prefix.find(' ', a + 1);
  if (b == std::string_view::npos || !IsConjunction(prefix.substr(a + 1, b - a - 1))) return;
  const std::string_view second = prefix.substr(b + 1);
  if (second.find(' ') != std::string_view::npos || IsConjunction(second)) return;
  couple_title_ = second;
  couple_record_ = name_count_;
  rec.Prefix = prefix.substr(0, a);
}

void TLxNameParser::AddCouplePartner() {
  if (couple_title_.empty()) return;
  TLxNameRec* partner = nullptr;
  if (name_count_ > couple_record_ && names_[couple_record_].Prefix.empty()) {
    partner = &names_[couple_record_];  // MR AND MRS JOHN AND JANE SMITH
  } else if (name_count_ == couple_record_ && NextRecord()) {
    partner = &Current();  // MR AND MRS JOHN SMITH: MRS SMITH
    partner->NameResult = nrNameLast;
  }
  if (partner == nullptr) return;
  partner->Prefix = couple_title_;
  couple_ = true;
  ShareLastName();
  if (GenderByPrefix) GenderByPrefixRule(*partner);
}

int TLxNameParser::TitleAt(int i) {
  int n = PhraseFrom(i, kTitle);
  if (n == 0 && IsAt(kTitle, i)) n = 1;
  if (n == 0 && (line_bytes_ & kHyphen) != 0) n = HyphenatedTitleAt(i);
  if (n == 0) return 0;
  // DUKE OF EDINBURGH, BISHOP OF THE ARCTIC: the place or office after OF
  // (and THE) belongs to the title. Listed phrases (SECRETARY OF STATE) were
  // read whole above.
  const int of = i + n;
  if (of + 1 > Words() || Word(of) != "OF") return n;
  const int place = Word(of + 1) == "THE" ? of + 2 : of + 1;
  if (place > Words() || IsConjunction(Word(place))) return n;
  return place - i + 1;
}

const TLxNameIndex::Entry* TLxNameParser::TitleOfPrefix(std::string_view prefix) const {
  prefix = TrimBlanksAtEnds(prefix);
  if (prefix.empty()) return nullptr;
  // LORD OF THE ISLES is a LORD.
  const std::size_t of = prefix.find(" OF ");
  const TLxNameIndex::Entry* e = Find(prefix);
  if ((e == nullptr || (e->contexts & kTitle) == 0) && of != std::string_view::npos)
    e = Find(prefix.substr(0, of));
  return e;
}

int TLxNameParser::HyphenatedTitleAt(int i) {
  // LIEUTENANT-COLONEL, VICE-ADMIRAL, US MAGISTRATE-JUDGE: a title written
  // with a hyphen between its words is the title phrase. Only a word that
  // opens a title or a title phrase can open one.
  const std::string_view first = Word(i);
  const std::size_t hyphen = first.find('-');
  const TLxNameIndex::Entry* head =
      hyphen == std::string_view::npos ? At(i) : Find(first.substr(0, hyphen));
  if (head == nullptr ||
      ((head->phraseHeads & TLxNameIndex::kPhraseTitle) == 0 && (head->contexts & kTitle) == 0))
    return 0;
  for (int n = std::min(3, Words() - i + 1); n >= 1; --n) {
    Str255 text = JoinWords(i, n);
    bool hyphen = false;
    for (char& c : text) {
      if (c == '-') {
        c = ' ';
        hyphen = true;
      }
    }
    if (!hyphen) continue;
    const TLxNameIndex::Entry* e = WordIndex->Find(text);
    if (e != nullptr && (e->contexts & kTitle) != 0) return n;
  }
  return 0;
}

int TLxNameParser::PhraseFrom(int i, std::uint8_t c) {
  const TLxNameIndex::Entry* e = At(i);
  if (e == nullptr || (e->phraseHeads & PhraseKind(c)) == 0) return 0;
  for (int n = std::min<int>(e->phraseFrom, Words() - i + 1); n >= 2; --n) {
    // Only a word that ends a phrase of n words can end this one.
    const TLxNameIndex::Entry* last = At(i + n - 1);
    if (last == nullptr || last->phraseTo < n) continue;
    const TLxNameIndex::Entry* p = WordIndex->Find(JoinWords(i, n));
    if (p != nullptr && (p->contexts & c)) return n;
  }
  return 0;
}

int TLxNameParser::PhraseTo(int i, std::uint8_t c) {
  const TLxNameIndex::Entry* e = At(i);
  // Only professional titles are looked for from their end.
  if (e == nullptr || c != kJob || e->endsProfPhrase == 0) return 0;
  for (int n = std::min<int>(e->phraseTo, i); n >= 2; --n) {
    const TLxNameIndex::Entry* first = At(i - n + 1);
    if (first == nullptr || first->phraseFrom < n) continue;
    const TLxNameIndex::Entry* p = WordIndex->Find(JoinWords(i - n + 1, n));
    if (p != nullptr && (p->contexts & c)) return n;
  }
  return 0;
}

}  // namespace lx
