// Case conversions per second over the default dictionary, with and without
// state capitals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LxCase.h"

namespace {

// Names, firms and address lines as they come in capitals, touching every
// rule: exceptions, last names, possessives, Mc names, ordinals, states.
const std::vector<std::string> kLines = {
    "JOHN MCDONALD 21ST ST, ALBANY NY",
    "MARY O'NEIL-SMITH",
    "THE ROLLING STONES OF LONDON",
    "DR JAMES MACDONALD III, PHD",
    "123 N MAIN ST APT 4B",
    "JOHN'S PIZZA & SUBS LLC",
    "MARY ANN DELUCA C/O THE SMITH FAMILY TRUST",
    "4TH FLOOR, 100TH AVE NW, SEATTLE WA 98101",
    "ROBERT O'BRIEN JR",
    "PO BOX 1234, SPRINGFIELD IL 62701",
};

// Accented letters (Windows-1252), hyphenated and Mac names, surname joins,
// particles and initials, which the extended rules case apart.
const std::vector<std::string> kExtendedLines = {
    "JOS\xC9 MU\xD1OZ",
    "GEIR IVARS\xD8Y",
    "H\xC5KON WIUM LIE",
    "DE SILVA-MACDONALD",
    "ANNE SMITH-MCNABB",
    "DE SILVA-MACNAY",
    "JUAN Q. XAVIER VELASQUEZ Y GARCIA III",
    "JOAO DA SILVA DO AMARAL DE SOUZA",
    "JJ Allaire",
};

void Convert(benchmark::State& state, std::uint8_t mode, lx::TLxRules rules = lx::TLxRules::Strict,
             const std::vector<std::string>& lines = kLines) {
  lx::TLxCaser caser(LX_DEFAULT_DICTIONARY);
  caser.Rules = rules;
  for (const std::string& line : lines) caser.SetInput(line);
  const std::uint64_t before = lxbench::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(caser.ConvertCase(lines[i], mode));
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  lxbench::ReportAllocations(state, before, "allocs_per_parse");
}

void BM_ConvertCase(benchmark::State& state) {
  Convert(state, 0);
}
void BM_ConvertCaseWithStates(benchmark::State& state) {
  Convert(state, 1);
}
void BM_ConvertCaseExtended(benchmark::State& state) {
  Convert(state, 0, lx::TLxRules::Extended);
}
void BM_ConvertCaseExtendedForms(benchmark::State& state) {
  Convert(state, 0, lx::TLxRules::Extended, kExtendedLines);
}
BENCHMARK(BM_ConvertCase);
BENCHMARK(BM_ConvertCaseWithStates);
BENCHMARK(BM_ConvertCaseExtended);
BENCHMARK(BM_ConvertCaseExtendedForms);

}  // namespace
