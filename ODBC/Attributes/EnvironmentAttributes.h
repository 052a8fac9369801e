// The attribute store of one environment handle: the ODBC version comes first (HY010 before it).
#ifndef ORVEX_ODBC_ENVIRONMENTATTRIBUTES_H
#define ORVEX_ODBC_ENVIRONMENTATTRIBUTES_H

#include "Attributes/Attributes.h"

#include <map>

namespace Orvex {
namespace ODBC {

class Environment;

class EnvironmentAttributes : public Attributes
{
public:
    // The driver manager's Unicode-type attribute.
    static const SQLINTEGER DM_UNICODE_TYPE_ATTRIBUTE = 1065;

    explicit EnvironmentAttributes(Environment* in_environment);
    ~EnvironmentAttributes() override;

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    void GetAttribute(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength) override;

    // Owned by the store or the data-store environment.
    const Support::AttributeData* GetAttribute(SQLINTEGER in_attribute);

    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    // HY010 "FuncSeqErr" while the version is not set.
    void CheckFunctionSequenceError() const;

    // SQL_ATTR_ODBC_VERSION as stored (2, 3 or 380).
    SQLINTEGER GetODBCVersion();

    // The value of attribute 1065 for a wide encoding (EncodingType).
    static SQLUINTEGER GetDMUnicodeTypeForEncoding(int in_encoding);

private:
    Environment* m_environment;
    std::map<SQLINTEGER, Support::AttributeType> m_types;
    bool m_isVersionSet;
};

} // namespace ODBC
} // namespace Orvex

#endif
