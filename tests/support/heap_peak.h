// Every allocation of the program that links heap_peak.cpp (the benchmark, the memory tests),
// counted through the global operator new: the bytes held now, and the most held since the
// last reset. One thread only.
#pragma once

#include <cstddef>

namespace querlo::heap {

std::size_t Held();
std::size_t Peak();
void ResetPeak();
// From now on an allocation that would take what is held past `bytes` throws bad_alloc, as in a
// 32-bit process whose address space is spent; 0 lifts the limit.
void SetLimit(std::size_t bytes);

// The most the allocator held while `work` ran beyond what it held before, as a multiple of
// `size`.
template <class Work>
double PeakRatio(std::size_t size, Work work) {
  ResetPeak();
  const std::size_t before = Held();
  work();
  return static_cast<double>(Peak() - before) / static_cast<double>(size);
}

}  // namespace querlo::heap
