// Building blocks of the column compression: the count encoding, bit vectors, length vectors,
// byte buffers, a byte-oriented canonical Huffman coder and its table-driven decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "orvextools/rowform.h"

namespace Orvex {

enum : uint32_t { MaxCodeLen = 17 };

struct BITVEC {
    uint32_t size;         // bytes of storage
    unsigned char* bits;   // owned
};

struct ULENVEC {
    uint32_t limit;  // capacity in entries
    uint32_t count;  // entries in use
    uint32_t* elem;  // owned
};

struct MEMBUF {
    uint32_t size;         // capacity in bytes
    uint32_t leng;         // bytes in use
    unsigned char* data;   // owned
};

// Count encoding of n (at most 5 bytes); returns the position after it.
unsigned char* count_put(unsigned char* out, uint32_t n);
// Reads a count; null when the input ends before the count does.
const unsigned char* count_get(const unsigned char* inp, const unsigned char* end, uint32_t* n);

void bitvec_fit_(BITVEC* bp, uint32_t bytes);
void bitvec_set(BITVEC* bp, uint32_t bit);
bool bitvec_get(const BITVEC* bp, uint32_t bit);
uint32_t bitvec_count(const BITVEC* bp, uint32_t nbits);
unsigned char* bitvec_save(const BITVEC* bp, unsigned char* out, uint32_t nbits);
const unsigned char* bitvec_load(BITVEC* bp, const unsigned char* inp, size_t inplen, uint32_t nbits);
void bitvec_free(BITVEC* bp);

void ulenvec_fit(ULENVEC* my, uint32_t n);
void ulenvec_put(ULENVEC* my, uint32_t entry);
uint32_t ulenvec_sum(const ULENVEC* my);
// The same as ulenvec_sum (the sum, not the largest entry).
uint32_t ulenvec_max(const ULENVEC* my);
unsigned char* ulenvec_save(const ULENVEC* my, unsigned char* out);
const unsigned char* ulenvec_load(ULENVEC* my, const unsigned char* inp, size_t inplen, bool grow);
void ulenvec_dump(const ULENVEC* my, FILE* fp);
void ulenvec_free(ULENVEC* my);

void mem_fit(MEMBUF* my, uint32_t bytes);
void mem_put(MEMBUF* my, const void* bytes, uint32_t leng);
void mem_free(MEMBUF* my);

// Huffman stream of the input; returns out + inplen (not coded) when coding does not pay at the
// huffiness percentage. The output needs room for inplen * max(1, huffiness / 100) + 292 bytes.
unsigned char* enhuff(unsigned char* out, const unsigned char* inp, uint32_t inplen, int huffiness);
// Bit-reversed canonical codes for the byte values first..last with a non-zero length.
void canonic(const unsigned char* codelens, uint32_t* codes, uint32_t first, uint32_t last);
// Decodes exactly outlen bytes; returns the position after the last byte holding a used bit,
// null on failure.
const unsigned char* dehuff(unsigned char* out, const unsigned char* inp, size_t inplen, size_t outlen);

class HuffmanDecoder {
public:
    // 0 failure, 1 table built, 2 whole output written (single-symbol stream).
    int BuildDecoderTable();
    const unsigned char* Decode(const unsigned char* inp, const unsigned char* inpEnd,
                                unsigned char* out, unsigned char* outEnd);

private:
    const unsigned char* m_inp = nullptr;
    const unsigned char* m_inpEnd = nullptr;
    unsigned char* m_out = nullptr;
    unsigned char* m_outEnd = nullptr;
    uint32_t m_maxLen = 0;
    uint64_t m_mask = 0;
    uint16_t* m_table = nullptr;
    uint16_t m_small[256];
    uint16_t* m_big = nullptr;
};

// Text of a value for dumps; the caller frees it; null when memory runs out.
char* avalstr(COLTYPE type, val_s val);

}  // namespace Orvex
