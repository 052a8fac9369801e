// A small table of values addressed by row and column, kept in one growing byte arena with a slot
// per cell; values of aligned columns lie at multiples of their alignment. It saves itself into a
// byte buffer and loads back:
//   u32 n | n slots (i32 pos, i32 len; len < 0 is NULL) | u32 d | d arena bytes
#pragma once

#include <cstdint>
#include <vector>

namespace Orvex {

class RowStore {
public:
    // One value: a negative length is NULL; data may be null when the length is not positive.
    struct Val {
        int32_t leng;
        const void* data;
    };

    // colCount > 0; aligned (1, 2, 4 or 8 each) covers the first columns, the others have 1.
    RowStore(uint32_t colCount, const std::vector<signed char>& aligned);

    void Put(Val val, uint32_t col, uint32_t row);
    // out[i] for every slot i = col + row * colCount; valid until the next Put or Load.
    void Map(Val* out) const;
    // The buffer holds at least SaveSize() bytes; returns the bytes written.
    uint32_t Save(unsigned char* out) const;
    uint32_t SaveSize() const;
    // Replaces the contents with a saved form of at most len bytes and validates it (the contents
    // stay replaced when it throws); returns the bytes consumed.
    uint32_t Load(const unsigned char* in, uint32_t len);
    // std::runtime_error at the first slot that does not fit the arena.
    void Validate() const;

    size_t SlotCount() const { return _vals.size(); }
    size_t DataSize() const { return _data.size(); }

private:
    struct _Val {
        int32_t pos;
        int32_t len;
    };

    uint32_t _colCount;
    std::vector<signed char> _aligned;
    std::vector<_Val> _vals;
    std::vector<unsigned char> _data;
};

}  // namespace Orvex
