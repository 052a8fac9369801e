// The attribute store of one statement handle: ODBC-layer attributes, data-store properties with
// similar-value replacement and revert, descriptor header and handle forwarding.
#ifndef ORVEX_ODBC_STATEMENTATTRIBUTES_H
#define ORVEX_ODBC_STATEMENTATTRIBUTES_H

#include "Attributes/AttributeRule.h"
#include "Attributes/Attributes.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "Support/AutoPtr.h"

#include <map>

namespace Orvex {
namespace ODBC {

class Connection;
class ConnectionAttributes;
class Statement;

class StatementAttributes : public Attributes
{
public:
    StatementAttributes(Statement& in_statement, Connection& in_connection);
    ~StatementAttributes() override;

    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    void GetAttribute(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength) override;

    // Owned by the store or the data-store statement; never destroyed by the caller. Descriptor
    // attributes are not answered here.
    const Support::AttributeData* GetAttribute(SQLINTEGER in_attribute);

    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;

    // Puts back the data-store values held before a similar-value replacement.
    void RevertToSavedSettings();

    // Hears no more of the connection's attribute changes, once a change on another thread that
    // reaches this store has ended; the statement's release calls it before any of it goes.
    void LeaveConnection();

    // Sets the ARD's bind type to the row bind type set on the connection (SQL_BIND_TYPE of an
    // ODBC 2 application), when there is one. Called as the statement gets its first state, under
    // the connection store's lock, the statement's call lock and its state lock.
    void TakeConnectionRowBindType();

    bool IsCustomAttribute(SQLINTEGER in_attribute);
    Support::AttributeType GetCustomAttributeType(SQLINTEGER in_attribute);

    static bool IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value);

    // A new native value; ODBCInternalException "ObtainDefaultStmtAttrValueFailed" otherwise.
    static Support::AttributeData* GetNewODBCSpecDefaultValue(SQLINTEGER in_attribute);

    void GetDescHeaderAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength);
    void SetDescHeaderAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);
    void GetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER out_value);
    void SetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER in_value);

    // Convenience reads of ODBC-layer values (native width).
    SQLULEN GetNativeAttribute(SQLINTEGER in_attribute);

private:
    void ApplyDefaults();

    // The value type of a statement attribute or of a custom property; HY092 for neither.
    Support::AttributeType ValueTypeOf(SQLINTEGER in_attribute);

    // Keeps an ODBC-layer value the row accepts; an asynchronous switch also changes the execution
    // mode, which goes back when the value cannot be kept. False when the value was answered with
    // 01S02 and not kept.
    bool KeepOnODBCLayer(
        const AttributeRule& in_rule, SQLULEN in_value, Support::AutoPtr<Support::AttributeData>& io_value);

    // Hands the value to the data-store statement (a custom property, or a property replaced by a
    // similar value it supports). False when nothing changed: the value was held already, or an
    // open cursor keeps the old one (01S02).
    bool HandToDataStore(SQLINTEGER in_attribute, Support::AutoPtr<Support::AttributeData>& io_value);

    // Puts the data store's similar value in place of one it does not support, saving the value
    // held before for the revert (01S02); HY024 when the attribute takes no similar value.
    void ReplaceWithSimilarValue(
        SQLINTEGER in_attribute,
        DSI::DSIStmtPropertyKey in_key,
        const Support::AttributeData* in_current,
        Support::AutoPtr<Support::AttributeData>& io_value);

    Statement& m_statement;
    ConnectionAttributes* m_connectionAttributes;
    std::map<SQLINTEGER, Support::AttributeData*> m_savedSettings;
};

} // namespace ODBC
} // namespace Orvex

#endif
