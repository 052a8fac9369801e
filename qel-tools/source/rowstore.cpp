// A small table of values in one aligned arena.
#include "orvextools/rowstore.h"

#include <cstring>
#include <stdexcept>

#include "orvextools/abort.h"
#include "orvextools/buf.h"
#include "orvextools/trace.h"

namespace Orvex {

RowStore::RowStore(uint32_t colCount, const std::vector<signed char>& aligned) : _colCount(colCount) {
    TASSERT(colCount > 0);
    size_t alignCount = aligned.size();
    TASSERT(alignCount <= colCount);
    while (alignCount > 0 && 1 == aligned[alignCount - 1])
        --alignCount;
    ORVEX_TRACE(2, "alignCount %zu > %zu", aligned.size(), alignCount);
    for (uint32_t i = 0; i < alignCount; ++i) {
        if (!(aligned[i] >= 0 && aligned[i] < 9 && (0x116 & (1 << aligned[i]))))
            TABORT("Assertion failed: %s", "0x116 & (1 << aligned[i])");
        ORVEX_TRACE(2, "aligned[%u] = %d", i, aligned[i]);
        _aligned.push_back(aligned[i]);
    }
}

void RowStore::Put(Val val, uint32_t col, uint32_t row) {
    TASSERT(val.leng <= 0 || val.data);
    TASSERT(col < _colCount);
    const size_t idx = col + size_t(row) * _colCount;
    ORVEX_TRACE(2, "[%u,%u] idx %zu #vals=%zu #data=%zu", row, col, idx, _vals.size(), _data.size());
    if (idx < _vals.size() && _vals[idx].len >= val.leng) {
        _Val& slot = _vals[idx];
        ORVEX_TRACE(2, "overwrite leng=%d <= %d", val.leng, slot.len);
        slot.len = val.leng;
        if (val.leng > 0)
            bytecopy(_data.data() + slot.pos, _data.size() - size_t(slot.pos), val.data, size_t(val.leng));
        return;
    }
    if (idx >= _vals.size())
        _vals.resize(idx + 1, _Val{0, -1});
    _Val& slot = _vals[idx];
    slot.len = val.leng;
    if (val.leng <= 0)
        return;
    size_t pos = _data.size();
    if (col < _aligned.size() && !_data.empty()) {
        const size_t align = size_t(_aligned[col]);
        pos = (pos + align - 1) & ~(align - 1);
        ORVEX_TRACE(2, "aligned pos = %zu = (%zu + %zu - 1) & %lld", pos, _data.size(), align,
                    -static_cast<long long>(align));
    }
    if (pos + size_t(val.leng) > 0x7FFFFFFFu)
        ORVEX_TOOLS_THROW(std::length_error("RowStore arena above 2 GiB"));
    slot.pos = static_cast<int32_t>(pos);
    ORVEX_TRACE(2, "resize to %zu + %d", pos, val.leng);
    _data.resize(pos + size_t(val.leng), 0);
    std::memcpy(_data.data() + pos, val.data, size_t(val.leng));
}

void RowStore::Map(Val* out) const {
    for (size_t i = 0; i < _vals.size(); ++i)
        out[i] = Val{_vals[i].len, _data.data() + _vals[i].pos};
}

uint32_t RowStore::SaveSize() const {
    return static_cast<uint32_t>(8 + 8 * _vals.size() + _data.size());
}

uint32_t RowStore::Save(unsigned char* out) const {
    unsigned char* p = out;
    const uint32_t n = static_cast<uint32_t>(_vals.size());
    std::memcpy(p, &n, 4);
    p += 4;
    for (const _Val& v : _vals) {
        std::memcpy(p, &v.pos, 4);
        std::memcpy(p + 4, &v.len, 4);
        p += 8;
    }
    const uint32_t d = static_cast<uint32_t>(_data.size());
    std::memcpy(p, &d, 4);
    p += 4;
    if (d)
        std::memcpy(p, _data.data(), d);
    return static_cast<uint32_t>(p + d - out);
}

uint32_t RowStore::Load(const unsigned char* in, uint32_t len) {
    _vals.clear();
    _data.clear();
    const unsigned char* inp = in;
    const unsigned char* const end = in + len;
    // Each part is checked against what is left before it is read.
    auto take = [&](uint64_t n) {
        if (!(n <= uint64_t(end - inp)))
            TABORT("Assertion failed: %s", "inp <= inp_ + len_");
        const unsigned char* at = inp;
        inp += n;
        return at;
    };
    uint32_t n = 0;
    std::memcpy(&n, take(4), 4);
    const unsigned char* slots = take(8 * uint64_t(n));
    _vals.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(&_vals[i].pos, slots + 8 * size_t(i), 4);
        std::memcpy(&_vals[i].len, slots + 8 * size_t(i) + 4, 4);
    }
    uint32_t d = 0;
    std::memcpy(&d, take(4), 4);
    const unsigned char* data = take(d);
    _data.assign(data, data + d);
    Validate();
    return static_cast<uint32_t>(inp - in);
}

void RowStore::Validate() const {
    for (size_t i = 0; i < _vals.size(); ++i) {
        const _Val& v = _vals[i];
        if (v.len < -1)
            ORVEX_TOOLS_THROW(std::runtime_error(format_string("Invalid length %d for _vals[%zu]", v.len, i)));
        if (-1 == v.len)
            continue;
        if (v.pos < 0 || uint64_t(v.pos) + uint64_t(v.len) > _data.size())
            ORVEX_TOOLS_THROW(std::runtime_error(format_string("Invalid pos/len %d/%d for vals[%zu] with dataSize %zu",
                                                               v.pos, v.len, i, _data.size())));
    }
}

}  // namespace Orvex
