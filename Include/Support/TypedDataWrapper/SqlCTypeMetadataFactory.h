// Makes C type descriptions with the standard defaults of every ODBC C type code; a driver takes
// over its own C codes through the virtual hooks.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATAFACTORY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATAFACTORY_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

namespace Orvex { namespace Support {

class SqlCDataTypeUtilities;

class SqlCTypeMetadataFactory
{
public:
    // The character encoding is the application's; null utilities are the process-wide ones.
    SqlCTypeMetadataFactory();
    explicit SqlCTypeMetadataFactory(SqlCDataTypeUtilities* in_cTypeUtils);
    SqlCTypeMetadataFactory(const SqlCTypeMetadataFactory&) = delete;
    SqlCTypeMetadataFactory& operator=(const SqlCTypeMetadataFactory&) = delete;
    virtual ~SqlCTypeMetadataFactory();

    // False below 16384; above, whether the C utilities support the custom code.
    virtual bool ShouldCallCreateNewCustomSqlCTypeMetadata(std::int16_t in_cType) const;
    // True when the hook reset the description itself; the base declines.
    virtual bool ResetCustomTypeDefaults(SqlCTypeMetadata& io_typeMetadata);
    // The base raises "InvalidOperation": a driver that reports custom C types overrides it.
    virtual AutoPtr<SqlCTypeMetadata> CreateNewCustomSqlCTypeMetadata(std::int16_t in_cType);

    // InvalidArgumentException for a code without defaults.
    AutoPtr<SqlCTypeMetadata> CreateNewSqlCTypeMetadata(std::int16_t in_cType);
    // Clears the kind flags, then the hook or the standard defaults of the description's code.
    void ResetTypeDefaults(SqlCTypeMetadata& io_typeMetadata);
    void SetupStandardTypeDefaults(SqlCTypeMetadata& io_typeMetadata);
    void SetupIntervalMetadata(SqlCTypeMetadata& io_typeMetadata);
    void SetupIntervalSecondsMetadata(SqlCTypeMetadata& io_typeMetadata);

    void SetCCharEncoding(EncodingType in_encoding) { m_cCharEncoding = in_encoding; }
    EncodingType GetCCharEncoding() const { return m_cCharEncoding; }
    void SetSqlCDataTypeUtilities(SqlCDataTypeUtilities* in_cTypeUtils) { m_cTypeUtils = in_cTypeUtils; }
    SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() const { return m_cTypeUtils; }

private:
    EncodingType m_cCharEncoding;
    SqlCDataTypeUtilities* m_cTypeUtils;
};

}} // namespace Orvex::Support

#endif
