// Description of one SQL type: the ODBC descriptor attributes over the shared type fields.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATA_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class IConversionFlagsSource;
class SqlTypeMetadataFactory;

class SqlTypeMetadata : public TypeMetadata
{
public:
    // Empty; the factory fills it. The factory must outlive it.
    explicit SqlTypeMetadata(SqlTypeMetadataFactory& in_factory);
    ~SqlTypeMetadata() override;

    // Exact numerics: no negative precision or scale. Intervals: leading precision 0 to 9.
    void CheckValidity() const override;

    // Computed for character, binary, exact numeric, time, timestamp and interval types; the
    // stored value otherwise.
    virtual std::int64_t GetColumnSize() const;
    virtual std::int64_t GetDisplaySize() const;
    // Alignment in bytes of a value of the SQL type.
    virtual std::uint32_t GetAlignment() const;
    virtual void SetScale(std::int16_t in_scale);
    // Checked for intervals, exact numerics, times and timestamps (BadPrecisionException); an
    // exact numeric's octet length follows the precision.
    virtual void SetPrecision(std::int16_t in_precision);
    virtual AutoPtr<SqlTypeMetadata> Clone() const;

    // Computed for character and binary types by their octet-length modes; saturates at the
    // largest signed 64-bit value.
    std::int64_t GetOctetLength() const;

    // The factory's flags source; null when none was associated.
    IConversionFlagsSource* GetConversionFlagsSource() const;
    SqlTypeMetadataFactory& GetFactory() const { return *m_factory; }

    void SetColumnSize(std::uint64_t in_size) { m_columnSize = in_size; }
    void SetDisplaySize(std::uint64_t in_size) { m_displaySize = in_size; }
    void SetOctetLength(std::uint64_t in_length) { m_octetLength = in_length; }

    std::int16_t GetDataSourceType() const { return m_dataSourceType; }
    void SetDataSourceType(std::int16_t in_type) { m_dataSourceType = in_type; }
    std::int16_t GetSqlType() const { return m_sqlType; }
    void SetSqlType(std::int16_t in_type) { m_sqlType = in_type; }
    std::uint16_t GetUserDataType() const { return m_userDataType; }
    void SetUserDataType(std::uint16_t in_type) { m_userDataType = in_type; }
    std::int16_t GetVerboseType() const { return m_verboseType; }
    void SetVerboseType(std::int16_t in_type) { m_verboseType = in_type; }
    std::int16_t GetDataTypeVersion() const { return m_dataTypeVersion; }
    void SetDataTypeVersion(std::int16_t in_version) { m_dataTypeVersion = in_version; }
    std::int16_t GetIntervalCode() const { return m_intervalCode; }
    void SetIntervalCode(std::int16_t in_code) { m_intervalCode = in_code; }
    std::int16_t GetScale() const { return m_scale; }
    std::int16_t GetPrecision() const { return m_precision; }

    const orvex_wstring& GetLiteralPrefix() const { return m_literalPrefix; }
    void SetLiteralPrefix(const orvex_wstring& in_text) { m_literalPrefix = in_text; }
    const orvex_wstring& GetLiteralSuffix() const { return m_literalSuffix; }
    void SetLiteralSuffix(const orvex_wstring& in_text) { m_literalSuffix = in_text; }
    const orvex_wstring& GetLocalTypeName() const { return m_localTypeName; }
    void SetLocalTypeName(const orvex_wstring& in_name) { m_localTypeName = in_name; }
    const orvex_wstring& GetTypeName() const { return m_typeName; }
    void SetTypeName(const orvex_wstring& in_name) { m_typeName = in_name; }

    TDWBufferOwnership GetBufferOwnership() const { return m_bufferOwnership; }
    void SetBufferOwnership(TDWBufferOwnership in_ownership) { m_bufferOwnership = in_ownership; }
    // 0 stored octet length, 1 length counts code units, 2 length counts code points.
    std::int32_t GetCharOctetLengthMode() const { return m_charOctetLengthMode; }
    void SetCharOctetLengthMode(std::int32_t in_mode) { m_charOctetLengthMode = in_mode; }
    // 0 stored octet length, 1 length counts bytes.
    std::int32_t GetBinaryOctetLengthMode() const { return m_binaryOctetLengthMode; }
    void SetBinaryOctetLengthMode(std::int32_t in_mode) { m_binaryOctetLengthMode = in_mode; }

    bool IsFixedPrecScale() const { return m_isFixedPrecScale; }
    void SetIsFixedPrecScale(bool in_value) { m_isFixedPrecScale = in_value; }
    bool IsUnsigned() const { return m_isUnsigned; }
    // Through the factory's SetTypeSign: a change of sign can change the type value.
    void SetIsUnsigned(bool in_isUnsigned);
    bool IsWideType() const { return m_isWideType; }
    void SetIsWideType(bool in_value) { m_isWideType = in_value; }

protected:
    SqlTypeMetadata(const SqlTypeMetadata&) = default;

private:
    friend class SqlTypeMetadataFactory;

    SqlTypeMetadata& operator=(const SqlTypeMetadata&) = delete;

    // Display digits of an exact numeric (the DECIMAL of user type 0 counts 134).
    std::int64_t GetExactNumericDigits() const;

    SqlTypeMetadataFactory* m_factory;
    std::uint64_t m_columnSize;
    std::uint64_t m_displaySize;
    std::uint64_t m_octetLength;
    std::int16_t m_dataSourceType;
    std::int16_t m_sqlType;
    std::uint16_t m_userDataType;
    std::int16_t m_verboseType;
    std::int16_t m_dataTypeVersion;
    std::int16_t m_intervalCode;
    std::int16_t m_scale;
    std::int16_t m_precision;
    orvex_wstring m_literalPrefix;
    orvex_wstring m_literalSuffix;
    orvex_wstring m_localTypeName;
    orvex_wstring m_typeName;
    TDWBufferOwnership m_bufferOwnership;
    std::int32_t m_charOctetLengthMode;
    std::int32_t m_binaryOctetLengthMode;
    bool m_isFixedPrecScale;
    bool m_isUnsigned;
    bool m_isWideType;
};

}} // namespace Orvex::Support

#endif
