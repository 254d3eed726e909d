#include "LxName.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

#include "LxUtils.h"

namespace lx {

namespace {

// Parts are joined with blanks, so only blanks need trimming at either end.
std::string_view TrimBlanksAtEnds(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Appends what TrimBlanksAtEnds gives for a + " " + b, for a and b without
// blanks at their ends: the blank only between two texts.
void AppendJoined(Str255& out, std::string_view a, std::string_view b) {
  out += a;
  if (!a.empty() && !b.empty()) out += ' ';
  out += b;
}

const TLxNameRec kResetRecord{};

// A text made as CollapseBlanks makes it (no blanks or control characters at
// the ends, no run of two blanks) while pieces are appended, in one pass.
// The end is trimmed on request, where a caller would have collapsed.
class CollapsedText {
 public:
  void Append(std::string_view s) {
    std::size_t i = 0;
    std::size_t n = n_;  // a local count: stores of chars may alias a member
    if (n == 0)
      while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    // From here on a blank is dropped only after a blank.
    for (; i < s.size() && n < sizeof data_; ++i) {
      const char c = s[i];
      if (c == ' ' && data_[n - 1] == ' ') continue;
      data_[n++] = c;
    }
    n_ = n;
  }
  // Append(" "): a blank after anything but a blank.
  void AppendBlank() {
    if (n_ > 0 && n_ < sizeof data_ && data_[n_ - 1] != ' ') data_[n_++] = ' ';
  }
  void TrimEnd() {
    while (n_ > 0 && static_cast<unsigned char>(data_[n_ - 1]) <= 32) --n_;
  }
  std::string_view View() const { return {data_, n_}; }

 private:
  char data_[Str255::capacity()];
  std::size_t n_ = 0;
};

// The joins of Spanish and Portuguese double last names (VELASQUEZ Y GARCIA).
bool IsLastNameJoin(std::string_view w) {
  return w == "Y" || w == "E";
}

// Letters each followed by a period, at least two (J.R., A.B.C., D.E).
bool IsDottedInitials(std::string_view raw) {
  int letters = 0;
  for (std::size_t i = 0; i < raw.size(); i += 2) {
    if (!IsLatinLetter(raw[i])) return false;
    if (i + 1 < raw.size() && raw[i + 1] != '.') return false;
    ++letters;
  }
  return letters >= 2;
}

// The mark that closes a nickname opened by c, or 0 when c opens none.
char ClosingMark(char c) {
  switch (static_cast<unsigned char>(c)) {
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '(':
      return ')';
    case '[':
      return ']';
    case 0x91:  // Windows-1252 left single quotation mark
      return static_cast<char>(0x92);
    case 0x93:  // Windows-1252 left double quotation mark
      return static_cast<char>(0x94);
    default:
      return 0;
  }
}

bool HasAccentedLetter(std::string_view w) {
  // Accented letters lie above 127, where most words have no byte at all.
  bool high = false;
  for (std::size_t i = 0; i < w.size(); i += 8)
    high = high || HasHighByte(LoadUpToEight(w.data() + i, std::min<std::size_t>(8, w.size() - i)));
  if (!high) return false;
  for (char c : w)
    if (static_cast<unsigned char>(c) >= 0x80 && IsAccentedLetter(c)) return true;
  return false;
}

}  // namespace

TLxNameParser::TLxNameParser(const std::string& path, const TLxNameParser* loaded) {
  Construct(path, loaded);
  name_count_ = kMaxNames;
  ResetNames();
  Source.SetRemovable(CharSet("."));
  // Each side ends in one blank so that a phrase only matches whole words
  // followed by another word.
  Source.Replacements.AddPair("IN TRUST FOR ", "ITF ");
  Source.Replacements.AddPair("CARE OF ", "C/O ");
}

TLxNameParser::~TLxNameParser() {
  FreeLookups();
}

const TLxNameRec& TLxNameParser::Name(int i) const {
  if (i < 1 || i > kMaxNames) return kResetRecord;
  return names_[i - 1];
}

void TLxNameParser::PrepareSource() {
  TLxBaseParser::PrepareSource();
  ResetParse();
}

void TLxNameParser::ResetParse() {
  looked_up_ = 0;
  ClearNames();
  couple_title_.clear();
  couple_record_ = 0;
  couple_ = false;
}

void TLxNameParser::DeleteWords(int i, int n) {
  const int before = Words();
  TLxBaseParser::DeleteWords(i, n);
  if (n <= 0) return;
  // The look-ups of the words after the deleted ones move down with them.
  const std::uint64_t below = looked_up_ & ((std::uint64_t{1} << (i - 1)) - 1);
  const std::uint64_t above = i - 1 + n < 64 ? looked_up_ >> (i - 1 + n) << (i - 1) : 0;
  looked_up_ = below | above;
  // Plain loops: a line has a few words, too few to pay for a library call.
  for (int k = i + n; k <= before; ++k) entries_[k - n] = entries_[k];
  if (origins_)
    for (int k = i + n; k <= before; ++k) origin_[k - n] = origin_[k];
  if (!Extended() || !marked_) return;
  // A comma after the last deleted word now follows the word before them:
  // SMITH JR, JOHN without JR is SMITH, JOHN.
  if (i > 1 && Marked(i + n - 1, kCommaAfter)) marks_[i - 1] |= kCommaAfter;
  // One pass: the marks move down and the places they leave are cleared.
  for (int k = i; k <= before; ++k) marks_[k] = k + n <= before ? marks_[k + n] : 0;
}

const TLxNameIndex::Entry* TLxNameParser::LookUp(int i) {
  if (i < 1 || i > Words()) return Find(Word(i));  // throws as Word does
  entries_[i] = Find(Word(i));
  looked_up_ |= std::uint64_t{1} << (i - 1);
  if (origins_) {
    const int k = origin_[i];
    first_entries_[k] = entries_[i];
    first_looked_up_ |= std::uint64_t{1} << (k - 1);
  }
  return entries_[i];
}

const TLxNameIndex::Entry* TLxNameParser::Find(std::string_view w) const {
  const TLxNameIndex::Entry* e = WordIndex->Find(w);
  if (e != nullptr || !Extended() || !HasAccentedLetter(w)) return e;
  // JOSÉ is the given name JOSE.
  Str41 folded;
  for (char c : w.substr(0, Str41::capacity())) folded += FoldAccent(c);
  return WordIndex->Find(folded);
}

void TLxNameParser::CreateLookups() {
  MakeLookups(nullptr);
}

void TLxNameParser::ShareLookups(const TLxBaseParser& loaded) {
  MakeLookups(&static_cast<const TLxNameParser&>(loaded));
}

void TLxNameParser::MakeLookups(const TLxNameParser* loaded) {
  // The old set waits aside and comes back if the new one fails to load.
  auto old = std::make_tuple(std::move(Genderize), std::move(TitleSearch), std::move(SuffixSearch),
                             std::move(FamilySearch), std::move(JobSearch), std::move(Ln2Search),
                             std::move(FirmSearch), std::move(CareOfSearch), WordIndex);
  try {
    Genderize = std::make_unique<TLxGenderize>(DictionaryPath);
    TitleSearch = std::make_unique<TLxTitleSearch>(DictionaryPath);
    SuffixSearch = std::make_unique<TLxSuffixSearch>(DictionaryPath);
    FamilySearch = std::make_unique<TLxFamilySearch>(DictionaryPath);
    JobSearch = std::make_unique<TLxJobSearch>(DictionaryPath);
    Ln2Search = std::make_unique<TLxLn2Search>(DictionaryPath);
    FirmSearch = std::make_unique<TLxFirmSearch>(DictionaryPath);
    CareOfSearch = std::make_unique<TLxCareOfSearch>(DictionaryPath);
    if (loaded != nullptr) {
      Genderize->ShareList(*loaded->Genderize);
      TitleSearch->ShareList(*loaded->TitleSearch);
      SuffixSearch->ShareList(*loaded->SuffixSearch);
      FamilySearch->ShareList(*loaded->FamilySearch);
      JobSearch->ShareList(*loaded->JobSearch);
      Ln2Search->ShareList(*loaded->Ln2Search);
      FirmSearch->ShareList(*loaded->FirmSearch);
      CareOfSearch->ShareList(*loaded->CareOfSearch);
      WordIndex = loaded->WordIndex;
    } else {
      LoadContexts();
      auto index = std::make_shared<TLxNameIndex>();
      // Sized once for all eight: growing would hash every key again.
      index->Reserve(static_cast<std::size_t>(
          Genderize->List().Count() + TitleSearch->List().Count() + SuffixSearch->List().Count() +
          FamilySearch->List().Count() + JobSearch->List().Count() + Ln2Search->List().Count() +
          CareOfSearch->List().Count() + FirmSearch->List().Count()));
      index->Add(*Genderize, kGiven);
      index->Add(*TitleSearch, kTitle);
      index->Add(*SuffixSearch, kSuffix);
      index->Add(*FamilySearch, kFamily);
      index->Add(*JobSearch, kJob);
      index->Add(*Ln2Search, kLn2);
      index->Add(*CareOfSearch, kCareOf);
      index->Add(*FirmSearch, kFirm);
      WordIndex = std::move(index);
    }
  } catch (...) {
    std::tie(Genderize, TitleSearch, SuffixSearch, FamilySearch, JobSearch, Ln2Search, FirmSearch,
             CareOfSearch, WordIndex) = std::move(old);
    throw;
  }
}

void TLxNameParser::FreeLookups() {
  WordIndex = TLxNameIndex::Empty();
  Genderize.reset();
  TitleSearch.reset();
  SuffixSearch.reset();
  FamilySearch.reset();
  JobSearch.reset();
  Ln2Search.reset();
  FirmSearch.reset();
  CareOfSearch.reset();
}

void TLxNameParser::LoadContexts() {
  // The suffix context feeds the suffix lookup first, then the family lookup.
  TLxBaseSearch* const lookups[] = {FirmSearch.get(),   CareOfSearch.get(), Genderize.get(),
                                    JobSearch.get(),    Ln2Search.get(),    TitleSearch.get(),
                                    SuffixSearch.get(), FamilySearch.get()};
  LoadLookups(DictionaryPath, lookups);
}

void TLxNameParser::ResetNames() {
  if (name_count_ < 1) name_count_ = 1;
  for (int i = 0; i < name_count_ && i < kMaxNames; ++i) names_[i].Reset();
  name_count_ = 1;
}

bool TLxNameParser::NextRecord() {
  if (name_count_ >= kMaxNames) return false;
  ++name_count_;
  return true;
}

void TLxNameParser::Parse() {
  const std::string_view line = std::string_view(Input).substr(0, TLxSource::kMaxText);
  // The tokenizer keeps a text equal to the new line as it is; only a line
  // it cleans can be taken back from a snapshot below.
  const bool cleans = Source.Dirty() || line != Source.GetText();
  TLxBaseParser::Parse();
  prepared_saved_ = NameType == ntDetect && cleans;
  if (prepared_saved_) Source.Save(prepared_);
  const int length = Source.TextLength();
  Source.ApplyReplacements();
  const bool replaced = Source.TextLength() != length;
  looked_up_ = 0;
  // Detection's look-ups are kept by word number as the words are now, for
  // a second pass over the same words.
  origins_ = prepared_saved_;
  bool unchanged = true;  // the replacements left the words as cleaned
  if (origins_) {
    for (int k = 1; k <= Words(); ++k) origin_[k] = static_cast<std::uint8_t>(k);
    first_looked_up_ = 0;
    unchanged = Source.GetText() == std::string_view(prepared_.Text, prepared_.TextLength);
  }
  if (Extended()) {
    MarkWords(replaced);
    if (NameType == ntDetect) line_marks_ = marks_;
    TakeNicknames();
  }
  OrderInUse = NameType;
  switch (NameType) {
    case ntNatural:
      ParseNaturalNames();
      break;
    case ntReverse:
      ParseReverseNames();
      break;
    case ntDetect: {
      OrderInUse = DetectOrder();
      origins_ = false;
      // Detection took words and wrote record 1: start again from the input,
      // without the phrase replacements. Cleaning it again would give the
      // saved words, unless the text left now equals the line and is kept.
      const bool restored = prepared_saved_ && line != Source.GetText();
      if (restored) {
        Source.Restore(prepared_);
        ResetParse();
      } else {
        PrepareSource();
      }
      // The rebuilt words get the phrase replacements too (CARE OF), and
      // so are the words the marks were made for.
      if (Extended() && replaced) Source.ApplyReplacements();
      looked_up_ = 0;
      if (restored && (unchanged || (Extended() && replaced))) {
        // The words detection started from: its look-ups hold.
        for (int k = 1; k <= Words(); ++k) entries_[k] = first_entries_[k];
        looked_up_ = first_looked_up_;
      }
      if (Extended()) {
        marks_ = line_marks_;
        marked_ = true;  // as MarkWords left them, which may be none
        TakeNicknames();
      }
    }
      if (OrderInUse == 0) {
        ParseNaturalNames();
      } else if (OrderInUse == 1) {
        ParseReverseNames();
      }
      break;
    default:
      break;
  }
  if (Extended()) PlaceNicknames();
}

Str255 TLxNameParser::JoinWords(int first, int count) const {
  Str255 text;
  for (int i = first; i < first + count; ++i) {
    if (i > first) text += ' ';
    text += Word(i);
  }
  return text;
}

void TLxNameParser::FullName(int i, Str255& out) const {
  const TLxNameRec& r = Name(i);
  // The parts collapsed as one text, then a comma and the suffix, then a
  // comma and the title, each step collapsed again.
  CollapsedText text;
  text.Append(r.Prefix);
  text.AppendBlank();
  text.Append(r.First);
  text.AppendBlank();
  text.Append(r.Middle);
  text.AppendBlank();
  text.Append(r.Last);
  text.TrimEnd();
  for (const Str30* part : {&r.Suffix, &r.ProfTitle}) {
    if (part->empty()) continue;
    text.Append(", ");
    text.Append(*part);
    text.TrimEnd();
  }
  out = text.View();
}

Str255 TLxNameParser::FullName(int i) const {
  Str255 out;
  FullName(i, out);
  return out;
}

bool TLxNameParser::IsConjunction(std::string_view word) {
  return word == "AND" || word == "&" || word == "OR";
}

int TLxNameParser::FamilyIndex() {
  const int steps = Words();
  for (int i = 1; i <= steps; ++i) {
    const std::string_view w = Word(i);
    if (IsConjunction(w)) {
      if (i + 1 <= Words() && IsAt(kFamily, i + 1)) DeleteWords(i, 2);
      return 0;
    }
    if (IsAt(kFamily, i)) return i;
  }
  return 0;
}

int TLxNameParser::LeadingGivenNames() {
  if (!CheckCompoundNames) return 0;
  int k = 0;
  for (int i = 1; i <= Words(); ++i) {
    if (IsConjunction(Word(i))) {
      k = i;
      break;
    }
  }
  if (k < 3) return 0;
  for (int i = 1; i < k; ++i)
    if (!IsAt(kGiven, i)) return 0;
  return k - 1;
}

bool TLxNameParser::IsFirm() {
  bool firm = false;
  bool startsAsPerson = false;
  bool strong = false;
  for (int i = 1; i <= Words(); ++i) {
    const std::string_view w = Word(i);
    const TLxNameIndex::Entry* e = At(i);
    if (Extended() && e != nullptr && e->phraseFrom != 0) {
      // A firm phrase counts as a whole, even one that opens with a
      // conjunction (JOHN SMITH AND SONS).
      const int n = PhraseFrom(i, kFirm);
      if (n > 0) {
        firm = true;
        if (WordIndex->Find(JoinWords(i, n))->strongFirm) strong = true;
      }
    }
    if (IsConjunction(w)) {
      if (CheckCompoundNames) break;
      // Two names joined by a conjunction, with no several-names check, read
      // as one firm (SMITH AND JONES).
      firm = true;
    }
    if (i == 1 && (IsAt(kGiven, 1) || IsAt(kTitle, 1))) startsAsPerson = true;
    // Extended: a two-letter legal form (CO, PA, AB) marks a firm only as the
    // last word; elsewhere it is far more often initials or a state.
    const bool counts = !(Extended() && w.size() <= 2 && i < Words());
    if (e != nullptr && (e->contexts & kFirm) && counts) {
      firm = true;
      if (e->strongFirm) strong = true;
    }
  }
  if (startsAsPerson && !strong) firm = false;
  return firm;
}

Str255 TLxNameParser::FirmName() {
  Str255 text = Word(1);
  DeleteWords(1, 1);
  while (Words() > 0) {
    const std::string_view w = Word(1);
    // A conjunction before a person belongs to the next name (ACME INC AND JOHN SMITH).
    if (CheckCompoundNames && IsConjunction(w) && Words() >= 2 &&
        (IsAt(kTitle, 2) || IsAt(kGiven, 2)))
      break;
    text += ' ';
    text += w;
    DeleteWords(1, 1);
  }
  return text;
}

void TLxNameParser::ParseNaturalNames() {
  ParseNaturalName();
  if (Words() > 0 && CheckCompoundNames) {
    while (Words() > 0) {
      const std::string_view w = Word(1);
      const bool conjunction = IsConjunction(w);
      if (!(conjunction || IsAt(kGiven, 1) || IsAt(kCareOf, 1) || IsAt(kTitle, 1))) break;
      if (!NextRecord()) break;
      if (conjunction) DeleteWords(1, 1);
      ParseNaturalName();
    }
    ShareLastName();
  }
  if (Extended()) AddCouplePartner();
}

void TLxNameParser::ParseReverseNames() {
  ParseReverseName();
  if (Words() == 0 || !CheckCompoundNames) return;
  while (Words() >= 2) {
    const std::string_view w = Word(1);
    const bool conjunction = IsConjunction(w);
    if (!(conjunction || IsAt(kGiven, 1) || IsAt(kGiven, 2) || IsAt(kCareOf, 1) || IsAt(kTitle, 1)))
      break;
    if (!NextRecord()) break;
    if (conjunction) DeleteWords(1, 1);
    ParseReverseName();
  }
  ShareLastName();
}

std::uint8_t TLxNameParser::DetectOrder() {
  name_count_ = 1;
  TLxNameRec& rec = names_[0];
  const bool extendedComma = Extended() && CommaMakesReverse();
  const int fam = FamilyIndex();
  rec.Suffix = FindSuffix();
  rec.ProfTitle = FindProfTitles();

  const std::string_view input = Input;
  bool comma = input.find(',') != std::string_view::npos;
  if (comma && !rec.Suffix.empty()) {
    // A comma that only sets off the suffix (SMITH JOHN, JR) does not count.
    const std::string_view suffix = rec.Suffix;
    for (std::size_t p = input.find(','); p != std::string_view::npos; p = input.find(',', p + 1)) {
      std::string_view rest = input.substr(p + 1);
      if (!rest.empty() && rest.front() == ' ' && rest.substr(1).starts_with(suffix)) {
        comma = false;
        break;
      }
    }
    if (comma) {
      for (std::size_t p = input.find(','); p != std::string_view::npos;
           p = input.find(',', p + 1)) {
        if (input.substr(p + 1).starts_with(suffix)) {
          comma = false;
          break;
        }
      }
    }
  }
  if (Extended()) comma = extendedComma;
  if (CommaReverse && comma) return 1;

  const Str255 last = LastWord();
  // A trailing initial: SMITH JOHN A. Extended: not after a given name (ADOLPH D).
  if (last.size() == 1 && !(Extended() && FirstWordIsGiven())) return 1;
  // The word's cached look-up answers as IsGiven(last) would.
  const bool lastGiven = Words() > 0 ? IsAt(kGiven, Words()) : IsGiven(last);

  TakePrefix();
  if (!rec.Prefix.empty()) return 0;

  const Str255 first = FirstWord();
  if (TrimBlanksAtEnds(first).size() == 1) return 0;  // a leading initial: J SMITH
  const bool firstGiven = Words() > 0 ? IsAt(kGiven, 1) : IsGiven(first);

  if (firstGiven && lastGiven && comma) return 1;
  if (!firstGiven && !lastGiven && comma) return 1;
  if (firstGiven) return 0;
  if (fam > 0) return 1;
  if (comma || lastGiven) return 1;
  return 0;
}

void TLxNameParser::ShareLastName() {
  const TLxNameRec* giver = nullptr;
  for (int i = 0; i < name_count_; ++i) {
    if (names_[i].NameResult != nrFirm && !names_[i].Last.empty()) {
      giver = &names_[i];
      break;
    }
  }
  if (giver == nullptr) return;
  const Str40 shared = giver->Last;
  for (int i = 0; i < name_count_; ++i)
    if (names_[i].Last.empty()) names_[i].Last = shared;
}

void TLxNameParser::ParseNaturalName() {
  TLxNameRec& rec = Current();
  if (CheckFirms && IsFirm()) {
    rec.Last = FirmName();
    rec.NameResult = nrFirm;
    return;
  }
  TakeCareOf();
  TakePrefix();
  if (Extended()) SplitCoupleTitles();
  const int fam = FamilyIndex();
  if (fam > 0) {
    if (fam > 2 && IsAt(kGiven, 1) && !IsVanMac(Word(1))) TakeFirstName();
    TakeLastName();
    TakeSuffix();  // the family word is a suffix entry
    rec.NameResult = nrFamily;
  } else {
    const int n = LeadingGivenNames();
    // Each given name before the conjunction gets a record of its own.
    for (int k = 1; k < n; ++k) {
      if (name_count_ >= kMaxNames) break;
      TakeFirstName();
      NextRecord();
    }
    TLxNameRec& cur = Current();
    int end = Extended() ? TakeEndParts(NameEnd()) : 0;
    if (Extended() && (TakeTitleAndOneWord(end) || TakeParticleLastName(end))) {
      cur.NameResult = nrNameLast;
    } else {
      TakeFirstName();
      if (Words() > 0 || cur.Gender != 'U' || CheckCompoundNames) {
        if (Extended()) {
          TakeMiddleWords(TakeLastWords(end - 1));
        } else {
          TakeMiddleName();
          TakeLastName();
          TakeSuffix();
          TakeProfTitle();
        }
        cur.NameResult = nrName;
      } else {
        cur.Last = cur.First;
        cur.First.clear();
        cur.NameResult = nrNameLast;
        cur.Gender = 'U';
        cur.GenderLevel = '9';
      }
    }
    if (GenderByPrefix) GenderByPrefixRule();
  }
  FinishName();
}

void TLxNameParser::ParseReverseName() {
  TLxNameRec& rec = Current();
  const int fam = FamilyIndex();
  // Only the second name looks for care-of words in reverse order.
  if (name_count_ == 2) rec.CareOf = FindCareOf();
  rec.Prefix = FindTitles();
  rec.Suffix = Extended() ? FindSuffixes() : FindSuffix();
  rec.ProfTitle = FindProfTitles();
  if (!(Extended() && TakeLastNameBeforeComma())) TakeLastName();
  TakeFirstName();
  if (Extended()) {
    TakeMiddleWords(NameEnd(1));
  } else {
    TakeMiddleName();
  }
  rec.NameResult = fam > 0 ? nrFamily : nrName;
  if (GenderByPrefix) GenderByPrefixRule();
}

void TLxNameParser::TakeCareOf() {
  if (Words() == 0) return;
  Str255 text;
  while (Words() > 0 && IsAt(kCareOf, 1)) {
    text += Word(1);
    text += ' ';
    DeleteWords(1, 1);
  }
  Current().CareOf = TrimBlanksAtEnds(text);
}

void TLxNameParser::TakePrefix() {
  if (Words() == 0) return;
  Str255 text;
  Str255 previous;
  // A title repeated right after itself ends the prefix (DR DR SMITH).
  while (Words() > 0) {
    const int n = Extended() ? TitleAt(1) : (IsAt(kTitle, 1) ? 1 : 0);
    if (n == 0 || (n == 1 && Word(1) == previous.view())) break;
    previous = JoinWords(1, n);
    text += previous;
    text += ' ';
    DeleteWords(1, n);
  }
  Current().Prefix = TrimBlanksAtEnds(text);
}

void TLxNameParser::TakeFirstName() {
  if (Words() == 0) return;
  char gender = 'U';
  char level = '9';
  const TLxNameIndex::Entry* e = At(1);
  if (e != nullptr && (e->contexts & kGiven)) {
    level = e->genderLevel;
    gender = TLxGenderize::GenderOf(level);
  }
  TLxNameRec& rec = Current();
  rec.First = Word(1);
  DeleteWords(1, 1);
  rec.Gender = gender;
  rec.GenderLevel = level;
}

void TLxNameParser::TakeMiddleName() {
  if (Words() == 0) return;
  if (IsAt(kLn2, 1)) return;  // a particle begins the last name
  if (OrderInUse == 0) {
    if (Words() >= 2 && IsAt(kSuffix, 2)) return;  // JOHN SMITH JR
    if (Words() == 1 && TrimBlanksAtEnds(Word(1)).size() > 1) return;
  }
  const Str255 w = Word(1);
  if (IsConjunction(w)) return;
  Str255 upper = w;
  for (char& c : upper) c = UpCase(c);
  if (!(w.size() == 1 || (IsAt(kGiven, 1) && !IsVanMac(upper)))) return;
  DeleteWords(1, 1);
  TLxNameRec& rec = Current();
  rec.Middle = w;
  // A second middle word is taken only as an initial (JOHN A B SMITH).
  if (Words() > 1 && !IsConjunction(Word(1)) && TrimBlanksAtEnds(Word(1)).size() == 1) {
    Str255 middle = TrimBlanksAtEnds(rec.Middle);
    middle += ' ';
    middle += Word(1);
    rec.Middle = middle;
    DeleteWords(1, 1);
  }
}

void TLxNameParser::TakeLastName() {
  if (Words() == 0 || IsConjunction(Word(1))) return;
  Str255 text;
  // Particles join the word after them: VAN DER BERG.
  while (Words() > 0 && IsAt(kLn2, 1)) {
    if (!text.empty()) text += ' ';
    text += Word(1);
    DeleteWords(1, 1);
  }
  if (Words() > 0) {
    if (!text.empty()) text += ' ';
    text += Word(1);
    DeleteWords(1, 1);
  }
  StoreLastName(text);
}

void TLxNameParser::StoreLastName(std::string_view text) {
  Current().Last = text;
  if (name_count_ > 1) {
    TLxNameRec& previous = names_[name_count_ - 2];
    if (previous.NameResult == nrName && previous.Last.empty()) previous.Last = text;
  }
}

void TLxNameParser::TakeSuffix() {
  if (Words() == 0) return;
  TLxNameRec& rec = Current();
  if (IsAt(kSuffix, 1)) {
    rec.Suffix = Word(1);
    DeleteWords(1, 1);
  } else {
    rec.Suffix.clear();
  }
}

void TLxNameParser::TakeProfTitle() {
  if (Words() == 0 || IsConjunction(TrimBlanksAtEnds(Word(1)))) return;
  int n = 0;
  while (n < Words() && IsAt(kJob, n + 1)) ++n;
  if (n >= 1 && IsConjunction(Word(n))) --n;
  if (n < 1) return;
  Current().ProfTitle = TrimBlanksAtEnds(JoinWords(1, n));
  DeleteWords(1, n);
}

Str255 TLxNameParser::FindTitles() {
  int start = 0;
  int count = 0;
  for (int i = 1; i <= Words();) {
    const int n = Extended() ? TitleAt(i) : (IsAt(kTitle, i) ? 1 : 0);
    if (n > 0) {
      if (start == 0) start = i;
      count += n;
      i += n;
    } else if (start > 0) {
      break;
    } else {
      ++i;
    }
  }
  if (start == 0) return {};
  const Str255 text = TrimBlanksAtEnds(JoinWords(start, count));
  // A lone conjunction held by the title context is no title.
  if (IsConjunction(text)) return {};
  DeleteWords(start, count);
  return text;
}

Str255 TLxNameParser::FindSuffix() {
  for (int i = 1; i <= Words(); ++i) {
    if (CheckCompoundNames && IsConjunction(Word(i))) break;
    if (IsAt(kSuffix, i)) {
      const Str255 suffix = Word(i);
      DeleteWords(i, 1);
      return suffix;
    }
  }
  return {};
}

Str255 TLxNameParser::FindProfTitles() {
  if (Words() == 0 || Word(1) == "AND") return {};
  int start = 0;
  int count = 0;
  for (int i = 1; i <= Words(); ++i) {
    const std::string_view w = Word(i);
    if (IsAt(kJob, i)) {
      if (start == 0 && IsConjunction(w)) continue;
      if (start == 0) start = i;
      ++count;
    } else if (start > 0) {
      break;
    }
  }
  if (start == 0) return {};
  Str255 text = TrimBlanksAtEnds(JoinWords(start, count));
  const std::string_view lastWord = Word(start + count - 1);
  if (IsConjunction(lastWord)) {
    // The trailing conjunction is cut where its characters first occur, and
    // the conjunction itself stays in the word list.
    const std::size_t p = text.view().find(lastWord);
    if (p != std::string_view::npos) {
      Str255 cut = text.view().substr(0, p);
      cut += text.view().substr(p + lastWord.size());
      text = cut;
    }
    --count;
    if (count > 0) DeleteWords(start, count);
  } else {
    DeleteWords(start, count);
  }
  return text;
}

Str255 TLxNameParser::FindCareOf() {
  int start = 0;
  int count = 0;
  for (int i = 1; i <= Words(); ++i) {
    const std::string_view w = Word(i);
    if (CheckCompoundNames && IsConjunction(w)) break;
    if (IsAt(kCareOf, i)) {
      if (start == 0) start = i;
      ++count;
    } else if (start > 0) {
      break;
    }
  }
  if (start == 0) return {};
  const Str255 text = TrimBlanksAtEnds(JoinWords(start, count));
  DeleteWords(start, count);
  return text;
}

bool TLxNameParser::IsVanMac(std::string_view word) {
  return word == "VAN" || word == "MAC";
}

void TLxNameParser::FinishName() {
  TLxNameRec& rec = Current();
  // DR SMITH: with a title and no gender, the only word is the last name.
  if (rec.Last.empty() && !rec.Prefix.empty() && rec.Gender == 'U') {
    rec.Last = rec.First;
    rec.First.clear();
    rec.NameResult = nrNameLast;
    rec.Gender = 'U';
    rec.GenderLevel = '9';
    if (GenderByPrefix) GenderByPrefixRule();
  }
  if (!CompoundInitials) return;
  if (rec.First.empty() && !rec.Prefix.empty()) {
    InitialsSource.SetText(rec.Prefix);
    const int n = InitialsSource.WordCount();
    if (n > 1 && InitialsSource.WordLength(n) == 2) {
      rec.First = InitialsSource.WordView(n);
      InitialsSource.DeleteWord(n);
      rec.Prefix = TrimBlanksAtEnds(InitialsSource.GetText());
      if (GenderByPrefix) GenderByPrefixRule();
    }
  }
  // JA SMITH: a two-letter first name that is no given name is two initials.
  if (TrimBlanksAtEnds(rec.First).size() == 2 && !IsGiven(rec.First) && rec.Middle.empty()) {
    const Str30 first = TrimBlanksAtEnds(rec.First);
    rec.Middle = first.view().substr(1, 1);
    rec.First = first.view().substr(0, 1);
  }
}

void TLxNameParser::GenderByPrefixRule() {
  GenderByPrefixRule(Current());
}

void TLxNameParser::GenderByPrefixRule(TLxNameRec& rec) {
  if (rec.Gender == 'F' || rec.Gender == 'M') return;
  if (rec.Prefix == "MR") {
    rec.Gender = 'M';
  } else if (rec.Prefix == "MS") {
    rec.Gender = 'F';
  } else if (const TLxNameIndex::Entry* t =
                 Extended() ? Find(TrimBlanksAtEnds(rec.Prefix)) : nullptr;
             t != nullptr && (t->contexts & kTitle) && t->titleGender != 0) {
    // Extended: the gender a one-title prefix implies (MRS, SISTER, LORD).
    rec.Gender = t->titleGender == TLxNameIndex::kMale ? 'M' : 'F';
  } else if (rec.Middle.size() > 1) {
    // The first word of the middle name decides (MARY ANN counts as MARY).
    const std::string_view middle = TrimBlanksAtEnds(rec.Middle);
    const TLxNameIndex::Entry* e = Find(middle.substr(0, middle.find(' ')));
    if (e != nullptr && (e->contexts & kGiven)) rec.Gender = TLxGenderize::GenderOf(e->genderLevel);
  }
}

bool TLxNameParser::SalutationOfType(std::uint8_t type, int i, std::size_t maxLength,
                                     Str255& out) const {
  out.clear();
  const TLxNameRec& r = Name(i);
  // The prefix, a blank, the body trimmed of blanks and the suffix, written
  // straight into out once the body is known to exist.
  const auto begin = [&] {
    out = TrimBlanksAtEnds(SalutationPrefix);
    out += ' ';
  };
  switch (type) {
    case stPrefixLast:
      if (r.Prefix.empty() || r.Last.empty()) return false;
      begin();
      AppendJoined(out, TrimBlanksAtEnds(r.Prefix), TrimBlanksAtEnds(r.Last));
      break;
    case stFirst:
      if (r.First.size() < 2) return false;
      begin();
      out += TrimBlanksAtEnds(r.First);
      break;
    case stFullname: {
      const Str255 full = FullName(i);
      if (full.empty()) return false;
      begin();
      if (r.NameResult == nrFamily) {
        AppendJoined(out, TrimBlanksAtEnds(r.Last), TrimBlanksAtEnds(r.Suffix));
      } else {
        out += full;  // no blanks at its ends
      }
      break;
    }
    case stText:
      begin();
      out += TrimBlanksAtEnds(SalutationText);
      break;
    default:
      return false;
  }
  out += SalutationSuffix;
  out.truncate(maxLength);
  return true;
}

void TLxNameParser::Salutation(int i, Str255& out) const {
  const TLxNameRec& r = Name(i);
  out.clear();
  if (r.NameResult == nrFamily) {
    out = TrimBlanksAtEnds(SalutationPrefix);
    out += ' ';
    out += TrimBlanksAtEnds(r.Last);
    out += ' ';
    out += TrimBlanksAtEnds(r.Suffix);
    out += SalutationSuffix;
    return;
  }
  if (SalutationOfType(PrimarySalutation, i, Str255::capacity(), out)) return;
  if (SalutationOfType(SecondarySalutation, i, Str255::capacity(), out)) return;
  if (SalutationError == seFullname) {
    SalutationOfType(stFullname, i, Str255::capacity(), out);
  } else if (SalutationError == seText) {
    SalutationOfType(stText, i, Str255::capacity(), out);
  }
  if (out.empty()) SalutationOfType(stText, i, Str255::capacity(), out);
}

Str255 TLxNameParser::Salutation(int i) const {
  Str255 out;
  Salutation(i, out);
  return out;
}

Str255 TLxNameParser::CompoundSalutation() const {
  if (name_count_ < 2) return {};
  if (couple_ && names_[0].Last == names_[1].Last && !names_[0].Last.empty()) {
    // One title pair for two people: DEAR MR AND MRS SMITH:
    Str255 out = TrimBlanksAtEnds(SalutationPrefix);
    out += ' ';
    out += TrimBlanksAtEnds(names_[0].Prefix);
    out += " AND ";
    out += TrimBlanksAtEnds(names_[1].Prefix);
    out += ' ';
    out += TrimBlanksAtEnds(names_[0].Last);
    out += SalutationSuffix;
    return out;
  }
  const auto counts = [](const TLxNameRec& r) {
    return r.NameResult != nrFirm && TrimBlanksAtEnds(r.First).size() >= 2;
  };
  int n = 0;
  for (int i = 0; i < name_count_; ++i)
    if (counts(names_[i])) ++n;
  if (n < 2) return {};
  Str255 list;
  int j = 0;
  for (int i = 0; i < name_count_; ++i) {
    if (!counts(names_[i])) continue;
    ++j;
    list += TrimBlanksAtEnds(names_[i].First);
    if (j == n - 1) {
      list += " AND ";
    } else if (j < n) {
      list += ", ";
    }
  }
  Str255 out = TrimBlanksAtEnds(SalutationPrefix);
  out += ' ';
  out += TrimBlanksAtEnds(list);
  out += SalutationSuffix;
  return out;
}

// ---------------------------------------------------------------------------
// Extended rules (docs/RULES.md, "Names"). Each step below runs only when
// Extended() is true; the strict parse never reaches them.

void TLxNameParser::MarkWords(bool replaced) {
  static constexpr CharSet kOpeningMarks("\"'([\x91\x93");
  const std::string_view input = std::string_view(Input).substr(0, TLxSource::kMaxText);
  if (!replaced) {
    // Most lines hold no comma, period or opening mark, and then no word
    // gets a mark. The walk below ends at a NUL as this search does.
    const std::size_t first = std::strcspn(Input.c_str(), ",.\"'([\x91\x93");
    if (first >= input.size() || Input[first] == '\0') {
      if (marked_) marks_.fill(0);
      marked_ = false;
      quote_marks_ = false;
      return;
    }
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
    Str255 text = JoinWords(i, last - i + 1);
    text = TrimBlanksAtEnds(text.view().substr(1, text.size() - 2));
    if (nickname_count_ < kMaxNames) nicknames_[nickname_count_++] = {Str30(text), conjunctions};
    DeleteWords(i, last - i + 1);
    --i;
  }
}

void TLxNameParser::PlaceNicknames() {
  for (int k = 0; k < nickname_count_; ++k) {
    TLxNameRec& rec = names_[std::min(nicknames_[k].Name, name_count_ - 1)];
    if (rec.Nickname.empty()) rec.Nickname = nicknames_[k].Text;
  }
}

bool TLxNameParser::CommaMakesReverse() {
  int comma = 0;
  for (int i = 1; i <= Words() && comma == 0; ++i)
    if (Marked(i, kCommaAfter)) comma = i;
  if (comma == 0) return false;
  // JOHN DOE, JR, CLU and ACME TOOLS, INC stay in natural order.
  for (int i = comma + 1; i <= Words(); ++i) {
    if (!(IsSuffixAt(i) || IsAt(kJob, i) || (CheckFirms && IsAt(kFirm, i)))) return true;
  }
  return false;
}

bool TLxNameParser::FirstWordIsGiven() {
  for (int i = 1; i <= Words();) {
    const int n = TitleAt(i);
    if (n == 0) return IsAt(kGiven, i);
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
  int first = end + 1;
  while (first - 1 > keep) {
    const int i = first - 1;
    const std::string_view w = Word(i);
    if (IsConjunction(w)) break;
    const int phrase = PhraseTo(i, kJob);
    if (phrase > 0 && i - phrase >= keep) {
      first -= phrase;
    } else if (IsSuffixAt(i) || IsAt(kJob, i)) {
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
    Str255& part = (n == 1 && IsSuffixAt(i)) ? suffix : prof;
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
  StoreLastName(JoinWords(start, end - start + 1));
  DeleteWords(start, end - start + 1);
  return start - 1;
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
  const int phrase = PhraseFrom(i, kTitle);
  if (phrase > 0) return phrase;
  return IsAt(kTitle, i) ? 1 : 0;
}

int TLxNameParser::PhraseFrom(int i, std::uint8_t c) {
  const TLxNameIndex::Entry* e = At(i);
  if (e == nullptr) return 0;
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
  if (e == nullptr) return 0;
  for (int n = std::min<int>(e->phraseTo, i); n >= 2; --n) {
    const TLxNameIndex::Entry* first = At(i - n + 1);
    if (first == nullptr || first->phraseFrom < n) continue;
    const TLxNameIndex::Entry* p = WordIndex->Find(JoinWords(i - n + 1, n));
    if (p != nullptr && (p->contexts & c)) return n;
  }
  return 0;
}

}  // namespace lx
