// Samples to figures: median and 99th percentile, printed as one "figure" line each.
//
// A line reads `figure NAME MEDIAN P99 COUNT UNIT MAX` (the largest sample is
// kept for reading the tails), and before it `samples NAME UNIT S1 S2 ...`
// holds every sample, so that scripts/bench.sh can pool the samples of several
// runs, alternated with a minimal program's, into one figure. Percentiles are
// nearest-rank, so with fewer than 100 samples the 99th percentile is the
// largest sample.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tq::bench {

// The nearest-rank q-quantile (0 < q <= 1) of samples, which it sorts.
inline double Quantile(std::vector<double>& samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

inline void PrintSamples(const std::string& name, const std::vector<double>& samples, const char* unit) {
  std::printf("samples %s %s", name.c_str(), unit);
  for (double s : samples) std::printf(" %.3f", s);
  std::printf("\n");
}

inline void PrintFigure(const std::string& name, std::vector<double> samples, const char* unit) {
  PrintSamples(name, samples, unit);
  if (samples.empty()) {
    std::printf("figure %s - - 0 %s -\n", name.c_str(), unit);
  } else {
    const double median = Quantile(samples, 0.5), p99 = Quantile(samples, 0.99);
    std::printf("figure %s %.3f %.3f %zu %s %.3f\n", name.c_str(), median, p99, samples.size(), unit,
                samples.back());
  }
  std::fflush(stdout);
}

// A figure that is one measured value rather than a distribution.
inline void PrintValue(const std::string& name, double value, const char* unit) {
  PrintSamples(name, {value}, unit);
  std::printf("figure %s %.3f - 1 %s %.3f\n", name.c_str(), value, unit, value);
  std::fflush(stdout);
}

}  // namespace tq::bench
