// One fuzz target per parser (LX_FUZZ_PARSER picks it). The first input bytes
// choose the rule set and the parser's options; the rest is the line. Every
// result the parser offers is read back, so that building it runs too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"

namespace {

using lxfuzz::Options;

lx::TLxRules RulesOf(std::uint8_t b) {
  return (b & 1) ? lx::TLxRules::Extended : lx::TLxRules::Strict;
}

#if LX_FUZZ_PARSER == 1
void Run(Options& o) {
  static lx::TLxNameParser p(lxfuzz::DefaultDictionary());
  const std::uint8_t a = o.Byte(), b = o.Byte();
  p.Rules = RulesOf(a);
  p.NameType = (a >> 1) % 3;
  p.CheckFirms = a & 8;
  p.CheckCompoundNames = a & 16;
  p.CompoundInitials = a & 32;
  p.GenderByPrefix = a & 64;
  p.CommaReverse = a & 128;
  p.PrimarySalutation = b % 4;
  p.SecondarySalutation = (b >> 2) % 4;
  p.SalutationError = (b >> 4) & 1;
  p.SetInput(o.Rest());
  std::size_t sink = 0;
  for (int i = 0; i <= p.NameCount() + 1; ++i) {
    sink += p.FullName(i).size() + p.Salutation(i).size() + p.LastName(i).size();
    sink += static_cast<std::size_t>(p.Gender(i) + p.GenderLevel(i) + p.NameResult(i));
  }
  sink += p.CompoundSalutation().size();
  if (sink == 1) p.SetInput("");
}
#elif LX_FUZZ_PARSER == 2
void Run(Options& o) {
  static lx::TLxAddressParser p(lxfuzz::DefaultDictionary());
  const std::uint8_t a = o.Byte(), b = o.Byte();
  p.Rules = RulesOf(a);
  const unsigned bits = static_cast<unsigned>(a >> 1) | (static_cast<unsigned>(b) << 7);
  for (unsigned code = 0; code < 10; ++code)
    if (std::uint8_t* option = p.OptionByCode(code)) *option = (bits >> code) & 1;
  p.SetInput(o.Rest());
  std::size_t sink = p.MatchCode().size() + p.WalkKey(b >> 4).size() + p.StreetName.size();
  if (sink == 1) p.SetInput("");
}
#elif LX_FUZZ_PARSER == 3
void Run(Options& o) {
  static lx::TLxCityStParser p(lxfuzz::DefaultDictionary());
  p.Rules = RulesOf(o.Byte());
  p.SetInput(o.Rest());
  if (p.GetScf().size() + p.City.size() + p.StateName.size() == 1) p.SetInput("");
}
#elif LX_FUZZ_PARSER == 4
void Run(Options& o) {
  static lx::TLxCanadianCityParser p(lxfuzz::DefaultDictionary());
  p.Rules = RulesOf(o.Byte());
  p.SetInput(o.Rest());
  if (p.City.size() + p.ProvName.size() + p.PostalCode.size() == 1) p.SetInput("");
}
#elif LX_FUZZ_PARSER == 5
void Run(Options& o) {
  static lx::TLxCaser p(lxfuzz::DefaultDictionary());
  const std::uint8_t a = o.Byte();
  p.Rules = RulesOf(a);
  p.LastNameOption = (a >> 1) & 1;
  const lx::Str255 out = p.ConvertCase(o.Rest(), (a >> 2) & 1);
  if (out.size() > 255) __builtin_trap();
  // The tokenizer ends words at a NUL byte; a word handed over directly may
  // hold any bytes.
  lx::Str255 word(o.Rest().substr(0, 255));
  p.FixWord(word);
}
#else
#error "LX_FUZZ_PARSER must name a parser"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Options options(data, size);
  Run(options);  // no exception may escape a parse
  return 0;
}
