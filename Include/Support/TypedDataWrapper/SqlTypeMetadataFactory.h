// Makes SQL type descriptions with the standard defaults of every ODBC SQL type; a driver takes
// over custom types through the virtual hooks, which are asked first.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATAFACTORY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATAFACTORY_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class IConversionFlagsSource;
class SqlDataTypeUtilities;

class SqlTypeMetadataFactory
{
public:
    // Missing encodings are the process-wide database encodings; missing utilities (null) are
    // the process-wide instance.
    SqlTypeMetadataFactory();
    SqlTypeMetadataFactory(EncodingType in_charEncoding, EncodingType in_wcharEncoding);
    explicit SqlTypeMetadataFactory(SqlDataTypeUtilities* in_sqlTypeUtils);
    SqlTypeMetadataFactory(
        SqlDataTypeUtilities* in_sqlTypeUtils,
        EncodingType in_charEncoding,
        EncodingType in_wcharEncoding);
    SqlTypeMetadataFactory(const SqlTypeMetadataFactory&) = delete;
    SqlTypeMetadataFactory& operator=(const SqlTypeMetadataFactory&) = delete;
    virtual ~SqlTypeMetadataFactory();

    // Hooks; the base declines each.
    virtual AutoPtr<SqlTypeMetadata> CreateNewCustomSqlTypeMetadata(
        std::int16_t in_sqlType,
        bool in_isUnsigned,
        TDWBufferOwnership in_ownership);
    virtual bool SetCustomTypeDefaults(std::int16_t in_sqlType, SqlTypeMetadata& io_metadata);
    virtual bool SetCustomTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);
    // True (unsigned) for SQL_TINYINT only.
    virtual bool GetStandardSignednessDefaults(std::int16_t in_sqlType);

    // The custom hook's description, else a standard one. SupportException "SQLTypeNotSupported"
    // for a code without defaults.
    AutoPtr<SqlTypeMetadata> CreateNewSqlTypeMetadata(
        std::int16_t in_sqlType,
        bool in_isUnsigned = false,
        TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED);

    void SetupStandardMetadata(
        SqlTypeMetadata& io_metadata,
        std::int16_t in_sqlType,
        bool in_isUnsigned,
        TDWBufferOwnership in_ownership);

    // Re-types a description in place: the custom hook, else the standard defaults.
    void SetTypeDefaults(std::int16_t in_sqlType, SqlTypeMetadata& io_metadata);
    // The defaults of the code, keeping the sizes that the code keeps.
    void SetStandardTypeDefaults(std::int16_t in_sqlType, SqlTypeMetadata& io_metadata);

    // Nothing when the description already has that sign.
    void SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);
    void SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    void SetSqlCharEncoding(EncodingType in_encoding) { m_sqlCharEncoding = in_encoding; }
    EncodingType GetSqlCharEncoding() const { return m_sqlCharEncoding; }
    void SetSqlWCharEncoding(EncodingType in_encoding) { m_sqlWCharEncoding = in_encoding; }
    EncodingType GetSqlWCharEncoding() const { return m_sqlWCharEncoding; }

    void SetSqlDataTypeUtilities(SqlDataTypeUtilities* in_sqlTypeUtils) { m_sqlTypeUtils = in_sqlTypeUtils; }
    SqlDataTypeUtilities* GetSqlDataTypeUtilities() const { return m_sqlTypeUtils; }

    // Not owned.
    void AssociateConversionFlagsSource(IConversionFlagsSource* in_source) { m_flagsSource = in_source; }
    IConversionFlagsSource* GetConversionFlagsSource() const { return m_flagsSource; }

private:
    // Own utilities, else the process-wide instance.
    const SqlDataTypeUtilities& SqlTypeUtilities() const;

    SqlDataTypeUtilities* m_sqlTypeUtils;
    EncodingType m_sqlCharEncoding;
    EncodingType m_sqlWCharEncoding;
    IConversionFlagsSource* m_flagsSource;
};

}} // namespace Orvex::Support

#endif
