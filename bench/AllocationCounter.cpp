// Replaces the global allocation functions of the benchmark program (and so
// of the library it loads) to count what each thread allocates.

#include <cstdlib>
#include <new>

#include "BenchTable.h"

namespace {

// Counts the bytes and blocks handed out by the replaced operator new forms, which all go through
// allocate(). The two totals are per thread, so allocationsSoFar() sees just the calling thread.
// The delete forms only free and subtract nothing, so the difference of two snapshots is what was
// requested between them, whether or not it was freed again.
thread_local std::uint64_t allocatedBytes = 0;
thread_local std::uint64_t allocatedBlocks = 0;

void* allocate(std::size_t size) {
  allocatedBytes += size;
  ++allocatedBlocks;
  // malloc(0) may return null without having failed, so an empty request asks for one byte and
  // null means failure.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

Brevant::Bench::AllocationCount Brevant::Bench::allocationsSoFar() {
  return {allocatedBytes, allocatedBlocks};
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
