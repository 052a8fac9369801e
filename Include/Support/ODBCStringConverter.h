// The process's ODBC string converter. Its wide encoding is the driver manager's, taken once at
// construction. Reading goes through the wide-string converter; writing SQLWCHAR text uses one
// conversion-library converter of its own under a lock.
#ifndef ORVEX_SUPPORT_ODBCSTRINGCONVERTER_H
#define ORVEX_SUPPORT_ODBCSTRINGCONVERTER_H

#include "Support/CriticalSection.h"
#include "Support/IODBCStringConverter.h"
#include "Support/IWStringConverter.h"

struct UConverter;

namespace Orvex { namespace Support {

class ODBCStringConverter : public IODBCStringConverter
{
public:
    // in_wideStringConverter (the platform's) must outlive this object. Raises
    // "ICUCreateUConverterErr" when the wide encoding has no converter.
    explicit ODBCStringConverter(IWStringConverter& in_wideStringConverter);
    ~ODBCStringConverter() override;

    ODBCStringConverter(const ODBCStringConverter&) = delete;
    ODBCStringConverter& operator=(const ODBCStringConverter&) = delete;

    using IODBCStringConverter::ConvertSQLCHARCharsToWString;

    std::int32_t ConvertWStringToSQLWCHARString(
        const orvex_wstring& in_source,
        SQLWCHAR* out_buffer,
        std::int32_t in_bufferLength,
        bool in_isLengthInBytes,
        bool& out_isTruncated) override;

    std::int32_t GetLengthAsSQLWCHARString(const orvex_wstring& in_source, bool in_isLengthInBytes) override;

    void ConvertSQLWCHARCharsToWString(
        const SQLWCHAR* in_buffer,
        std::int32_t in_length,
        bool in_isLengthInBytes,
        orvex_wstring& out_string,
        bool in_useWholeLength) override;

    void ConvertSQLCHARCharsToWString(
        const SQLCHAR* in_buffer,
        EncodingType in_encType,
        std::int32_t in_lengthInBytes,
        bool in_reserved,
        orvex_wstring& out_string) override;

    std::int64_t GetSQLCHARToSQLWCHARMaxBufferLength(
        const SQLCHAR* in_buffer,
        std::int32_t in_lengthInBytes,
        bool in_isLengthInBytes,
        bool in_countTerminator) override;

    // Byte length of the null-terminated SQLWCHAR text, terminator excluded.
    std::int32_t GetSQLWCHARStringLength(const SQLWCHAR* in_buffer);

    // Discards state a conversion left in the converter. The caller holds the lock.
    void FlushConverter();

    EncodingType GetEncoding() const { return m_encoding; }

private:
    const EncodingType m_encoding;
    const std::uint8_t m_codeUnitSize;
    const std::uint8_t m_maxCodeUnitsInCodePoint;
    const std::uint8_t m_maxBytesInCodePoint;
    UConverter* m_converter;
    CriticalSection m_converterLock;
    bool m_needsReset;
    IWStringConverter& m_wideStringConverter;
};

}}

#endif
