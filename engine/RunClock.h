#pragma once
// Wall-clock measurement of a run's stages, for benchmarks and the engine runner. Nothing
// is measured while g_pRunMeasure is null, as in the product.
#include <windows.h>

#include "ProcessingDriver.h"

inline double Now() {
  LARGE_INTEGER count;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Adds the time of its scope to one figure of the measured run.
class ScopeClock {
 public:
  explicit ScopeClock(double* seconds) : m_seconds(seconds), m_start(seconds != nullptr ? Now() : 0.0) {}
  ~ScopeClock() {
    if (m_seconds != nullptr) *m_seconds += Now() - m_start;
  }
  ScopeClock(const ScopeClock&) = delete;
  ScopeClock& operator=(const ScopeClock&) = delete;

 private:
  double* m_seconds;
  double m_start;
};

// The time of one stage.
class StageClock : public ScopeClock {
 public:
  explicit StageClock(RunStage stage)
      : ScopeClock(g_pRunMeasure != nullptr ? &g_pRunMeasure->seconds[stage] : nullptr) {}
};
