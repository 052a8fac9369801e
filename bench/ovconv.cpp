// UTF-8 to UTF-16LE and back: the fast transcoder against an ICU converter opened once (the
// way the pooled converters are used), on ASCII, Latin and mixed-script text, short and long.
#include "orvextools/ovconv.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace {

using namespace Orvex;

// Text kinds: ASCII; Latin (European prose: mostly ASCII, some accented letters); mixed
// (words of several scripts, one to four UTF-8 bytes per character). Words are drawn in a fixed
// pseudo-random order so that the text has no short period a branch predictor could learn.
enum TextKind { kAscii = 0, kLatin = 1, kMixed = 2 };

const char* const kAsciiWords[] = {"the", "quick", "brown", "fox", "order", "shipped", "SELECT", "price",
                                   "42", "2024-05-01", "customer", "warehouse", "id", "total"};
const char* const kLatinWords[] = {
    "le", "la", "des", "et", "une", "pour", "dans", "avec", "sont", "nous", "der", "und", "mit", "nicht",
    "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "d\xC3\xA9j\xC3\xA0", "tr\xC3\xA8s", "fran\xC3\xA7" "ais",
    "gar\xC3\xA7on", "Stra\xC3\x9F" "e", "f\xC3\xBCr", "M\xC3\xBCller", "schlie\xC3\x9F" "lich",
    "ann\xC3\xA9" "e", "commande", "entrep\xC3\xB4t", "r\xC3\xA9sultat", "Gr\xC3\xB6\xC3\x9F" "e",
    "information", "donn\xC3\xA9" "es", "\xC3\xBC" "ber"};
const char* const kMixedWords[] = {
    "the", "quick", "brown", "fox", "order", "shipped", "SELECT", "price", "42", "2024-05-01",
    "caf\xC3\xA9", "na\xC3\xAFve", "d\xC3\xA9j\xC3\xA0", "gar\xC3\xA7on", "\xC3\xA9t\xC3\xA9", "Stra\xC3\x9F" "e",
    "Gr\xC3\xB6\xC3\x9F" "e", "M\xC3\xBCller", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
    "\xD0\xBC\xD0\xB8\xD1\x80", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
    "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
    "\xE4\xB8\x96\xE7\x95\x8C", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE2\x82\xAC" "100", "\xE2\x80\x94",
    "\xF0\x9F\x98\x80", "\xF0\x9F\x8E\x89"};
const char* const kSeparators[] = {" ", " ", " ", " ", ", ", ". ", "; ", " (", ") "};

template <size_t N>
const char* Pick(const char* const (&in_words)[N], uint32_t in_r)
{
    return in_words[in_r % N];
}

std::string Utf8Text(int in_kind, size_t in_bytes)
{
    std::string s;
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    while (s.size() < in_bytes) {
        s += in_kind == kAscii ? Pick(kAsciiWords, next()) : in_kind == kLatin ? Pick(kLatinWords, next())
                                                                                : Pick(kMixedWords, next());
        s += Pick(kSeparators, next());
    }
    size_t end = in_bytes;
    while ((static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;  // cut on a character boundary
    s.resize(end);
    while (s.size() < in_bytes) s.push_back(' ');
    return s;
}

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
        std::vector<UChar> wide(in_text.size() + 1);
        const int32_t n = ucnv_toUChars(cnv, wide.data(), static_cast<int32_t>(wide.size()), in_text.data(),
                                        static_cast<int32_t>(in_text.size()), &st);
        out.assign(reinterpret_cast<const char*>(wide.data()), static_cast<size_t>(n) * sizeof(UChar));
    } else {
        std::vector<char> narrow(in_text.size() * 2 + 1);
        const int32_t n = ucnv_fromUChars(cnv, narrow.data(), static_cast<int32_t>(narrow.size()),
                                          reinterpret_cast<const UChar*>(in_text.data()),
                                          static_cast<int32_t>(in_text.size() / 2), &st);
        out.assign(narrow.data(), static_cast<size_t>(n));
    }
    ucnv_close(cnv);
    return U_SUCCESS(st) ? out : std::string();
}

void RunOvconv(benchmark::State& io_state, OVCONV_TYPE in_src, OVCONV_TYPE in_dst, const std::string& in_text)
{
    std::vector<char> out(ovconv_size(in_src, in_dst, static_cast<uint32_t>(in_text.size())));
    const OVCONV_FUNC conv = ovconv_proc(in_src, in_dst);
    for (auto _ : io_state) {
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
    if (std::string(out.data(), o.put) != IcuConverted(in_src, in_text)) {
        io_state.SkipWithError("the transcoder and ICU disagree");
    }
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * in_text.size()));
}

void BM_Utf8ToUtf16_Ovconv(benchmark::State& io_state)
{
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
    UConverter* cnv = ucnv_open("UTF-8", &st);
    std::vector<UChar> out(text.size() + 1);
    for (auto _ : io_state) {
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
BENCHMARK(BM_Utf8ToUtf16_Ovconv)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf8ToUtf16_Icu)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf16ToUtf8_Ovconv)->ORVEX_OVCONV_ARGS;
BENCHMARK(BM_Utf16ToUtf8_Icu)->ORVEX_OVCONV_ARGS;

}  // namespace

BENCHMARK_MAIN();
