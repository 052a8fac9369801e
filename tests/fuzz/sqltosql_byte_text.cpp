// Hexadecimal text into binary and text into a GUID, narrow and wide: every outcome is a result,
// a decoded value has half the text's length, a GUID read is valid and reads back from its text.
#include "SqlToSqlFuzz.h"

#include "Support/TypedDataWrapper/TDWGuid.h"

using namespace SqlToSqlFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    Frame& frame = Frame::Get();
    Holder sources[3];
    frame.Sources(std::string(reinterpret_cast<const char*>(in_data), in_size), sources);
    for (Holder& source : sources)
    {
        Holder binary = frame.Make(SQL_VARBINARY, false);
        const AutoPtr<ConversionResult> decoded = frame.Run(source, binary);
        if ((nullptr == decoded.Get()) && (binary.data->GetLength() != binary.data->GetConvertedLength()))
        {
            __builtin_trap();
        }
        Holder guid = frame.Make(SQL_GUID, false);
        const AutoPtr<ConversionResult> read = frame.Run(source, guid);
        const TDWGuid& value = *reinterpret_cast<const TDWGuid*>(guid.data->GetBuffer());
        if (nullptr == read.Get())
        {
            char text[37];
            value.ToCharArray(text, true);
            TDWGuid again;
            again.Set(text, 36, false);
            if (!value.IsValid() || !again.IsValid() || (0 != std::memcmp(&again, &value, 16)))
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
