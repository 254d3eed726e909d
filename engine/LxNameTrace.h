// TLxNameTrace: what a name parse did with each word of its line, for people
// who curate dictionaries (lx --explain). For every word of the cleaned line
// (upper case, periods dropped) it holds the dictionary contexts whose
// look-up matched it and the key that matched (which differs from the word
// when accents or an apostrophe were folded away), the field and record the
// parse placed it in, and the stage or rule that placed it.
//
// Callers may rely on:
// - A parser fills a trace only while one is attached (TLxNameParser::Trace);
//   without one a parse pays one pointer test and nothing else.
// - The trace has fixed capacity (the tokenizer's 64 words): filling it
//   allocates nothing. It is rewritten by every parse and is valid until the
//   next one.
// - Rule names are the rows of docs/RULES.md for the extended steps and the
//   strict stage names otherwise; fields are the result names lx writes.
#pragma once

#include <array>
#include <cstdint>

#include "LxSource.h"
#include "LxTypes.h"

namespace lx {

struct TLxNameTraceWord {
  Str41 Word;
  // The dictionary contexts (701, 1001 ...) that hold the word, in context
  // order; a family word is counted under 1101.
  std::array<std::int16_t, 8> Contexts{};
  int ContextCount = 0;
  // The key that matched; empty when no context holds the word.
  Str41 Key;
  // A phrase key the word was read in (SPEAKER OF THE HOUSE); else empty.
  ShortString<60> Phrase;
  // The result field ("prefix", "first" ...; "" when the word was placed
  // nowhere) and the record (1-based; 0 with no field).
  const char* Field = "";
  int Record = 0;
  const char* Rule = "";
};

class TLxNameTrace {
 public:
  int Count() const { return count_; }
  const TLxNameTraceWord& Word(int i) const { return words_[static_cast<std::size_t>(i)]; }

 private:
  friend class TLxNameParser;
  std::array<TLxNameTraceWord, TLxSource::kMaxWords> words_{};
  int count_ = 0;
};

}  // namespace lx
