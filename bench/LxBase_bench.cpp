// Building a parser from the default dictionary: every front end pays it once
// per parser (lx once per worker thread), so it bounds how short a run can be.
// The address parser's is in LxAddr_bench.cpp.
#include <benchmark/benchmark.h>

#include <string>

#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"

namespace {

template <typename Parser>
void BM_Construction(benchmark::State& state) {
  const std::string path = LX_DEFAULT_DICTIONARY;
  for (auto _ : state) {
    Parser parser(path);
    benchmark::DoNotOptimize(&parser);
  }
}
BENCHMARK(BM_Construction<lx::TLxNameParser>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Construction<lx::TLxCaser>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Construction<lx::TLxCityStParser>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Construction<lx::TLxCanadianCityParser>)->Unit(benchmark::kMillisecond);

}  // namespace
