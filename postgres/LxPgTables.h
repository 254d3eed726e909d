// The extension's options and result columns per parser kind, and the parser
// set that applies them: the one place that knows the engine's parsers, so
// that the rest of the extension works from the tables alone.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "LxPgParsers.h"

namespace lx {
class TLxNameParser;
class TLxAddressParser;
class TLxCityStParser;
class TLxCanadianCityParser;
class TLxCaser;
}  // namespace lx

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

// The five parsers over one dictionary, each made (and its look-ups loaded)
// on the first parse of its kind. A failed load leaves that kind unmade, so
// the next parse tries again.
class ParserSet {
 public:
  explicit ParserSet(std::string path);
  ~ParserSet();

  bool Loaded(LxPgKind kind) const;
  // Throws OptionError for a refused option, lx::LxError (and others) when
  // the dictionary cannot be loaded.
  void Parse(LxPgKind kind, bool strict, const LxPgOptionValue* options, std::string_view utf8,
             LxPgResult& result);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lxpg
