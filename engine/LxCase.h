// TLxCaser: text written in capitals turned into mixed case.
//
// Each word is proper-cased (capital first letter and capitals after any
// non-letter), then corrected word by word: the exception list (context 401)
// and, while LastNameOption is non-zero, the last-name list (201) give a
// word's whole written form; fixed rules lower a possessive "'S", raise the
// letter after "Mc" and lower an ordinal ending ("21St" -> "21st"); a leading
// "the" is written "The". Mode 1 of ConvertCase also writes the state
// abbreviations of context 1401 in capitals. Context 301 is loaded with the
// others; only the extended rules read it.
//
// Words are split on blanks only: punctuation stays inside a word, a tab joins
// two words into one. A trailing "," "." or ":" is set aside for the two
// lists and put back, but a state abbreviation must stand without it.
//
// Dictionary targets are taken as they are, with two safeguards: a target of
// several words replaces the word by all of them and the pass goes on with
// the next word of the line, and a target that trims to nothing is ignored.
// A replacement that would pass the tokenizer's 255 characters or 64 words is
// not made, so that no word behind it is cut off: the word keeps its
// proper-cased form. No input makes a conversion fail.
//
// Under the extended rules the accented letters of the code page are letters
// for proper-casing, the two lists are looked up with accents folded (the
// word keeps its accents and takes the entry's case), and the parts of a
// hyphenated word without an entry of its own are corrected one by one. A
// Mac name takes its form from context 301 first; one that no list knows is
// split (MacMurdo) when the letters after MAC tell a patronymic. Some words
// are decided by their neighbours before the pass, which one scan of the
// line prepares (the words and what their bytes are): in a line written in
// one case the Y, E or I joining a double surname, the particles after a
// given name or a name (de, bin, ben, al-, ap, ten, zu, dit ...) are written
// small, and post-nominal letters at the end and run-together initials that
// are given names in capitals; in a line its writer cased, what shows intent
// (small particles, inner capitals, run-together initials, capital
// post-nominal letters) is kept. For these the given names (701), the
// post-nominal letters (801) and the words of titles, suffixes and addresses
// are loaded too, read-only, whatever the rules: Rules may change after the
// lookups load.
//
// A new dictionary path follows the reload contract of TLxBaseParser: the
// lookups are built aside, and a path that fails to load leaves the old ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "LxBase.h"
#include "LxConst.h"
#include "LxLists.h"
#include "LxNmFind.h"
#include "LxTypes.h"

namespace lx {

class TLxCaseLn : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCaseLastName; }
};

class TLxCaseMacs : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCaseMac; }
};

class TLxCaseExc : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCaseExceptions; }
};

class TLxCaseStates : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxStateAbbrev; }
};

// The last-name particles (VAN, DE, DER ...), which the extended rules read to
// keep a particle its writer put in lower case.
class TLxCaseParticles : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCompoundLast; }
};

// The words of one more context, which the extended rules only ask whether
// the dictionary knows a word (a title, a street suffix, a unit word ...).
class TLxCaseWords : public TLxSimpleSearch {
 public:
  TLxCaseWords(const std::string& path, std::int32_t context)
      : TLxSimpleSearch(path), context_(context) {}
  std::int32_t ContextId() const override { return context_; }

 private:
  std::int32_t context_;
};

class TLxCaser : public TLxBaseParser {
 public:
  // Shares loaded's lookups when it has loaded path (see TLxBaseParser).
  explicit TLxCaser(const std::string& path, const TLxCaser* loaded = nullptr);

  // Input := the text trimmed and proper-cased (not upper-cased); then Parse.
  void SetInput(std::string_view text) override;
  // The converted text; mode 1 also writes state abbreviations in capitals.
  Str255 ConvertCase(std::string_view text, std::uint8_t mode);
  // Corrects one word in place; true when a list or a rule applied to it.
  bool FixWord(Str255& word);
  void UpperStates();

  TLxCaseExc* GetExceptions() { return Exceptions.get(); }
  TLxCaseLn* GetLastNames() { return LastNames.get(); }
  TLxCaseStates* GetStates() { return States.get(); }
  TLxCaseMacs* GetMacNames() { return MacNames.get(); }

  std::uint8_t LastNameOption = 1;

  // What the bytes of a word are, or-ed over the word (extended rules).
  enum ByteFlag : std::uint16_t {
    kLetter = 1,
    kSmallLetter = 2,
    kCapitalLetter = 256,
    kNotSmallLetter = 4,  // any byte that is no small letter
    kVowel = 8,           // A E I O U Y in either case
    kNotRoman = 16,       // no letter of a Roman numeral (I V X L C)
    kNotAsciiCapital = 32,
    kHyphen = 64,
    kHighByte = 128,
    kApostrophe = 512,
    kAnyByte = 0xFFFF,
  };

 protected:
  void CreateLookups() override;
  void ShareLookups(const TLxBaseParser& loaded) override;
  void FreeLookups() override;
  void Parse() override;

  std::unique_ptr<TLxCaseExc> Exceptions;
  std::unique_ptr<TLxCaseLn> LastNames;
  std::unique_ptr<TLxCaseStates> States;
  std::unique_ptr<TLxCaseMacs> MacNames;
  std::unique_ptr<TLxCaseParticles> Particles;
  // Read by the extended rules only.
  std::unique_ptr<TLxGenderize> GivenNames;
  std::unique_ptr<TLxCaseWords> ProfTitles;  // post-nominal letters (context 801)
  static constexpr std::array<std::int32_t, 7> kKnownWordContexts = {
      ctxPrefix, ctxSuffix, ctxUnit, ctxPoBox, ctxRoutes, ctxStreetSuffix, ctxDirectionals};
  std::array<std::unique_ptr<TLxCaseWords>, kKnownWordContexts.size()> KnownWords;

 private:
  // Loads the lookups, or shares those of loaded when it is given.
  void MakeLookups(const TLxCaser* loaded);
  // FixWord for a word of the line SetInput read.
  bool FixLineWord(Str255& word);
  bool FixPart(Str255& word);
  bool FixHyphenated(Str255& word);
  // Whether word i can become word without cutting the line at its end.
  bool Fits(int i, std::string_view word) const;
  // Extended rules: a MAC name no list knows, split when its fourth letter
  // tells a patronymic (MACMURDO -> MacMurdo).
  bool SplitMac(Str255& word) const;
  // Extended rules: the ending of an ordinal behind a bracket, small.
  static bool LowerBracketedOrdinal(Str255& word);

  // Extended rules that read a word's neighbours, run on the trimmed text
  // before the pass. A word they decide is written into Input and marked in
  // kept_, so the pass leaves it alone.
  void DecideByNeighbours(std::string_view text);
  // Input := text proper-cased as ProperCaseLatin does; words_ and
  // lineFlags_ := its words and what they are made of. Returns the text
  // trimmed and cut as Input is.
  std::string_view ScanLine(std::string_view text);
  // In a line its writer already cased (small and capital letters both), the
  // words whose case shows intent keep it: a particle in small letters before
  // another word (Guido van Rossum), a name with a capital inside (MacMurdo),
  // run-together initials (JJ Allaire).
  void KeepWritersCase(std::string_view text);
  // In a line written in one case: the Y or E that joins a double surname
  // (Velasquez y Garcia) and the particles after a given name (Miguel de
  // Icaza, Joao da Silva do Amaral) in small letters.
  void LowerJoinsAndParticles(std::string_view text);
  // A Roman numeral after another word keeps its capitals (Louis XIV).
  void KeepGenerations(std::string_view text);
  // Post-nominal letters at the end of a line in one case, in capitals.
  void KeepPostNominals(std::string_view text);
  // Whether w is post-nominal letters, and how they are written: as a list
  // writes them, in form, or in capitals; kNo also for those that are names.
  enum class PostNominal { kNo, kListed, kForm, kCapitals };
  PostNominal IsPostNominal(std::string_view w, std::string_view& form);
  // AL- and EL- joined to a name after another word, small (al-Hussein).
  void LowerArticlePrefixes(std::string_view text, bool writerCased);
  void Keep(int i, std::string_view form);
  bool IsGivenName(std::string_view w);
  // Whether word i of text follows a given name, maybe with initials between,
  // or initials that open the line.
  bool GivenNameBefore(std::string_view text, int i);
  // Whether a list of the converter gives w a written form.
  bool HasListedForm(std::string_view w);
  // Whether w is a title, a suffix, a state or a word of addresses.
  bool IsKnownWord(std::string_view w);
  // A particle the exception list already writes in small letters (da, von).
  bool IsSmallParticle(std::string_view w);

  // The word being fixed; a member, so that no word pays for clearing a
  // fresh 255-character buffer.
  Str255 word_;
  Str255 part_;
  std::uint64_t kept_ = 0;  // bit i: word i+1 is written as decided before the pass
  // The words of the text DecideByNeighbours reads: where each starts, its size.
  struct Span {
    std::uint8_t start = 0;
    std::uint8_t size = 0;
    std::uint8_t capitals = 0;  // capital letters, counted up to two
    std::uint16_t flags = 0;    // ByteFlag of every byte
    std::uint16_t bare = 0;     // ByteFlag without a trailing , . or :
  };
  std::array<Span, TLxSource::kMaxWords> words_{};
  int wordCount_ = 0;
  std::uint16_t lineFlags_ = kAnyByte;  // ByteFlag of the whole line
};

// Extended rules: ProperCase with the accented letters of the code page as
// letters, into out (at most 255 characters).
void ProperCaseLatin(std::string_view text, std::string& out);

}  // namespace lx
