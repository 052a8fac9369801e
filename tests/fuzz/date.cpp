// TDWDate text: parse quietly; a valid value formats and parses back to itself.
#include "Support/TypedDataWrapper/TDWDate.h"

#include <cstdint>
#include <string>

using namespace Orvex::Support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 256)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    // With false, a text that is no date leaves a value that IsValid() rejects, which is an
    // ordinary outcome here.
    const TDWDate value(text.data(), static_cast<std::uint32_t>(text.size()), false);
    if (!value.IsValid())
    {
        return 0;
    }
    const std::string printed = value.ToString();
    // Nothing catches an exception around this second parse, so a printed date that it refused by
    // throwing would end the run just as the trap does.
    if (!(TDWDate(printed, true) == value))
    {
        __builtin_trap();
    }
    unsigned char key[TDWDate::SORTKEY_LENGTH];
    value.GetSortKey(key, sizeof(key));
    (void)value.Hash(reinterpret_cast<const unsigned char*>(&value), 3);
    return 0;
}
