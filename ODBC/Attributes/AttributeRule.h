// One row of a handle's attribute table: the value type, who keeps the value, when the application
// may set it and the SQLSTATE of a refusal, the values the ODBC layer accepts, its default, and
// whether the data store may replace a value and an ODBC 3 connection may take it.
#ifndef ORVEX_ODBC_ATTRIBUTERULE_H
#define ORVEX_ODBC_ATTRIBUTERULE_H

#include "Support/AttributeData.h"

#include <sql.h>

#include <cstddef>

namespace Orvex {
namespace ODBC {

struct AttributeRule
{
    // Who keeps the value.
    enum Holder
    {
        HELD_BY_ODBC_LAYER,
        HELD_BY_DATA_STORE,
        // A header field of one of the statement's descriptors.
        HELD_IN_DESCRIPTOR_HEADER,
        // One of the statement's descriptors itself.
        HELD_AS_DESCRIPTOR,
        // Not an attribute of the handle: named only to be refused.
        HELD_NOWHERE
    };

    // When the application may set it; a set the rule forbids is refused with m_refusal.
    enum Setting
    {
        SET_ANY_TIME,
        SET_NEVER,
        // Switching it on needs SQL_GETINFO(SQL_ASYNC_MODE) other than SQL_AM_NONE.
        SET_ON_NEEDS_ASYNC_MODE,
        // Switching it on needs SQL_GETINFO(SQL_ASYNC_DBC_FUNCTIONS) SQL_ASYNC_DBC_CAPABLE.
        SET_ON_NEEDS_ASYNC_DBC_FUNCTIONS,
        // Switching it on needs the connection's SQL_ATTR_AUTO_IPD.
        SET_ON_NEEDS_AUTO_IPD,
        // Needs a driver that offers the translation attributes.
        SET_NEEDS_TRANSLATION
    };

    // The refusal of a set the setting forbids.
    enum Refusal
    {
        NO_REFUSAL,
        // HY092 "InvalidAttrIdent" with the attribute's number.
        HY092_UNKNOWN_ATTRIBUTE,
        // HY092 "CannotSetReadOnlyAttr".
        HY092_READ_ONLY,
        // HY017 "CannotSetImpDescHandle".
        HY017_IMPLEMENTATION_DESCRIPTOR,
        // HYC00 "SetAsyncEnabNotSupported".
        HYC00_NO_ASYNC,
        // HYC00 "AutoPopIpdNotSupported".
        HYC00_NO_AUTO_IPD,
        // HYC00 "DTCNotSupported".
        HYC00_NO_DISTRIBUTED_TRANSACTIONS
    };

    // The values the ODBC layer accepts; another is HY024, or for ZERO_ELSE_KEPT a 01S02 warning
    // that leaves the value as it was.
    enum Values
    {
        ANY_VALUE,
        ZERO_OR_ONE,
        ZERO_ONLY,
        ZERO_ELSE_KEPT,
        INSENSITIVE_ONLY,
        READ_ONLY_CONCURRENCY_ONLY,
        RESET_YES_ONLY,
        NOT_ZERO
    };

    static const SQLLEN NO_DEFAULT = -1;

    SQLINTEGER m_attribute;
    Support::AttributeType m_type;
    Holder m_holder;
    Setting m_setting;
    Refusal m_refusal;
    Values m_values;
    // The value a statement starts with when the connection gives none; NO_DEFAULT for none.
    SQLLEN m_default;
    // Whether the data store may put a similar value in place of one it does not support.
    bool m_similarValueAllowed;
    // Whether an ODBC 3 application sets it on statements only: on the connection it is HY092
    // "InvalidAttrIdent".
    bool m_statementsOnlyForODBC3;

    bool Accepts(SQLULEN in_value) const;

    // Throws the refusal of this row's setting (an ErrorException).
    [[noreturn]] void Refuse() const;

    // Throws HY092 "InvalidAttrIdent" with the attribute's number.
    [[noreturn]] static void RefuseUnknown(SQLINTEGER in_attribute);

    // HY024 "InvalidAttrVal".
    [[noreturn]] static void RefuseValue();

    // The row of an attribute in a table sorted by number, or null.
    static const AttributeRule* Find(const AttributeRule* in_rows, std::size_t in_count, SQLINTEGER in_attribute);

    template <std::size_t N>
    static const AttributeRule* Find(const AttributeRule (&in_rows)[N], SQLINTEGER in_attribute)
    {
        return Find(in_rows, N, in_attribute);
    }

    template <std::size_t N>
    static constexpr bool IsSortedByNumber(const AttributeRule (&in_rows)[N])
    {
        for (std::size_t i = 1; i < N; ++i)
        {
            if (in_rows[i - 1].m_attribute >= in_rows[i].m_attribute)
            {
                return false;
            }
        }
        return true;
    }
};

} // namespace ODBC
} // namespace Orvex

#endif
