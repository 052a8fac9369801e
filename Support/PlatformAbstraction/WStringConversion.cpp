#include "WStringConversion.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <strings.h>
#include <memory>
#include <new>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/IWStringConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/StartupInitException.h"
#include "orvextools/trace.h"

static_assert(sizeof(wchar_t) == 4, "platform wide text is UTF-32");

namespace Orvex { namespace Support { namespace Impl {

namespace {

// An opened converter, closed on scope exit.
class ScopedConverter
{
public:
    explicit ScopedConverter(EncodingType in_encType) : m_converter(nullptr)
    {
        ORVEX_ASSERT_THROW(ENC_MAX >= in_encType);
        ORVEX_ASSERT_THROW(0 <= in_encType);
        const char* name = ICUUtils::s_encodings[in_encType];
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(name, &status);
        if (!m_converter || (U_FAILURE(status) && U_AMBIGUOUS_ALIAS_WARNING != status))
        {
            if (m_converter)
            {
                ucnv_close(m_converter);
                m_converter = nullptr;
            }
            ORVEX_TRACE(1, "ucnv_open() failed with %s", u_errorName(status));
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("ICUCreateUConverterErr"),
                std::vector<orvex_wstring>{ orvex_wstring(name) }));
        }
    }
    ~ScopedConverter() { ucnv_close(m_converter); }
    ScopedConverter(const ScopedConverter&) = delete;
    ScopedConverter& operator=(const ScopedConverter&) = delete;

    UConverter* Get() const { return m_converter; }

private:
    UConverter* m_converter;
};

[[noreturn]] void ThrowConvError(UErrorCode in_status)
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("ICUConvError"),
        std::vector<orvex_wstring>{ orvex_wstring(std::to_string(static_cast<int>(in_status))),
            orvex_wstring(u_errorName(in_status)) }));
}

// Measures the encoded text, then extracts it into a container of the right size.
template <class Container>
Container Extract(const icu::UnicodeString& in_source, EncodingType in_encoding)
{
    ScopedConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t byteLength = in_source.extract(nullptr, 0, converter.Get(), status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
    {
        ThrowConvError(status);
    }
    typedef typename Container::value_type Unit;
    const int32_t destByteLength = byteLength;
    if (sizeof(Unit) == sizeof(wchar_t))
    {
        ORVEX_ASSERT_THROW(0 == (destByteLength % sizeof(wchar_t)));
    }
    Container result;
    if (0 == byteLength)
    {
        return result;
    }
    result.resize(static_cast<std::size_t>(byteLength) / sizeof(Unit));
    status = U_ZERO_ERROR;
    const int32_t written = in_source.extract(reinterpret_cast<char*>(&result[0]), byteLength, converter.Get(), status);
    if (U_FAILURE(status))
    {
        ThrowConvError(status);
    }
    result.resize(static_cast<std::size_t>(written) / sizeof(Unit));
    return result;
}

// The platform's converter, while the platform object exists.
IWStringConverter* PlatformConverter()
{
    Platform* const platform = Platform::s_platform;
    return platform ? platform->GetWStringConverter() : nullptr;
}

// Encodes a non-empty string through the platform's converter.
template <class Container>
Container ExtractWithPlatform(IWStringConverter& in_converter, const orvex_wstring& in_source, EncodingType in_encoding)
{
    typedef typename Container::value_type Unit;
    const std::int32_t byteLength = in_converter.GetUpperBoundLengthAsEncoding(in_source, in_encoding);
    ORVEX_ASSERT_THROW(byteLength);
    if (sizeof(Unit) == sizeof(wchar_t))
    {
        ORVEX_ASSERT_THROW(byteLength % sizeof(wchar_t) == 0);
    }
    Container result(static_cast<std::size_t>(byteLength) / sizeof(Unit), Unit());
    bool isTruncated = false;
    const std::uint32_t written =
        in_converter.ConvertFromWString(in_source, &result[0], byteLength, in_encoding, isTruncated);
    ORVEX_ASSERT_THROW(!isTruncated);
    result.resize(written / sizeof(Unit));
    return result;
}

}

void WStringConversion::ConvertToWString(
    const void* in_data, int in_length, EncodingType in_encoding, orvex_wstring& io_string)
{
    if (IWStringConverter* converter = PlatformConverter())
    {
        converter->ConvertToWString(in_data, in_length, in_encoding, io_string);
        return;
    }
    if (ORVEX_NTS == in_length)
    {
        in_length = EncodingInfo::GetNullTerminatedStringLength(in_data, in_encoding);
    }
    ScopedConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::UnicodeString> converted(
        new icu::UnicodeString(static_cast<const char*>(in_data), in_length, converter.Get(), status));
    if (U_FAILURE(status))
    {
        if (U_MEMORY_ALLOCATION_ERROR == status)
        {
            ORVEX_THROW(std::bad_alloc());
        }
        ThrowConvError(status);
    }
    if (converted->isBogus())
    {
        ORVEX_THROW(std::bad_alloc());
    }
    io_string.SetImpl(converted.release());
}

std::string WStringConversion::ConvertToNarrow(const orvex_wstring& in_string, EncodingType in_encoding)
{
    if (IWStringConverter* converter = PlatformConverter())
    {
        return ExtractWithPlatform<std::string>(*converter, in_string, in_encoding);
    }
    return Extract<std::string>(*in_string.GetImpl(), in_encoding);
}

std::wstring WStringConversion::ConvertToPlatformWide(const orvex_wstring& in_string)
{
    if (IWStringConverter* converter = PlatformConverter())
    {
        return ExtractWithPlatform<std::wstring>(*converter, in_string, ENC_UTF32_LE);
    }
    return Extract<std::wstring>(*in_string.GetImpl(), ENC_UTF32_LE);
}

EncodingType WStringConversion::ReadAppCharEncoding()
{
    return OrvexSettingReader::GetAppCharEncoding();
}

void WStringConversion::LogToStdErr(const std::string& in_message)
{
    Platform::LogToStdErr(in_message);
}

}}}
