#include <string_view>

#include "LxName.h"
#include "LxNameText.h"
#include "LxUtils.h"

// The strict stages of a name parse: the order detection and the steps that
// take each part of a name. The extended rules reuse them and branch off in
// a few places; their own steps are in LxNameExtended.cpp.

namespace lx {

using namespace name_text;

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
    if (Extended() && e != nullptr && (e->phraseHeads & TLxNameIndex::kPhraseFirm) != 0) {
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
  // Extended: both ends are given names (MARTIN JOHN); a first word borne
  // far more often as a surname, before one that is not, is the last name.
  // Only a short line is that ambiguous: a word between them must be a
  // given name or an initial (not VAN in MARTIN VAN BUREN).
  if (Extended() && firstGiven && lastGiven && (Words() == 2 || Words() == 3) &&
      At(1)->ratherSurname && !At(Words())->ratherSurname &&
      (Words() == 2 || ((IsAt(kGiven, 2) || Word(2).size() == 1) && !IsParticleAt(2))))
    return 1;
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
      const bool dotted = Extended() && Words() > 0 && Marked(1, kDottedInitials);
      TakeFirstName();
      if (Words() > 0 || cur.Gender != 'U' || CheckCompoundNames) {
        if (Extended()) {
          TakeMiddleWords(TakeLastWords(end - 1));
          SplitDottedFirstName(dotted);
        } else {
          TakeMiddleName();
          TakeLastName();
          TakeSuffix();
          TakeProfTitle();
        }
        cur.NameResult = nrName;
      } else {
        OnlyWordIsLastName(cur);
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
  const bool dotted = Extended() && Words() > 0 && Marked(1, kDottedInitials);
  TakeFirstName();
  if (Extended()) {
    TakeMiddleWords(NameEnd(1));
    SplitDottedFirstName(dotted);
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

void TLxNameParser::OnlyWordIsLastName(TLxNameRec& rec) {
  rec.Last = rec.First;
  rec.First.clear();
  rec.NameResult = nrNameLast;
  rec.Gender = 'U';
  rec.GenderLevel = '9';
}

void TLxNameParser::FinishName() {
  TLxNameRec& rec = Current();
  // DR SMITH: with a title and no gender, the only word is the last name.
  if (rec.Last.empty() && !rec.Prefix.empty() && rec.Gender == 'U') {
    OnlyWordIsLastName(rec);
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
  } else if (const TLxNameIndex::Entry* t = Extended() ? TitleOfPrefix(rec.Prefix) : nullptr;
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

}  // namespace lx
