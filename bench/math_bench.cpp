// The math functions of mathlib/ on the arguments the game gives them: a
// turn of angles in radians for sin and cos, huge angles (the reduction by
// 2/pi's bits), [-1, 1] for asin, ratios for atan.
#include <benchmark/benchmark.h>

#include <vector>

#include "mathlib/trig.h"

namespace {

std::vector<double> Spread(double from, double to, int n) {
  std::vector<double> xs(n);
  for (int i = 0; i < n; i++) xs[i] = from + (to - from) * i / (n - 1);
  return xs;
}

template <typename F>
void Run(benchmark::State& state, const std::vector<double>& xs, F f) {
  for (auto _ : state) {
    double sum = 0;
    for (double x : xs) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

const std::vector<double> kTurn = Spread(-6.3, 6.3, 4096);
const std::vector<double> kHuge = Spread(1e6, 1e22, 4096);
const std::vector<double> kUnit = Spread(-1, 1, 4096);
const std::vector<double> kRatios = Spread(-40, 40, 4096);

void Sin(benchmark::State& s) { Run(s, kTurn, [](double x) { return qrt::sin(x); }); }
void Cos(benchmark::State& s) { Run(s, kTurn, [](double x) { return qrt::cos(x); }); }
void SinHuge(benchmark::State& s) { Run(s, kHuge, [](double x) { return qrt::sin(x); }); }
void Asin(benchmark::State& s) { Run(s, kUnit, [](double x) { return qrt::asin(x); }); }
void Atan(benchmark::State& s) {
  Run(s, kRatios, [](double x) { return static_cast<double>(qrt::atan(static_cast<float>(x))); });
}

BENCHMARK(Sin);
BENCHMARK(Cos);
BENCHMARK(SinHuge);
BENCHMARK(Asin);
BENCHMARK(Atan);

}  // namespace

BENCHMARK_MAIN();
