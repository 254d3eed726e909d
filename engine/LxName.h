// TLxNameParser: splits one line into up to five names and each name into
// care-of, prefix, first, middle and last name, suffix and professional title,
// with a gender, a gender level and a result code per name; phrases
// salutations from the parsed parts.
//
// Callers may rely on:
// - SetInput never throws and never reads out of bounds, whatever the line;
//   afterwards NameCount() is 1..5 and records 1..NameCount() hold the names,
//   every other record is in its reset state (empty texts, "U", "9",
//   nrUnknown). A line with more names than records stops splitting once
//   record 5 is filled; its remaining words are not parsed.
// - Accessors take a record number 1..5; any other number reads as a reset
//   record.
// - Parsing allocates nothing once the parser has seen an input of that
//   length: every part is a fixed-width short string.
// - Options and salutation settings are plain fields, read at the next parse
//   (options) or the next salutation call (settings).
//
// The order of the steps is the behaviour: each step takes its words from the
// front (or, in reverse order and detection, from any position) of the word
// list and deletes them, so later steps see only what is left.
//
// Under the extended rules (Rules, docs/RULES.md) named steps join the same
// stages: each asks Extended() first, so the strict parse never runs them.
// They read what the raw line shows beyond the words (commas, periods between
// initials, quoted nicknames), take suffixes and professional titles from the
// end of a name, keep every word between first and last name as the middle
// name, read phrases of titles and firms whole, split a couple's title pair
// and fold accents in look-ups.
//
// The source is in three units: LxName.cpp (construction, look-ups and their
// cache, the word list, the driver of a parse, the texts made from the
// records), LxNameStrict.cpp (the strict stages) and LxNameExtended.cpp (the
// extended steps).
// Construction throws LxError for a missing or invalid dictionary file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "LxBase.h"
#include "LxNameTrace.h"
#include "LxNmFind.h"
#include "LxSource.h"
#include "LxTypes.h"
#include "LxUtils.h"

namespace lx {

using Str30 = ShortString<30>;
using Str40 = ShortString<40>;

enum TLxNameResult : std::uint8_t {
  nrName = 0,      // a person
  nrNameLast = 1,  // one word, taken as the last name
  nrFamily = 2,    // a family or household
  nrFirm = 3,      // a firm; Last holds the firm name
  nrEmpty = 4,     // never produced by the parser
  nrUnknown = 5,   // nothing was parsed into the record
};

enum TLxNameType : std::uint8_t { ntNatural = 0, ntReverse = 1, ntDetect = 2 };
enum TLxSalutationType : std::uint8_t { stPrefixLast = 0, stFirst = 1, stFullname = 2, stText = 3 };
enum TLxSalutationError : std::uint8_t { seFullname = 0, seText = 1 };

struct TLxNameRec {
  TLxNameResult NameResult = nrUnknown;
  char Gender = 'U';
  char GenderLevel = '9';
  Str30 CareOf;
  Str30 Prefix;
  Str30 First;
  Str30 Middle;
  Str40 Last;
  Str30 Suffix;
  Str30 ProfTitle;
  // A quoted or bracketed nickname ("BIG BEN"); only the extended rules fill it.
  Str30 Nickname;

  void Reset() {
    NameResult = nrUnknown;
    Gender = 'U';
    GenderLevel = '9';
    // Field by field: every parse resets its records.
    CareOf.clear();
    Prefix.clear();
    First.clear();
    Middle.clear();
    Last.clear();
    Suffix.clear();
    ProfTitle.clear();
    Nickname.clear();
  }
};

class TLxNameParser : public TLxBaseParser {
 public:
  static constexpr int kMaxNames = 5;

  // Shares loaded's lookups when it has loaded path (see TLxBaseParser).
  explicit TLxNameParser(const std::string& path, const TLxNameParser* loaded = nullptr);
  ~TLxNameParser() override;

  // Results of the last parse.
  int NameCount() const { return name_count_; }
  // Record i (1-based); a reset record for any number outside 1..5.
  const TLxNameRec& Name(int i) const;
  std::string_view NamePrefix(int i) const { return Name(i).Prefix; }
  std::string_view FirstName(int i) const { return Name(i).First; }
  std::string_view MiddleName(int i) const { return Name(i).Middle; }
  std::string_view LastName(int i) const { return Name(i).Last; }
  std::string_view NameSuffix(int i) const { return Name(i).Suffix; }
  std::string_view ProfTitle(int i) const { return Name(i).ProfTitle; }
  std::string_view CareOf(int i) const { return Name(i).CareOf; }
  char Gender(int i) const { return Name(i).Gender; }
  char GenderLevel(int i) const { return Name(i).GenderLevel; }
  TLxNameResult NameResult(int i) const { return Name(i).NameResult; }
  // Prefix, first, middle and last name, then ", suffix" and ", title".
  Str255 FullName(int i) const;
  // The same into out, for callers that keep it: no whole short string is
  // copied on the way.
  void FullName(int i, Str255& out) const;

  // The quoted or bracketed nickname of record i (extended rules only).
  std::string_view Nickname(int i) const { return Name(i).Nickname; }

  // Salutations, built from the records and the settings on every call.
  bool SalutationOfType(std::uint8_t type, int i, std::size_t maxLength, Str255& out) const;
  Str255 Salutation(int i) const;
  void Salutation(int i, Str255& out) const;
  // One salutation for all names of the line ("DEAR JOHN AND MARY:"), or empty;
  // under the extended rules a couple's title pair gives "DEAR MR AND MRS SMITH:".
  Str255 CompoundSalutation() const;

  // Options (numbers as the API gives them).
  std::uint8_t NameType = ntNatural;              // 0
  bool CheckFirms = false;                        // 1
  bool CheckCompoundNames = false;                // 2
  bool CompoundInitials = false;                  // 3
  bool GenderByPrefix = true;                     // 4
  bool CommaReverse = false;                      // 5
  std::uint8_t PrimarySalutation = stPrefixLast;  // 6
  std::uint8_t SecondarySalutation = stFirst;     // 7
  std::uint8_t SalutationError = seFullname;      // 8
  Str255 SalutationPrefix = "DEAR";
  char SalutationSuffix = ':';
  Str255 SalutationText = "FRIEND";

  // Explain mode: while set, every parse writes what it did with each word
  // of its line into *Trace (see LxNameTrace.h). Not owned.
  TLxNameTrace* Trace = nullptr;

  // Order of the parse in progress or last done: 0 natural, 1 reverse.
  std::uint8_t OrderInUse = 0;

 protected:
  void PrepareSource() override;
  // What PrepareSource resets besides the words.
  void ResetParse();
  void DeleteWords(int i, int n) override;
  void CreateLookups() override;
  void ShareLookups(const TLxBaseParser& loaded) override;
  void FreeLookups() override;
  // Loads the lookups, or shares those of loaded when it is given.
  void MakeLookups(const TLxNameParser* loaded);
  void Parse() override;

  virtual void LoadContexts();
  virtual void TakePrefix();
  virtual void TakeFirstName();
  virtual void TakeMiddleName();
  virtual void TakeLastName();
  virtual void TakeSuffix();
  virtual void TakeProfTitle();
  virtual bool IsFirm();
  virtual void ParseNaturalNames();
  virtual void ParseReverseNames();
  virtual std::uint8_t DetectOrder();
  virtual void ParseNaturalName();
  virtual void ClearNames() { ResetNames(); }
  virtual void ResetNames();
  virtual void ShareLastName();
  virtual bool IsVanMac(std::string_view word);
  virtual void TakeCareOf();
  virtual void ParseReverseName();
  virtual void FinishName();

  // A lone word beside a title is a last name whose gender nothing tells.
  static void OnlyWordIsLastName(TLxNameRec& rec);
  static bool IsConjunction(std::string_view word);
  bool IsFamilyWord(std::string_view word) { return Is(kFamily, word); }
  int LeadingGivenNames();
  int FamilyIndex();
  Str255 FirmName();
  Str255 FindTitles();
  Str255 FindSuffix();
  Str255 FindProfTitles();
  Str255 FindCareOf();
  void GenderByPrefixRule();
  void GenderByPrefixRule(TLxNameRec& rec);
  void StoreLastName(std::string_view text);

  // Extended steps (docs/RULES.md, "Names"); each one acts only when Extended().
  // Reads which kinds of byte (name_text::LineByte) the line holds, for the steps to
  // skip what a line gives them nothing to act on.
  void ScanLine();
  // Tabs and slashes between names break words; words of symbols alone go.
  void BreakWords();
  void MarkWords(bool replaced);
  void MarkWordsByText();
  void TakeNicknames();
  // Words first..last, a bracketed part that ends the line: when its words
  // are suffixes or professional titles (RET, USAF), they lose the marks and
  // stay for the end parts; false (nothing changed) otherwise.
  bool TakeBracketedEndParts(int first, int last);
  void PlaceNicknames();
  bool CommaMakesReverse();
  // Whether words first..first+count-1 are one letter each.
  bool SingleLetters(int first, int count) const;
  // Whether the first word after any titles is a given name that is not
  // rather a surname.
  bool FirstWordIsGiven();
  // The last word of the name that starts at word 1: the word before the first
  // conjunction or care-of word from word `from` on, else the last word.
  int NameEnd(int from = 2);
  int TakeEndParts(int end);
  bool TakeTitleAndOneWord(int end);
  bool TakeParticleLastName(int end);
  int TakeLastWords(int end);
  // Whether words i and i+1 are two surnames (Spanish usage) after a middle
  // given name or initial at i-1 (TakeLastWords asks it for i = 2 only).
  bool TwoSurnamesAt(int i);
  void TakeMiddleWords(int end);
  bool TakeLastNameBeforeComma();
  // J.R. SMITH: the first name taken from dotted initials keeps its first
  // letter; the others open the middle name.
  void SplitDottedFirstName(bool dotted);
  Str255 FindSuffixes();
  void SplitCoupleTitles();
  void AddCouplePartner();
  // Words of the title (a phrase or one word) that starts at word i; 0 for none.
  int TitleAt(int i);
  // The title entry of a prefix (for its gender); a title with the place
  // after OF (DUKE OF YORK) is its title. Null for none.
  const TLxNameIndex::Entry* TitleOfPrefix(std::string_view prefix) const;
  // Words of a title written with a hyphen inside (VICE-ADMIRAL) that starts
  // at word i; 0 for none.
  int HyphenatedTitleAt(int i);
  // Words of the longest phrase of context c that starts (ends) at word i; 0 for none.
  int PhraseFrom(int i, std::uint8_t c);
  // The phraseHeads bit of context c (kTitle, kJob or kFirm); 0 for another.
  static constexpr std::uint8_t PhraseKind(std::uint8_t c) {
    return c == kTitle  ? TLxNameIndex::kPhraseTitle
           : c == kJob  ? TLxNameIndex::kPhraseProf
           : c == kFirm ? TLxNameIndex::kPhraseFirm
                        : 0;
  }
  int PhraseTo(int i, std::uint8_t c);
  TLxNameRec& Current() { return names_[name_count_ - 1]; }
  // Explain mode: the trace of the parse just done (LxNameExplain.cpp).
  void FillTrace();
  // Whether text is two words, neither a particle nor the first a join (the
  // trace's test for two surnames).
  bool TwoWordsWithoutParticle(std::string_view text);
  // Starts the next record; false when all five are in use.
  bool NextRecord();

  TLxSource InitialsSource;
  std::unique_ptr<TLxTitleSearch> TitleSearch;
  std::unique_ptr<TLxGenderize> Genderize;
  std::unique_ptr<TLxSuffixSearch> SuffixSearch;
  std::unique_ptr<TLxJobSearch> JobSearch;
  std::unique_ptr<TLxLn2Search> Ln2Search;
  std::unique_ptr<TLxFirmSearch> FirmSearch;
  std::unique_ptr<TLxCareOfSearch> CareOfSearch;
  std::unique_ptr<TLxFamilySearch> FamilySearch;

 private:
  // Bits of the contexts in WordIndex.
  enum Context : std::uint8_t {
    kGiven = 1,
    kTitle = 2,
    kSuffix = 4,
    kFamily = 8,
    kJob = 16,
    kLn2 = 32,
    kCareOf = 64,
    kFirm = 128
  };

  std::array<TLxNameRec, kMaxNames> names_;

  // The kinds of byte (name_text::LineByte) of the line being parsed, for
  // the extended steps; a step may blank bytes out, never add them.
  std::uint8_t line_bytes_ = 0;
  int name_count_ = 1;

  // What the raw line shows about word i beyond its letters (extended rules);
  // DeleteWords keeps the marks in step with the words.
  enum WordMark : std::uint8_t { kCommaAfter = 1, kDottedInitials = 2 };
  std::array<std::uint8_t, TLxSource::kMaxWords + 2> marks_{};
  // The marks of the whole line, for the word list detection rebuilds.
  std::array<std::uint8_t, TLxSource::kMaxWords + 2> line_marks_{};
  bool line_marked_ = false;  // marked_ as MarkWords left it for the line
  bool quote_marks_ = false;  // the line holds a mark that may open a nickname
  // False when no word carries a mark (marks_ all clear): nothing to move.
  bool marked_ = false;
  // Look-up results by word number (entries_[i] for word i, valid when bit
  // i-1 of looked_up_ is set); DeleteWords moves them with the words.
  std::array<const TLxNameIndex::Entry*, TLxSource::kMaxWords + 2> entries_{};
  std::uint64_t looked_up_ = 0;
  // Nicknames taken from the line, each with the number of conjunctions
  // before it: the name it belongs to.
  struct TakenNickname {
    Str30 Text;
    int Name = 0;
  };
  std::array<TakenNickname, kMaxNames> nicknames_{};
  int nickname_count_ = 0;
  // The second title of a pair (MR AND MRS) and the record holding the first.
  Str30 couple_title_;
  int couple_record_ = 0;
  bool couple_ = false;
  // The words of the line as first cleaned, for detection's second pass:
  // valid when this parse cleaned the line (rather than keeping the text).
  TLxSource::Snapshot prepared_;
  bool prepared_saved_ = false;
  // While origins_ is set (detection of a saved line), origin_[i] is the
  // number word i had when the look-ups began, and first_entries_ keeps
  // every look-up under that number, as entries_ and looked_up_ do.
  bool origins_ = false;
  std::array<std::uint8_t, TLxSource::kMaxWords + 2> origin_{};
  std::array<const TLxNameIndex::Entry*, TLxSource::kMaxWords + 2> first_entries_{};
  std::uint64_t first_looked_up_ = 0;
  // Every word test of a parse is one probe here instead of one binary
  // search per context: a line asks about the same words many times.
  // Never null; shared, like the lookups it points into.
  std::shared_ptr<const TLxNameIndex> WordIndex = TLxNameIndex::Empty();

  int Words() const { return Source.WordCount(); }
  std::string_view Word(int i) const { return Source.WordView(i); }
  bool Marked(int i, WordMark m) const { return (marks_[i] & m) != 0; }
  // The index entry of word i, looked up once per parse: a line asks about
  // the same words many times.
  const TLxNameIndex::Entry* At(int i) {
    if (i >= 1 && i <= Words() && ((looked_up_ >> (i - 1)) & 1) != 0) return entries_[i];
    return LookUp(i);
  }
  // At's first look-up of word i.
  const TLxNameIndex::Entry* LookUp(int i);
  bool IsAt(Context c, int i) {
    const TLxNameIndex::Entry* e = At(i);
    return e != nullptr && (e->contexts & c) != 0;
  }
  // The index entry of w; under the extended rules a word with accented
  // letters that is no key is looked up again with the accents folded.
  const TLxNameIndex::Entry* Find(std::string_view w) const;
  bool Is(Context c, std::string_view w) const {
    const TLxNameIndex::Entry* e = Find(w);
    return e != nullptr && (e->contexts & c) != 0;
  }
  bool IsGiven(std::string_view w) { return Is(kGiven, w); }
  bool IsTitle(std::string_view w) { return Is(kTitle, w); }
  bool IsSuffix(std::string_view w) { return Is(kSuffix, w); }
  bool IsJob(std::string_view w) { return Is(kJob, w); }
  bool IsLn2(std::string_view w) { return Is(kLn2, w); }
  bool IsCareOfWord(std::string_view w) { return Is(kCareOf, w); }
  // Extended: dotted initials (J.R.) are neither a suffix nor a particle; a
  // Roman numeral past the listed ones (XIV) is a generation.
  bool IsSuffixAt(int i) {
    return (IsAt(kSuffix, i) || IsGenerationAt(i)) && !Marked(i, kDottedInitials);
  }
  // A Roman numeral (II to CCCXCIX) that the dictionary knows as nothing else.
  bool IsGenerationAt(int i) {
    const std::string_view w = Word(i);
    if (w.size() < 2 || (w[0] != 'I' && w[0] != 'V' && w[0] != 'X' && w[0] != 'L' && w[0] != 'C'))
      return false;
    const TLxNameIndex::Entry* e = At(i);
    return (e == nullptr || (e->contexts & (kGiven | kTitle | kLn2 | kFirm | kJob)) == 0) &&
           IsGenerationNumeral(w);
  }
  bool IsParticleAt(int i) { return IsAt(kLn2, i) && !Marked(i, kDottedInitials); }
  // Words first..first+count-1 joined with one blank.
  Str255 JoinWords(int first, int count) const;
};

}  // namespace lx
