#include "LxName.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "LxNameText.h"
#include "LxUtils.h"

// The parser's machinery: construction, the look-ups and their cache, the
// word list, the driver of a parse and the texts made from its records. The
// strict stages are in LxNameStrict.cpp, the extended steps in
// LxNameExtended.cpp.

namespace lx {

using namespace name_text;

namespace {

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
  if (e != nullptr || !Extended()) return e;
  if ((line_bytes_ & kAccented) != 0 && HasAccentedLetter(w)) {
    // JOSÉ is the given name JOSE.
    Str41 folded;
    for (char c : w.substr(0, Str41::capacity())) folded += FoldAccent(c);
    return WordIndex->Find(folded);
  }
  // DE'ANDRE and JA'NAE are the given names DEANDRE and JANAE, as the name
  // lists write them. After one letter the apostrophe marks a surname
  // (O'BRIEN, D'ANGELO), which is left as it is.
  // The marks of the line tell whether it holds an apostrophe at all.
  if (!quote_marks_) return e;
  const std::size_t apostrophe = w.find('\'');
  if (apostrophe == std::string_view::npos || apostrophe < 2) return e;
  Str41 joined;
  for (char c : w.substr(0, Str41::capacity()))
    if (c != '\'') joined += c;
  return WordIndex->Find(joined);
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
  if (Extended()) {
    ScanLine();
    BreakWords();
  }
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
    if (NameType == ntDetect) {
      line_marks_ = marks_;
      line_marked_ = marked_;
    }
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
        marked_ = line_marked_;  // as MarkWords left them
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
  if (Trace != nullptr) FillTrace();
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

}  // namespace lx
