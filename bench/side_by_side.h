// The table of an end-to-end comparison: each measure's median over the runs of two programs
// measured in the same run, and their ratio.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace txr::bench {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Measures>
void printRow(const char* measure, const std::vector<Measures>& first, const std::vector<Measures>& second,
              double Measures::*field) {
  std::vector<double> firstValues;
  std::vector<double> secondValues;
  for (const Measures& m : first) firstValues.push_back(m.*field);
  for (const Measures& m : second) secondValues.push_back(m.*field);
  const double a = median(firstValues);
  const double b = median(secondValues);
  if (b > 0) {
    std::printf("%-36s %12.2f %12.2f %10.2f\n", measure, a, b, a / b);
  } else {
    std::printf("%-36s %12.2f %12.2f %10s\n", measure, a, b, "-");
  }
}

}  // namespace txr::bench
