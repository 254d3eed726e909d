// The five parsers of one lexorin.Parser (the front-end layer's parser set)
// and what each kind of parse writes into a ResultBuffer: the fields and flags
// lx writes in its JSON lines, in the same order and form, from the same
// columns and flags lx writes.
//
// A Parsers object is only read by its parse calls once made. It is not safe
// to parse on two threads at once: the caller serialises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Kinds.h"
#include "ParserSet.h"
#include "ResultBuffer.h"

namespace lexorin {

using Kind = lxfront::Kind;
using lxfront::kKindCount;

class Parsers {
 public:
  // Throws lx::LxError for a missing or invalid dictionary.
  Parsers(const std::string& dictionary, const lxfront::Settings& settings);

  // Parses one line of engine text and appends its result to out: the text
  // flags given, the flags of what the parse left out, then the fields, then
  // with explain (names only) the trace.
  void Parse(Kind kind, std::string_view text, std::uint8_t flags, ResultBuffer& out,
             bool explain = false);
  // A UTF-8 line as the engine text the kind's parser reads; the text flags.
  std::uint8_t ToEngine(Kind kind, std::string_view utf8, std::string& out) const {
    return set_.ToEngine(kind, utf8, out);
  }
  // Only the engine's parse, for measuring what the Python layer adds.
  void ParseOnly(Kind kind, std::string_view text) { set_.ParseOnly(kind, text); }

 private:
  void WriteRecordFlags(Kind kind, ResultBuffer& out);
  void WriteName(const std::vector<std::string_view>& values, ResultBuffer& out);
  void WriteTrace(ResultBuffer& out);

  lxfront::ParserSet set_;
  std::vector<std::string_view> fields_;
  std::string flag_;
  lx::TLxNameTrace trace_;  // attached to the name parser for an explained parse only
};

}  // namespace lexorin
