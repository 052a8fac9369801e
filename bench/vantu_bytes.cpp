// BYTES cells of a result page into their bytes: the cell's Base64 text checked and decoded, as
// the first part of a BYTES cell read does, for cells of 16 bytes to 1 MB.
#include "Source/Utils/CellValues/VCellTextDecoder.h"

#include "Support/AutoArrayPtr.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

std::string Base64Of(std::size_t in_bytes)
{
    std::mt19937 random(7);
    std::string bytes(in_bytes, '\0');
    for (char& c : bytes)
    {
        c = static_cast<char>(random() & 0xFF);
    }
    std::string text(4 * ((in_bytes + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

void BM_BytesCellDecoded(benchmark::State& io_state)
{
    const std::size_t size = static_cast<std::size_t>(io_state.range(0));
    const std::string text = Base64Of(size);
    const VCellTextDecoder decoder(nullptr, std::vector<_CVCellMetadata>(1), false);
    for (auto _ : io_state)
    {
        AutoArrayPtr<unsigned char> bytes;
        decoder.RestStringToVarBinary(text, bytes);
        benchmark::DoNotOptimize(bytes.Get());
        if (bytes.GetLength() != size)
        {
            io_state.SkipWithError("the bytes are not the value's");
            break;
        }
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * static_cast<std::int64_t>(size));
}

} // namespace

BENCHMARK(BM_BytesCellDecoded)->Arg(16)->Arg(1024)->Arg(65536)->Arg(1 << 20)->ArgName("bytes");

BENCHMARK_MAIN();
