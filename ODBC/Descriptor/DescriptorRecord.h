// The common part of a descriptor record: verbose type, datetime/interval subcode and the
// ODBC type legality and consistency rules.
#ifndef ORVEX_ODBC_DESCRIPTORRECORD_H
#define ORVEX_ODBC_DESCRIPTORRECORD_H

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
} // namespace DSI
namespace Support {
class SqlCDataTypeUtilities;
class SqlDataTypeUtilities;
class TypeMetadata;
} // namespace Support

namespace ODBC {

class DescriptorRecord
{
public:
    virtual ~DescriptorRecord();

    virtual bool IsLegalGeneralType(std::int16_t in_type) const = 0;
    // Returns whether the concise type changed.
    virtual bool SetConciseType(std::int16_t in_conciseType) = 0;

    bool IsLegalType(std::int16_t in_type, std::int16_t in_conciseType) const;
    bool IsLegalConciseType(std::int16_t in_conciseType) const;
    void SetTypeAndIntervalCode(std::int16_t in_conciseType);
    bool SetType(std::int16_t in_type);
    // HY021 or HY104 when the record's type fields do not fit; runs only after a change.
    void CheckConsistency(std::int16_t in_conciseType, Support::TypeMetadata* in_metadata);
    void OnConsistencyPotentiallyViolated() { m_isConsistencyChecked = false; }

    std::int16_t GetVerboseType() const { return m_type; }
    std::int16_t GetIntervalCode() const { return m_intervalCode; }
    bool IsConsistencyChecked() const { return m_isConsistencyChecked; }
    DSI::IConnection& GetDSIConnection() const { return *m_connection; }

protected:
    DescriptorRecord(DSI::IConnection* in_connection, std::int16_t in_type, std::int16_t in_intervalCode);
    DescriptorRecord(const DescriptorRecord&) = default;

    std::int16_t m_type;
    std::int16_t m_intervalCode;
    DSI::IConnection* m_connection;
    Support::SqlDataTypeUtilities* m_sqlTypeUtilities;
    Support::SqlCDataTypeUtilities* m_cTypeUtilities;
    bool m_isConsistencyChecked;
};

} // namespace ODBC
} // namespace Orvex

#endif
