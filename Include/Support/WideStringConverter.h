// The process's wide-string converter: a copy for UTF-16LE, the fast transcoder for UTF-8,
// latin1, cp1252 and ibm-5348, and conversion-library converters lent from one pool per encoding
// for everything else. Safe for concurrent use.
#ifndef ORVEX_SUPPORT_WIDESTRINGCONVERTER_H
#define ORVEX_SUPPORT_WIDESTRINGCONVERTER_H

#include <vector>

#include "Support/CriticalSection.h"
#include "Support/IWStringConverter.h"

struct UConverter;

namespace Orvex { namespace Support {

class WideStringConverter : public IWStringConverter
{
public:
    WideStringConverter();
    ~WideStringConverter() override;

    WideStringConverter(const WideStringConverter&) = delete;
    WideStringConverter& operator=(const WideStringConverter&) = delete;

    using IWStringConverter::ConvertFromWString;
    using IWStringConverter::GetLengthAsEncoding;
    using IWStringConverter::GetUpperBoundLengthAsEncoding;

    void ConvertToWString(
        const void* in_source,
        std::int32_t in_lengthInBytes,
        EncodingType in_encType,
        orvex_wstring& out_string) override;

    std::int32_t GetUpperBoundLengthAsEncoding(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        EncodingType in_encType) override;

    std::uint32_t GetLengthAsEncoding(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        EncodingType in_encType) override;

    std::uint32_t ConvertFromWString(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        void* out_buffer,
        std::int32_t in_bufferLength,
        EncodingType in_encType,
        bool& out_isTruncated) override;

    std::int32_t GetNulTerminatedStringLength(const void* in_source, EncodingType in_encType) override;

    bool ConvertFromASCIIString(
        const char* in_source,
        std::int32_t in_length,
        void* out_buffer,
        std::int32_t in_bufferLength,
        EncodingType in_encType,
        bool in_addTerminator) override;

    bool ConvertToASCIIString(
        const void* in_source,
        std::int32_t in_lengthInBytes,
        EncodingType in_encType,
        char* out_buffer,
        std::int32_t in_bufferLength) override;

    // Idle converters in the pool of an encoding.
    std::size_t GetPooledConverterCount(EncodingType in_encType) const;

private:
    struct Pool
    {
        std::vector<UConverter*> m_idle;
        CriticalSection m_lock;
    };

    // The loan of one converter for the length of a call; it goes back to its pool reset.
    class AutoPoolConverter
    {
    public:
        AutoPoolConverter(WideStringConverter& in_owner, EncodingType in_encType);
        ~AutoPoolConverter();
        AutoPoolConverter(const AutoPoolConverter&) = delete;
        AutoPoolConverter& operator=(const AutoPoolConverter&) = delete;

        UConverter* Get() const { return m_converter; }

    private:
        Pool& m_pool;
        UConverter* m_converter;
    };

    // The pool of an encoding; a number outside 0 to ENC_MAX fails an assertion.
    Pool& CheckedPool(EncodingType in_encType) const;

    // Only the idle lists change, each under its own lock.
    mutable Pool m_pools[ENC_COUNT];
};

}}

#endif
