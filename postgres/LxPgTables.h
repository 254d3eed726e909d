// The extension's SQL arguments and result columns per parser kind, made from
// the front-end layer's tables, and the parser sets that apply them: the one
// place that reaches the layer, so that the rest of the extension works from
// these tables alone.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "LxPgParsers.h"

namespace lxpg {

// A value outside an option's allowed values.
class OptionError : public std::runtime_error {
 public:
  OptionError(const std::string& message, std::string allowedValues)
      : std::runtime_error(message), allowed(std::move(allowedValues)) {}
  std::string allowed;
};

const std::vector<LxPgColumn>& Columns(LxPgKind kind);
const std::vector<LxPgOption>& Options(LxPgKind kind);

// The parsers over one dictionary, each kind's made (and its look-ups
// loaded) on the first parse of that kind, and one more set of that kind,
// sharing those look-ups, for each other choice of options. A failed load
// leaves that kind unmade, so the next parse tries again. The first load
// verifies the file: a damaged one is refused (lx::LxError with the record
// and the reason) unless allowDamaged.
class ParserSet {
 public:
  explicit ParserSet(std::string path, bool allowDamaged = false);
  ~ParserSet();

  bool Loaded(LxPgKind kind) const;
  // The next warning of the loads so far (a damaged dictionary taken as it is,
  // contexts a parser reads that the dictionary lacks), valid until the next
  // call; null when none is left.
  const char* NextWarning();
  // Throws OptionError for a refused option, lx::LxError (and others) when
  // the dictionary cannot be loaded.
  void Parse(LxPgKind kind, bool strict, const LxPgOptionValue* options, std::string_view utf8,
             LxPgResult& result);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lxpg
