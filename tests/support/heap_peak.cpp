#include "heap_peak.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace querlo::heap {

namespace {
std::size_t held = 0;
std::size_t peak = 0;
std::size_t limit = 0;
// Each block carries its size in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);
}  // namespace

std::size_t Held() {
  return held;
}
std::size_t Peak() {
  return peak;
}
void ResetPeak() {
  peak = held;
}
void SetLimit(std::size_t bytes) {
  limit = bytes;
}

namespace {

void* Allocate(std::size_t size) {
  if (limit != 0 && (size > limit || held > limit - size)) throw std::bad_alloc();
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  held += size;
  peak = std::max(peak, held);
  return block + kHeader;
}

void Free(void* pointer) {
  if (pointer == nullptr) return;
  char* block = static_cast<char*>(pointer) - kHeader;
  held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace
}  // namespace querlo::heap

void* operator new(std::size_t size) {
  return querlo::heap::Allocate(size);
}
void operator delete(void* pointer) noexcept {
  querlo::heap::Free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  querlo::heap::Free(pointer);
}
// The library's temporary buffers (std::stable_sort's) come from the forms that do not throw;
// they must count, and be freed, the same way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return querlo::heap::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  querlo::heap::Free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  querlo::heap::Free(pointer);
}
