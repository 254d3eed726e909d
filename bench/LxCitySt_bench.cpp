// City lines per second through the US and Canadian parsers over the default
// dictionary, under the strict and the extended rules, counting heap
// allocations in the timed loop (allocs_per_parse).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LxCanadianCity.h"
#include "LxCitySt.h"

namespace {

// The forms a city line takes: ZIP+4 in one or two words, split letters, a
// state name, an unknown abbreviation, no ZIP, a long city.
const std::vector<std::string> kUsLines = {
    "ALBANY, NY 12207-1234",
    "Beverly Hills California 90210",
    "SAN FRANCISCO CA 94105",
    "SALT LAKE CITY UT 841011234",
    "ANYTOWN N Y 12345",
    "Houston, TX 77002 1234",
    "NEW YORK NY",
    "SPRINGFIELD XX 62701",
    "Washington DC 20500",
    "LLANFAIRPWLLGWYNGYLLGOGERYCH PA 19103",
    "Anchorage Alaska 99501",
    "PORTLAND OR 97201-5000",
};

const std::vector<std::string> kCanadianLines = {
    "OTTAWA ON K1A 0B1",       "Toronto, ON M5V3L9", "REGINA SK S4P 3Y2",
    "MONTREAL QUEBEC H2X 1Y4", "VANCOUVER BC",       "WHITEHORSE YT Y1A 1A1",
};

template <class Parser>
void ParseLines(benchmark::State& state, const std::vector<std::string>& lines,
                lx::TLxRules rules = lx::TLxRules::Strict) {
  Parser parser(LX_DEFAULT_DICTIONARY);
  parser.Rules = rules;
  for (const std::string& line : lines) parser.SetInput(line);
  const std::uint64_t before = lxbench::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    parser.SetInput(lines[i]);
    benchmark::DoNotOptimize(parser.City);
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  lxbench::ReportAllocations(state, before, "allocs_per_parse");
}

// Lines the extended rules read differently: periods, commas, state names
// of two words, a trailing USA, a state written first.
const std::vector<std::string> kUsExtendedLines = {
    "St. Louis, MO 63101",   "Albany, New York 12205",   "New York, N.Y. 10006",
    "SEATTLE WA 98102, USA", "ca long beach 90807-9191", "Washington D.C. 20500",
};

const std::vector<std::string> kCanadianExtendedLines = {
    "Toronto Ontario M5V 3L9",
    "Regina SK",
    "MyTown, Prince Edward Island A1B 2C3",
    "Montr\xE9"
    "al, Qu\xE9"
    "bec h3z-2y7",
};

void BM_UsCityLine(benchmark::State& state) {
  ParseLines<lx::TLxCityStParser>(state, kUsLines);
}
void BM_UsCityLineExtended(benchmark::State& state) {
  ParseLines<lx::TLxCityStParser>(state, kUsLines, lx::TLxRules::Extended);
}
void BM_UsCityLineExtendedForms(benchmark::State& state) {
  ParseLines<lx::TLxCityStParser>(state, kUsExtendedLines, lx::TLxRules::Extended);
}
void BM_CanadianCityLine(benchmark::State& state) {
  ParseLines<lx::TLxCanadianCityParser>(state, kCanadianLines);
}
void BM_CanadianCityLineExtended(benchmark::State& state) {
  ParseLines<lx::TLxCanadianCityParser>(state, kCanadianLines, lx::TLxRules::Extended);
}
void BM_CanadianCityLineExtendedForms(benchmark::State& state) {
  ParseLines<lx::TLxCanadianCityParser>(state, kCanadianExtendedLines, lx::TLxRules::Extended);
}
BENCHMARK(BM_UsCityLine);
BENCHMARK(BM_UsCityLineExtended);
BENCHMARK(BM_UsCityLineExtendedForms);
BENCHMARK(BM_CanadianCityLine);
BENCHMARK(BM_CanadianCityLineExtended);
BENCHMARK(BM_CanadianCityLineExtendedForms);

}  // namespace
