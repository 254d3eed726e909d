// TLxBaseParser: the common frame of the five parsers.
//
// A parser owns one tokenizer, remembers the dictionary path and the current
// input, upper-cases the input (a to z only), hands it to the tokenizer and
// runs its own stages. Construction creates the tokenizer, lets the parser
// configure it and then creates and loads the parser's lookups from the
// dictionary. Results stay in the parser until the next SetInput.
//
// C++ does not dispatch virtual calls from a base constructor, so a concrete
// parser's constructor calls Construct(path) first; that runs ConfigureSource
// and SetDictionaryPath, which calls CreateLookups.
//
// Changing the dictionary (the reload contract, the same for every parser):
// CreateLookups builds the new lookups aside and swaps them in only when all
// of them have loaded. When loading fails the error propagates and the parser
// keeps its old path and its old lookups, untouched and working; setting the
// failed path again (after the file was fixed) loads it again. Setting the
// path it already has does nothing.
//
// Sharing lookups: a parser may be made from another one of its class that
// has loaded the same path (the constructors taking `loaded`). It then reads
// that parser's lookups instead of loading its own: one copy of the
// dictionary in memory, and no load, for the several parsers of one run.
// Loaded lookups are only read while parsing, so the parsers may parse on
// different threads at once. Each keeps its own settings and results; a
// parser given a different path afterwards loads lookups of its own, and the
// shared ones live while any parser holds them.
//
// Errors from the tokenizer and from loading the dictionary propagate. One
// parser serves one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "LxSource.h"
#include "LxTypes.h"

namespace lx {

// The rule set a parser applies. Strict is the behaviour that the
// library's callers rely on, and the default. Extended layers the documented
// rules of docs/RULES.md on the same stages to parse real mailing lists better;
// each extended rule is a small step that asks Extended() before it acts.
enum class TLxRules : std::uint8_t { Strict, Extended };

class TLxBaseParser {
 public:
  virtual ~TLxBaseParser() = default;
  TLxBaseParser(const TLxBaseParser&) = delete;
  TLxBaseParser& operator=(const TLxBaseParser&) = delete;

  // A different path creates the lookups anew and then stores it; see the
  // reload contract above.
  virtual void SetDictionaryPath(const std::string& path);
  // Input := text upper-cased (a to z only; under the extended rules the
  // accented letters of the code page too); then Parse.
  virtual void SetInput(std::string_view text);

  int WordCount() const { return Source.WordCount(); }
  // The empty text when there are no words.
  Str255 FirstWord() const;
  Str255 LastWord() const;

  // Read at the next parse.
  TLxRules Rules = TLxRules::Strict;
  bool Extended() const { return Rules == TLxRules::Extended; }

  const TLxSource& GetSource() const { return Source; }
  std::string_view GetCleanInput() const { return CleanInput; }
  const std::string& GetDictionaryPath() const { return DictionaryPath; }
  const std::string& GetInput() const { return Input; }

 protected:
  TLxBaseParser() = default;
  // The base construction steps after the tokenizer exists: the lookups of
  // path are loaded, or shared with loaded when it has loaded that path.
  void Construct(const std::string& path, const TLxBaseParser* loaded = nullptr);

  virtual void PrepareSource();
  virtual void DeleteWords(int i, int n) { Source.DeleteWords(i, n); }
  // Loads the lookups of DictionaryPath; either all of them are replaced or,
  // on an error, none.
  virtual void CreateLookups() = 0;
  // Takes the lookups of loaded, a parser of the same class whose path is
  // DictionaryPath, in place of CreateLookups; by default loads them.
  virtual void ShareLookups(const TLxBaseParser& /*loaded*/) { CreateLookups(); }
  virtual void FreeLookups() = 0;
  virtual void ConfigureSource() { Source.SetRemovable(CharSet()); }
  virtual void Parse() { PrepareSource(); }

  TLxSource Source;
  Str255 CleanInput;
  std::string DictionaryPath;
  std::string Input;
};

// Upper-cases ASCII a to z into out, reusing out's storage.
void UpperCaseInto(std::string_view text, std::string& out);

}  // namespace lx
