#include "Support/IWStringConverter.h"

namespace Orvex { namespace Support {

IWStringConverter::~IWStringConverter()
{
}

std::int32_t IWStringConverter::GetUpperBoundLengthAsEncoding(const orvex_wstring& in_source, EncodingType in_encType)
{
    return GetUpperBoundLengthAsEncoding(in_source.GetConstBuffer(), in_source.GetLength(), in_encType);
}

std::uint32_t IWStringConverter::GetLengthAsEncoding(const orvex_wstring& in_source, EncodingType in_encType)
{
    return GetLengthAsEncoding(in_source.GetConstBuffer(), in_source.GetLength(), in_encType);
}

std::uint32_t IWStringConverter::ConvertFromWString(
    const orvex_wstring& in_source,
    void* out_buffer,
    std::int32_t in_bufferLength,
    EncodingType in_encType,
    bool& out_isTruncated)
{
    return ConvertFromWString(
        in_source.GetConstBuffer(), in_source.GetLength(), out_buffer, in_bufferLength, in_encType, out_isTruncated);
}

}}
