// Timing a reader session's keys one iteration at a time: only the keys under test count,
// and the keys that bring the session back, if any, run untimed after them.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <typename Step>
void timeEach(benchmark::State& state, Step step, const char* keys, const char* back) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step(keys);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (back) step(back);
  }
}
