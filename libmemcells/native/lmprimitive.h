/* Raw memory copies, comparisons and element fills exported by libmemcells.
   Byte functions count in bytes; fills count in elements of their width. */
#ifndef LMPRIMITIVE_H
#define LMPRIMITIVE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void lmprimitive_memcpy(void* dst, ptrdiff_t doff, const void* src, ptrdiff_t soff, size_t len);
void lmprimitive_memmove(void* dst, ptrdiff_t doff, const void* src, ptrdiff_t soff, size_t len);
int lmprimitive_memcmp(const void* a, const void* b, size_t len);
int lmprimitive_memcmp_offset(const void* a, ptrdiff_t aoff, const void* b, ptrdiff_t boff, size_t len);

/* A count whose top bit is set (a negative count passed through) fills nothing. */
void lmprimitive_memset_Word8(void* p, ptrdiff_t off, size_t n, uintptr_t v);
void lmprimitive_memset_Word16(void* p, ptrdiff_t off, size_t n, uint16_t v);
void lmprimitive_memset_Word32(void* p, ptrdiff_t off, size_t n, uint32_t v);
void lmprimitive_memset_Word64(void* p, ptrdiff_t off, size_t n, uint64_t v);
void lmprimitive_memset_Word(void* p, ptrdiff_t off, size_t n, uintptr_t v);
void lmprimitive_memset_Ptr(void* p, ptrdiff_t off, size_t n, void* v);
void lmprimitive_memset_Float(void* p, ptrdiff_t off, size_t n, float v);
void lmprimitive_memset_Double(void* p, ptrdiff_t off, size_t n, double v);
void lmprimitive_memset_Char(void* p, ptrdiff_t off, size_t n, uint32_t v);

#ifdef __cplusplus
}
#endif

#endif
