// TLxCaser: text written in capitals turned into mixed case.
//
// Each word is proper-cased (capital first letter and capitals after any
// non-letter), then corrected word by word: the exception list (context 401)
// and, while LastNameOption is non-zero, the last-name list (201) give a
// word's whole written form; fixed rules lower a possessive "'S", raise the
// letter after "Mc" and lower an ordinal ending ("21St" -> "21st"); a leading
// "the" is written "The". Mode 1 of ConvertCase also writes the state
// abbreviations of context 1401 in capitals. Context 301 is loaded with the
// others; no rule reads it yet.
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
// hyphenated word without an entry of its own are corrected one by one.
//
// A new dictionary path follows the reload contract of TLxBaseParser: the
// lookups are built aside, and a path that fails to load leaves the old ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "LxBase.h"
#include "LxConst.h"
#include "LxLists.h"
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

class TLxCaser : public TLxBaseParser {
 public:
  explicit TLxCaser(const std::string& path);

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

 protected:
  void CreateLookups() override;
  void FreeLookups() override;
  void Parse() override;

  std::unique_ptr<TLxCaseExc> Exceptions;
  std::unique_ptr<TLxCaseLn> LastNames;
  std::unique_ptr<TLxCaseStates> States;
  std::unique_ptr<TLxCaseMacs> MacNames;
  std::unique_ptr<TLxCaseParticles> Particles;

 private:
  bool FixPart(Str255& word);
  bool FixHyphenated(Str255& word);
  // Whether word i can become word without cutting the line at its end.
  bool Fits(int i, std::string_view word) const;
  // Extended rules: in a line its writer already cased (small and capital
  // letters both), the words whose case shows intent keep it: a particle in
  // small letters before another word (Guido van Rossum) and a name with a
  // capital inside (MacMurdo). Marks them in kept_ by word number.
  void KeepWritersCase(std::string_view text);

  // The word being fixed; a member, so that no word pays for clearing a
  // fresh 255-character buffer.
  Str255 word_;
  Str255 part_;
  std::uint64_t kept_ = 0;  // bit i-1: word i is written as its writer wrote it
};

// Extended rules: ProperCase with the accented letters of the code page as
// letters, into out (at most 255 characters).
void ProperCaseLatin(std::string_view text, std::string& out);

}  // namespace lx
