// Exact numeric text: parse quietly, and when it parses, format, rescale and key it.
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Orvex::Support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    TDWExactNumericType value(text.data(), static_cast<std::uint32_t>(text.size()), false);
    // A text that is no number ends here; the checks below hold only for a valid value.
    if (!value.IsValid())
    {
        return 0;
    }
    const std::string printed = value.ToString(true);
    // The printed text must give an equal number, judged by Compare rather than by the characters,
    // since the input may have been written differently.
    const TDWExactNumericType back(printed, true);
    if (0 != back.Compare(value))
    {
        __builtin_trap();
    }
    unsigned char key[TDWExactNumericType::SORT_KEY_LENGTH];
    const std::uint32_t length = value.GetSortKey(key, sizeof(key));
    // The key is read back using the length GetSortKey returned, not the size of the buffer, and
    // must give an equal number.
    if (0 != TDWExactNumericType(key, length, false).Compare(value))
    {
        __builtin_trap();
    }
    (void)value.Hash(1);
    // The conversions below share these flags and nothing reads them: overflow and truncation are
    // allowed outcomes.
    bool overflow = false;
    bool truncated = false;
    (void)value.ToDouble(overflow);
    (void)value.ToSingle(overflow);
    (void)value.GetInt64(overflow);
    SQL_NUMERIC_STRUCT numeric;
    value.ToSqlNumericStruct(numeric, overflow, truncated);
    value.ToSqlNumericStruct(numeric, 38, 9, overflow, truncated);
    return 0;
}
