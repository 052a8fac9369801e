// The cell transcoders of the character conversions (UTF-8 to UTF-16LE and back, one-shot, as a
// fetch converts each cell) beside ICU's u_strFromUTF8 and u_strToUTF8, over distinct cells of 16,
// 64 and 1024 bytes cut from 4 MiB of mixed-script text, each cell written to its own place in one
// output array as a row array holds it; and ASCII cells to UTF-16 beside a memcpy of the same
// output bytes. Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// to interleave the pairs.
#include "orvextools/ovconv.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Orvex;

const std::size_t TEXT_BYTES = 4u << 20;

// Cells of about in_cell bytes, each cut on a character boundary, and where each one's output
// starts (room for its bound): the inputs of one pass.
struct Cells
{
    std::string m_text;
    std::vector<std::uint32_t> m_starts;  // m_starts[i] to m_starts[i + 1]: cell i
    std::vector<std::uint32_t> m_outputs; // output offset of cell i, in bytes
    std::size_t m_outputBytes = 0;
};

// UTF-8 cells of one kind, or the same cells as UTF-16LE.
const Cells& MakeCells(int in_kind, std::size_t in_cell, bool in_utf16)
{
    static std::map<std::tuple<int, std::size_t, bool>, std::unique_ptr<Cells>> s_made;
    std::unique_ptr<Cells>& made = s_made[std::make_tuple(in_kind, in_cell, in_utf16)];
    if (made)
    {
        return *made;
    }
    made.reset(new Cells());
    const std::string text = MixedText::Utf8Text(in_kind, TEXT_BYTES, 777);
    std::size_t at = 0;
    while (at + in_cell <= text.size())
    {
        std::size_t end = at + in_cell;
        while ((end > at + 1) && (0x80 == (static_cast<unsigned char>(text[end]) & 0xC0)))
        {
            --end;
        }
        const std::string cell = text.substr(at, end - at);
        if (in_utf16)
        {
            std::string wide(ovconv_size(OVCONV_UTF8, OVCONV_UTF16LE, static_cast<std::uint32_t>(cell.size())), '\0');
            BUF in{}, out{};
            in.data = const_cast<char*>(cell.data());
            in.size = in.put = cell.size();
            out.data = &wide[0];
            out.size = wide.size();
            ovconv_proc_icu69_final<OVCONV_UTF8, OVCONV_UTF16LE>(&in, &out);
            wide.resize(out.put);
            made->m_starts.push_back(static_cast<std::uint32_t>(made->m_text.size()));
            made->m_text += wide;
        }
        else
        {
            made->m_starts.push_back(static_cast<std::uint32_t>(made->m_text.size()));
            made->m_text += cell;
        }
        at = end;
    }
    made->m_starts.push_back(static_cast<std::uint32_t>(made->m_text.size()));
    const OVCONV_TYPE from = in_utf16 ? OVCONV_UTF16LE : OVCONV_UTF8;
    const OVCONV_TYPE to = in_utf16 ? OVCONV_UTF8 : OVCONV_UTF16LE;
    for (std::size_t i = 0; i + 1 < made->m_starts.size(); ++i)
    {
        made->m_outputs.push_back(static_cast<std::uint32_t>(made->m_outputBytes));
        // Rounded to 16 bytes, as row array elements often are.
        made->m_outputBytes += (ovconv_size(from, to, made->m_starts[i + 1] - made->m_starts[i]) + 15u) & ~15u;
    }
    return *made;
}

template <OVCONV_TYPE Src, OVCONV_TYPE Dst>
void Ours(benchmark::State& io_state, const Cells& in_cells, std::vector<char>& io_out)
{
    const std::size_t count = in_cells.m_outputs.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            BUF in{}, out{};
            in.data = const_cast<char*>(in_cells.m_text.data()) + in_cells.m_starts[i];
            in.size = in.put = in_cells.m_starts[i + 1] - in_cells.m_starts[i];
            in.flag = BUF_MAPPED;
            out.data = io_out.data() + in_cells.m_outputs[i];
            out.size = ((i + 1 < count) ? in_cells.m_outputs[i + 1] : io_out.size()) - in_cells.m_outputs[i];
            out.flag = BUF_MAPPED;
            benchmark::DoNotOptimize(ovconv_proc_icu69_final<Src, Dst>(&in, &out));
        }
        benchmark::ClobberMemory();
    }
}

void SetCounters(benchmark::State& io_state, const Cells& in_cells)
{
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations() * in_cells.m_text.size()));
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * in_cells.m_outputs.size()));
}

// range(0): text kind; range(1): cell bytes (of the UTF-8 text).
void BM_CellsUtf8ToUtf16_Ovconv(benchmark::State& io_state)
{
    const Cells& cells = MakeCells(static_cast<int>(io_state.range(0)), static_cast<std::size_t>(io_state.range(1)), false);
    std::vector<char> out(cells.m_outputBytes);
    Ours<OVCONV_UTF8, OVCONV_UTF16LE>(io_state, cells, out);
    SetCounters(io_state, cells);
}

void BM_CellsUtf8ToUtf16_Icu(benchmark::State& io_state)
{
    const Cells& cells = MakeCells(static_cast<int>(io_state.range(0)), static_cast<std::size_t>(io_state.range(1)), false);
    std::vector<char> out(cells.m_outputBytes);
    const std::size_t count = cells.m_outputs.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            UErrorCode status = U_ZERO_ERROR;
            std::int32_t length = 0;
            const std::size_t room = ((i + 1 < count) ? cells.m_outputs[i + 1] : out.size()) - cells.m_outputs[i];
            u_strFromUTF8(reinterpret_cast<UChar*>(out.data() + cells.m_outputs[i]), static_cast<std::int32_t>(room / 2),
                          &length, cells.m_text.data() + cells.m_starts[i],
                          static_cast<std::int32_t>(cells.m_starts[i + 1] - cells.m_starts[i]), &status);
            benchmark::DoNotOptimize(length);
        }
        benchmark::ClobberMemory();
    }
    SetCounters(io_state, cells);
}

void BM_CellsUtf16ToUtf8_Ovconv(benchmark::State& io_state)
{
    const Cells& cells = MakeCells(static_cast<int>(io_state.range(0)), static_cast<std::size_t>(io_state.range(1)), true);
    std::vector<char> out(cells.m_outputBytes);
    Ours<OVCONV_UTF16LE, OVCONV_UTF8>(io_state, cells, out);
    SetCounters(io_state, cells);
}

void BM_CellsUtf16ToUtf8_Icu(benchmark::State& io_state)
{
    const Cells& cells = MakeCells(static_cast<int>(io_state.range(0)), static_cast<std::size_t>(io_state.range(1)), true);
    std::vector<char> out(cells.m_outputBytes);
    const std::size_t count = cells.m_outputs.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            UErrorCode status = U_ZERO_ERROR;
            std::int32_t length = 0;
            const std::size_t room = ((i + 1 < count) ? cells.m_outputs[i + 1] : out.size()) - cells.m_outputs[i];
            u_strToUTF8(out.data() + cells.m_outputs[i], static_cast<std::int32_t>(room), &length,
                        reinterpret_cast<const UChar*>(cells.m_text.data() + cells.m_starts[i]),
                        static_cast<std::int32_t>((cells.m_starts[i + 1] - cells.m_starts[i]) / 2), &status);
            benchmark::DoNotOptimize(length);
        }
        benchmark::ClobberMemory();
    }
    SetCounters(io_state, cells);
}

// The output bytes of the ASCII cells to UTF-16 (twice their input), copied from a buffer of
// that size: the rate a converter of ASCII is measured against.
void BM_CellsAsciiOutputBytes_Memcpy(benchmark::State& io_state)
{
    const Cells& cells = MakeCells(MixedText::kAscii, static_cast<std::size_t>(io_state.range(1)), false);
    std::vector<char> out(cells.m_outputBytes);
    const std::vector<char> wide(2 * cells.m_text.size(), 'a');
    const std::size_t count = cells.m_outputs.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::size_t bytes = 2 * (cells.m_starts[i + 1] - cells.m_starts[i]);
            std::memcpy(out.data() + cells.m_outputs[i], wide.data() + 2 * cells.m_starts[i], bytes);
        }
        benchmark::ClobberMemory();
    }
    SetCounters(io_state, cells);
}

#define ORVEX_CELL_PAIR(pair)                                                                                         \
    BENCHMARK(BM_Cells##pair##_Ovconv)->ArgsProduct({{MixedText::kMixed}, {16, 64, 1024}})->ArgNames({"kind", "cell"}); \
    BENCHMARK(BM_Cells##pair##_Icu)->ArgsProduct({{MixedText::kMixed}, {16, 64, 1024}})->ArgNames({"kind", "cell"});
ORVEX_CELL_PAIR(Utf8ToUtf16)
ORVEX_CELL_PAIR(Utf16ToUtf8)
BENCHMARK(BM_CellsUtf8ToUtf16_Ovconv)->ArgsProduct({{MixedText::kAscii}, {16, 64, 1024, 65536}})->ArgNames({"kind", "cell"});
BENCHMARK(BM_CellsAsciiOutputBytes_Memcpy)->ArgsProduct({{MixedText::kAscii}, {16, 64, 1024, 65536}})->ArgNames({"kind", "cell"});

} // namespace

BENCHMARK_MAIN();
