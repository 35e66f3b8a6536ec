/*
 * Copies, compares and fills raw memory at a base address plus an offset. The byte functions apply
 * their signed offsets and hand over to the standard library. Fills drop an empty or negative
 * count; those for words, pointers, floating-point numbers and characters go through the 32-bit or
 * 64-bit fill.
 */
#include "lmprimitive.h"

#include <string.h>

/* The two byte ranges must not overlap; lmprimitive_memmove allows it. */
void lmprimitive_memcpy(void* dst, ptrdiff_t doff, const void* src, ptrdiff_t soff, size_t len) {
  memcpy((char*)dst + doff, (const char*)src + soff, len);
}

void lmprimitive_memmove(void* dst, ptrdiff_t doff, const void* src, ptrdiff_t soff, size_t len) {
  memmove((char*)dst + doff, (const char*)src + soff, len);
}

/* The sign of the result orders the ranges by their first differing byte, taken as unsigned. */
int lmprimitive_memcmp(const void* a, const void* b, size_t len) { return memcmp(a, b, len); }

int lmprimitive_memcmp_offset(const void* a, ptrdiff_t aoff, const void* b, ptrdiff_t boff, size_t len) {
  return memcmp((const char*)a + aoff, (const char*)b + boff, len);
}

/* Counts arrive unsigned; one with the top bit set came from a negative
   count and would otherwise run over all of memory. */
static int empty_count(size_t n) { return n == 0 || (ptrdiff_t)n < 0; }

/* Elements are stored with memcpy so that an unaligned base is harmless;
   the compiler turns each into one store and vectorises the loop. */
#define FILL_LOOP(T, p, off, n, v)                                                   \
  do {                                                                               \
    unsigned char* q_ = (unsigned char*)(p) + (off) * (ptrdiff_t)sizeof(T);          \
    T v_ = (v);                                                                      \
    for (size_t k_ = 0; k_ < (n); ++k_) memcpy(q_ + k_ * sizeof(T), &v_, sizeof(T)); \
  } while (0)

/* v is wider than a byte and only its low 8 bits are used: 0x1FF fills with 0xFF. */
void lmprimitive_memset_Word8(void* p, ptrdiff_t off, size_t n, uintptr_t v) {
  if (empty_count(n)) return;
  memset((unsigned char*)p + off, (int)(unsigned char)v, n);
}

void lmprimitive_memset_Word16(void* p, ptrdiff_t off, size_t n, uint16_t v) {
  if (empty_count(n)) return;
  /* Zero has all bytes equal, so one memset does the whole fill. It counts in bytes: off 3 and n 5
     clear bytes 6 to 15. */
  if (v == 0) {
    memset((unsigned char*)p + off * 2, 0, n * 2);
    return;
  }
  FILL_LOOP(uint16_t, p, off, n, v);
}

void lmprimitive_memset_Word32(void* p, ptrdiff_t off, size_t n, uint32_t v) {
  if (empty_count(n)) return;
  if (v == 0) {
    memset((unsigned char*)p + off * 4, 0, n * 4);
    return;
  }
  FILL_LOOP(uint32_t, p, off, n, v);
}

void lmprimitive_memset_Word64(void* p, ptrdiff_t off, size_t n, uint64_t v) {
  if (empty_count(n)) return;
  if (v == 0) {
    memset((unsigned char*)p + off * 8, 0, n * 8);
    return;
  }
  FILL_LOOP(uint64_t, p, off, n, v);
}

void lmprimitive_memset_Word(void* p, ptrdiff_t off, size_t n, uintptr_t v) {
  lmprimitive_memset_Word64(p, off, n, (uint64_t)v);
}

void lmprimitive_memset_Ptr(void* p, ptrdiff_t off, size_t n, void* v) {
  lmprimitive_memset_Word64(p, off, n, (uint64_t)(uintptr_t)v);
}

void lmprimitive_memset_Float(void* p, ptrdiff_t off, size_t n, float v) {
  uint32_t bits;
  /* The zero test is then made on bits, not on the number: 0.0f takes the memset path, while -0.0f
     is 0x80000000 and goes through the loop with its sign kept. */
  memcpy(&bits, &v, sizeof bits);
  lmprimitive_memset_Word32(p, off, n, bits);
}

void lmprimitive_memset_Double(void* p, ptrdiff_t off, size_t n, double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  lmprimitive_memset_Word64(p, off, n, bits);
}

void lmprimitive_memset_Char(void* p, ptrdiff_t off, size_t n, uint32_t v) { lmprimitive_memset_Word32(p, off, n, v); }
