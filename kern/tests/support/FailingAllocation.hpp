// The allocation functions that FaultInjection's sweeps of the kind Alloc
// make fail at the N-th call: every form of the global operator new and
// delete, malloc and its kin, and kern's node pool's allocate (taken over
// from the library here, and passed on to it). Each counts the heap bytes
// it hands out and takes back (FaultInjection::heapBytes()).
//
// These replace the program's own: include this in one file of a test
// program only, and with no other replacement of them.
//
// Under AddressSanitizer malloc and its kin stay the sanitizer's, so only
// operator new fails and is counted there (the pool is off and its nodes
// come from operator new).
#pragma once

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <Kern/NodePool.hpp>

#include "FaultInjection.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define FAULTINJECTION_SYSTEM_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FAULTINJECTION_SYSTEM_MALLOC 1
#endif
#endif

#ifndef FAULTINJECTION_SYSTEM_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);  // NOLINT: glibc's own allocator, under the names replaced here
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
#endif

namespace FaultInjection::detail {

inline const bool replacing = (plan.replaced = true);

inline bool allocationFails() noexcept { return Ledger::due(Alloc); }

inline void count(void* p, long long sign) noexcept {
  if (p != nullptr && plan.quiet == 0)
    plan.heapBytes.fetch_add(sign * static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

#ifdef FAULTINJECTION_SYSTEM_MALLOC
inline void* systemMalloc(std::size_t n) noexcept { return std::malloc(n); }
inline void* systemAligned(std::size_t a, std::size_t n) noexcept {
  void* p = nullptr;
  return ::posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, n) == 0 ? p : nullptr;
}
inline void systemFree(void* p) noexcept { std::free(p); }
#else
inline void* systemMalloc(std::size_t n) noexcept { return __libc_malloc(n); }
inline void* systemAligned(std::size_t a, std::size_t n) noexcept { return __libc_memalign(a, n); }
inline void systemFree(void* p) noexcept { __libc_free(p); }
#endif

// What get() allocates, counted, or null where the plan says this one fails.
template <class Get>
void* handOut(Get get) noexcept {
  if (allocationFails()) {
    errno = ENOMEM;
    return nullptr;
  }
  void* p = get();
  count(p, 1);
  return p;
}

// A block for operator new, or null (planned or real).
inline void* newBlock(std::size_t n, std::size_t align) noexcept {
  if (n == 0) n = 1;
  return handOut(
      [&] { return align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? systemMalloc(n) : systemAligned(align, n); });
}
inline void* newOrThrow(std::size_t n, std::size_t align) {
  void* p = newBlock(n, align);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
inline void deleteBlock(void* p) noexcept {
  count(p, -1);
  systemFree(p);
}

}  // namespace FaultInjection::detail

// NOLINTBEGIN: the replaceable allocation functions, under their own names
void* operator new(std::size_t n) { return FaultInjection::detail::newOrThrow(n, 0); }
void* operator new[](std::size_t n) { return FaultInjection::detail::newOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
  return FaultInjection::detail::newOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return FaultInjection::detail::newOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return FaultInjection::detail::newBlock(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return FaultInjection::detail::newBlock(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return FaultInjection::detail::newBlock(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return FaultInjection::detail::newBlock(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete[](void* p) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete(void* p, std::size_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete(void* p, std::align_val_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FaultInjection::detail::deleteBlock(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FaultInjection::detail::deleteBlock(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FaultInjection::detail::deleteBlock(p);
}

#ifndef FAULTINJECTION_SYSTEM_MALLOC
extern "C" {
void* malloc(std::size_t n) noexcept {
  return FaultInjection::detail::handOut([&] { return __libc_malloc(n); });
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  return FaultInjection::detail::handOut([&] { return __libc_calloc(n, size); });
}
void* realloc(void* old, std::size_t n) noexcept {
  namespace D = FaultInjection::detail;
  if (old != nullptr && n == 0) {
    D::count(old, -1);
    __libc_free(old);
    return nullptr;
  }
  if (D::allocationFails()) {
    errno = ENOMEM;
    return nullptr;
  }
  const long long was = old != nullptr && D::plan.quiet == 0 ? static_cast<long long>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p != nullptr) {
    D::plan.heapBytes.fetch_sub(was, std::memory_order_relaxed);
    D::count(p, 1);
  }
  return p;
}
void free(void* p) noexcept {
  FaultInjection::detail::count(p, -1);
  __libc_free(p);
}
void* memalign(std::size_t a, std::size_t n) noexcept {
  return FaultInjection::detail::handOut([&] { return __libc_memalign(a, n); });
}
void* aligned_alloc(std::size_t a, std::size_t n) noexcept { return memalign(a, n); }
int posix_memalign(void** out, std::size_t a, std::size_t n) noexcept {
  if (a == 0 || (a & (a - 1)) != 0 || a % sizeof(void*) != 0) return EINVAL;
  void* p = memalign(a, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t n) noexcept { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), n); }
void* pvalloc(std::size_t n) noexcept {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return memalign(page, (n + page - 1) / page * page);
}
}
#endif

#if !defined(KERN_NODEPOOL_OFF)
namespace FaultInjection::detail {
using PoolAllocate = void* (*)(std::size_t);
// The library's own, found once before main.
inline const PoolAllocate poolAllocate = [] {
  auto f = reinterpret_cast<PoolAllocate>(::dlsym(RTLD_NEXT, "_ZN4Kern8NodePool8allocateEm"));
  if (f == nullptr) {
    std::fprintf(stderr, "FailingAllocation: kern's node pool allocation not found\n");
    std::abort();
  }
  return f;
}();
}  // namespace FaultInjection::detail

void* Kern::NodePool::allocate(std::size_t units) {
  if (FaultInjection::detail::allocationFails()) throw std::bad_alloc();
  return FaultInjection::detail::poolAllocate(units);
}
#endif
// NOLINTEND
