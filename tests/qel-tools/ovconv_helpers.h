// Shared helpers of the transcoder tests: run a converter over exactly sized heap blocks, so
// that the sanitizer build catches any read or write outside them.
#ifndef ORVEX_TESTS_OVCONV_HELPERS_H
#define ORVEX_TESTS_OVCONV_HELPERS_H

#include "orvextools/ovconv.h"

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace OvconvTest {

struct Outcome {
    int32_t rc;
    size_t consumed;  // input bytes read
    std::string out;  // bytes written

    bool operator==(const Outcome& o) const { return rc == o.rc && consumed == o.consumed && out == o.out; }
};

inline std::ostream& operator<<(std::ostream& io_os, const Outcome& in_o)
{
    io_os << "{rc " << in_o.rc << ", consumed " << in_o.consumed << ", out";
    for (unsigned char c : in_o.out) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", c);
        io_os << hex;
    }
    return io_os << "}";
}

// The implementations available here: the character loop first.
inline std::vector<Orvex::OVCONV_FUNC> Impls(Orvex::OVCONV_TYPE in_src, Orvex::OVCONV_TYPE in_dst)
{
    std::vector<Orvex::OVCONV_FUNC> v;
    for (int i = 0; i < Orvex::OVCONV_IMPL_COUNT; ++i)
        if (Orvex::OVCONV_FUNC f = Orvex::ovconv_proc_impl(in_src, in_dst, static_cast<Orvex::OVCONV_IMPL>(i)))
            v.push_back(f);
    return v;
}

inline size_t SizeFor(Orvex::OVCONV_TYPE in_src, Orvex::OVCONV_TYPE in_dst, size_t in_n)
{
    return Orvex::ovconv_size(in_src, in_dst, static_cast<uint32_t>(in_n));
}

// Runs in_conv over in_input placed in_inOff bytes into its block, writing into a block of
// in_outOff + in_room bytes starting at in_outOff.
inline Outcome Convert(Orvex::OVCONV_FUNC in_conv, const std::string& in_input, uint32_t in_flags, size_t in_room,
                   size_t in_inOff = 0, size_t in_outOff = 0)
{
    std::unique_ptr<char[]> src(new char[in_inOff + in_input.size()]);
    std::unique_ptr<char[]> dst(new char[in_outOff + in_room]);
    std::memcpy(src.get() + in_inOff, in_input.data(), in_input.size());
    Orvex::BUF in{};
    in.data = src.get();
    in.size = in_inOff + in_input.size();
    in.flag = 1;
    in.get = in_inOff;
    in.put = in_inOff + in_input.size();
    Orvex::BUF out{};
    out.data = dst.get();
    out.size = in_outOff + in_room;
    out.flag = 1;
    out.get = in_outOff;
    out.put = in_outOff;
    Outcome r;
    r.rc = in_conv(&in, &out, in_flags);
    r.consumed = in.get - in_inOff;
    r.out.assign(dst.get() + in_outOff, out.put - in_outOff);
    return r;
}

}  // namespace OvconvTest

#endif
