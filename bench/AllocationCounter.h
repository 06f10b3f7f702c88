#pragma once
// Counts every heap allocation of a benchmark program, so a loop can report how many it made.
// Include it in exactly one file of a program: it replaces the global operator new and delete.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline uint64_t g_allocations = 0;
inline uint64_t Allocations() { return g_allocations; }
}  // namespace bench

// All kept out of line: once inlined, the compiler takes malloc/free for mismatched new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++bench::g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  ++bench::g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
