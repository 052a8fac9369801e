// UTF-8 to UTF-16LE and back: the fast transcoder against an ICU converter opened once (the
// way the pooled converters are used), on ASCII, Latin and mixed-script text, short and long.
#include "orvextools/ovconv.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace {

using namespace Orvex;
using namespace MixedText;

// Measures one whole-text conversion per iteration in each direction, by the transcoder and by
// ICU, over the same texts. UTF-16 text is carried as bytes in a std::string, so its size is twice
// the number of code units. The transcoder benchmarks share RunOvconv, which times the loop and
// then compares the output with a fresh ICU conversion; a difference marks the run as failed. The
// UTF-16 inputs come from the transcoder itself, through Utf16Text.
std::string Utf16Text(int in_kind, size_t in_utf8Bytes)
{
    const std::string u8 = Utf8Text(in_kind, in_utf8Bytes);
    std::string out(ovconv_size(OVCONV_UTF8, OVCONV_UTF16LE, static_cast<uint32_t>(u8.size())), '\0');
    BUF in{}, o{};
    in.data = const_cast<char*>(u8.data());
    in.size = in.put = u8.size();
    o.data = &out[0];
    o.size = out.size();
    ovconv_proc(OVCONV_UTF8, OVCONV_UTF16LE)(&in, &o, OVCONV_FLAG_FINAL);
    out.resize(o.put);
    return out;
}

// The text converted by an ICU converter: UTF-8 to UTF-16 (the platform's UChar order, little
// endian here) or back.
std::string IcuConverted(OVCONV_TYPE in_src, const std::string& in_text)
{
    UErrorCode st = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("UTF-8", &st);
    std::string out;
    if (OVCONV_UTF8 == in_src) {
        // One UTF-8 byte gives at most one UTF-16 unit (four bytes give a pair), and one more unit
        // leaves room for the null.
        std::vector<UChar> wide(in_text.size() + 1);
        const int32_t n = ucnv_toUChars(cnv, wide.data(), static_cast<int32_t>(wide.size()), in_text.data(),
                                        static_cast<int32_t>(in_text.size()), &st);
        // ICU counts UTF-16 units, while the string holds bytes, hence the multiplication.
        out.assign(reinterpret_cast<const char*>(wide.data()), static_cast<size_t>(n) * sizeof(UChar));
    } else {
        // A UTF-16 unit of two bytes becomes at most three UTF-8 bytes, so twice the input is
        // enough: four such units are 8 bytes in, 12 out, and the room is 17.
        std::vector<char> narrow(in_text.size() * 2 + 1);
        const int32_t n = ucnv_fromUChars(cnv, narrow.data(), static_cast<int32_t>(narrow.size()),
                                          reinterpret_cast<const UChar*>(in_text.data()),
                                          static_cast<int32_t>(in_text.size() / 2), &st);
        out.assign(narrow.data(), static_cast<size_t>(n));
    }
    ucnv_close(cnv);
    // A failure gives an empty string, which differs from any output the transcoder did write.
    return U_SUCCESS(st) ? out : std::string();
}

void RunOvconv(benchmark::State& io_state, OVCONV_TYPE in_src, OVCONV_TYPE in_dst, const std::string& in_text)
{
    // The output room and the conversion function are obtained once, so neither allocation nor
    // lookup is timed.
    std::vector<char> out(ovconv_size(in_src, in_dst, static_cast<uint32_t>(in_text.size())));
    const OVCONV_FUNC conv = ovconv_proc(in_src, in_dst);
    for (auto _ : io_state) {
        // Both descriptors are set up afresh for every pass, because a conversion records its
        // progress in them, such as the bytes written in o.put.
        BUF in{}, o{};
        in.data = const_cast<char*>(in_text.data());
        in.size = in.put = in_text.size();
        in.flag = BUF_MAPPED;
        o.data = out.data();
        o.size = out.size();
        o.flag = BUF_MAPPED;
        int32_t rc = conv(&in, &o, OVCONV_FLAG_FINAL);
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    // The transcoder writes what ICU writes.
    BUF in{}, o{};
    in.data = const_cast<char*>(in_text.data());
    in.size = in.put = in_text.size();
    o.data = out.data();
    o.size = out.size();
    conv(&in, &o, OVCONV_FLAG_FINAL);
    // Only the first o.put bytes are output; the rest of the room is spare.
    if (std::string(out.data(), o.put) != IcuConverted(in_src, in_text)) {
        io_state.SkipWithError("the transcoder and ICU disagree");
    }
    // Counts source bytes, so the rates of the two directions have different bases: 16384 ASCII
    // characters count as 16384 bytes from UTF-8 but 32768 from UTF-16.
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * in_text.size()));
}

void BM_Utf8ToUtf16_Ovconv(benchmark::State& io_state)
{
    // The text is built before RunOvconv starts and lives until it returns, so the reference it
    // takes stays valid and the building is not timed.
    RunOvconv(io_state, OVCONV_UTF8, OVCONV_UTF16LE, Utf8Text(static_cast<int>(io_state.range(0)), static_cast<size_t>(io_state.range(1))));
}

void BM_Utf16ToUtf8_Ovconv(benchmark::State& io_state)
{
    RunOvconv(io_state, OVCONV_UTF16LE, OVCONV_UTF8, Utf16Text(static_cast<int>(io_state.range(0)), static_cast<size_t>(io_state.range(1))));
}

void BM_Utf8ToUtf16_Icu(benchmark::State& io_state)
{
    const std::string text = Utf8Text(static_cast<int>(io_state.range(0)), static_cast<size_t>(io_state.range(1)));
    UErrorCode st = U_ZERO_ERROR;
    // Opened outside the loop, so the figures hold conversion alone and not the cost of opening a
    // converter.
    UConverter* cnv = ucnv_open("UTF-8", &st);
    std::vector<UChar> out(text.size() + 1);
    for (auto _ : io_state) {
        // ICU calls return at once when handed a failing status, so a status left from one pass
        // must not reach the next.
        st = U_ZERO_ERROR;
        int32_t n = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                  static_cast<int32_t>(text.size()), &st);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    ucnv_close(cnv);
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * text.size()));
}

void BM_Utf16ToUtf8_Icu(benchmark::State& io_state)
{
    const std::string text = Utf16Text(static_cast<int>(io_state.range(0)), static_cast<size_t>(io_state.range(1)));
    UErrorCode st = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("UTF-8", &st);
    std::vector<char> out(text.size() * 2 + 1);
    for (auto _ : io_state) {
        st = U_ZERO_ERROR;
        // The source length is given in UTF-16 units, half the byte size.
        int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size() / 2), &st);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    ucnv_close(cnv);
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * text.size()));
}

// Arguments: {text kind, UTF-8 length of the text}.
#define ORVEX_OVCONV_ARGS ArgsProduct({{kAscii, kLatin, kMixed}, {64, 16384}})
// Three kinds of text by two lengths give six runs of each benchmark, the same six for all four so
// that they can be compared.
BENCHMARK(BM_Utf8ToUtf16_Ovconv)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf8ToUtf16_Icu)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf16ToUtf8_Ovconv)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf16ToUtf8_Icu)->ORVEX_OVCONV_ARGS;

}  // namespace

BENCHMARK_MAIN();
