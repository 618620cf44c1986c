// NumberToText and TextToNumber on the kinds of value the game and its users give them.
#include <benchmark/benchmark.h>

#include <string>

#include "micro_benchmarks.h"
#include "runtime/number_to_text.h"
#include "runtime/text_to_number.h"

namespace tq::bench {
namespace {

struct NumberCase {
  const char* name;
  double value;
};

// Zero and the integers take the short paths; a third fills all fifteen digits;
// the large number goes to the exponent form.
const NumberCase kNumbers[] = {
    {"zero", 0.0},        {"digit_3", 3.0},        {"level_12", 12.0},
    {"score_130", 130.0}, {"half", 0.5},           {"one_third", 1.0 / 3.0},
    {"large_1e20", 1e20}, {"negative_-26", -26.0},
};

struct TextCase {
  const char* name;
  const char* text;
};

// A key's digit, a decimal, a hex literal and a long run of digits with a tail.
const TextCase kTexts[] = {
    {"digit_key", "3"},
    {"decimal_12.5", "12.5"},
    {"hex_&HFF", "&HFF"},
    {"long_64", "31415926535897932384626433.83279502884197169399375105820974 rest"},
};

}  // namespace

void RegisterNumberTextBenchmarks() {
  for (const NumberCase& c : kNumbers) {
    const double value = c.value;
    benchmark::RegisterBenchmark((std::string("NumberToText/") + c.name).c_str(),
                                 [value](benchmark::State& state) {
                                   double x = value;
                                   for (auto _ : state) {
                                     benchmark::DoNotOptimize(x);
                                     Text t = NumberToText(x);
                                     benchmark::DoNotOptimize(t.data());
                                   }
                                 });
  }
  for (const TextCase& c : kTexts) {
    const Text text = c.text;
    benchmark::RegisterBenchmark((std::string("TextToNumber/") + c.name).c_str(),
                                 [text](benchmark::State& state) {
                                   for (auto _ : state) {
                                     benchmark::DoNotOptimize(text.data());
                                     double x = TextToNumber(text);
                                     benchmark::DoNotOptimize(x);
                                   }
                                 });
  }
}

}  // namespace tq::bench
