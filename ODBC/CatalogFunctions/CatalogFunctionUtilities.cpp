/*
 * Checks the arguments of a catalog function call and prepares the search patterns that go with
 * it. The two public check methods each build a short-lived Checker over the statement and the
 * metadata-identifier flag, then pick the checks by function id, reading the arguments by their
 * position in the ODBC call. The first check that fails throws, so the order of the lines decides
 * which error the application sees. Limits, the escape character and feature support are asked of
 * the connection at each call. The pattern helpers measure or escape a text without changing their
 * input.
 */
#include "CatalogFunctions/CatalogFunctionUtilities.h"

#include "Connection/Connection.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "Driver/Driver.h"
#include "Statement/Statement.h"
#include "Statement/StatementInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "orvextools/trace.h"

#include <map>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const int ODBC_COMPONENT = 1;

// Output-column tags of the arguments that take a search pattern.
const std::int32_t TAG_SCHEMA = 1;
const std::int32_t TAG_TABLE = 2;
const std::int32_t TAG_PROCEDURE = 5;
const std::int32_t TAG_COLUMN = 10;

// Built at load; read-only afterwards.
const std::map<CatalogFunctionId, std::vector<std::int32_t>> m_patternFilterMap = {
    {CATALOG_FUNCTION_TABLES, {TAG_SCHEMA, TAG_TABLE}},
    {CATALOG_FUNCTION_TABLES_CATALOGS, {}},
    {CATALOG_FUNCTION_TABLES_SCHEMAS, {TAG_SCHEMA}},
    {CATALOG_FUNCTION_TABLES_TABLE_TYPES, {}},
    {CATALOG_FUNCTION_TABLE_PRIVILEGES, {TAG_SCHEMA, TAG_TABLE}},
    {CATALOG_FUNCTION_COLUMNS, {TAG_SCHEMA, TAG_TABLE, TAG_COLUMN}},
    {CATALOG_FUNCTION_COLUMN_PRIVILEGES, {TAG_COLUMN}},
    {CATALOG_FUNCTION_FOREIGN_KEYS, {}},
    {CATALOG_FUNCTION_PRIMARY_KEYS, {}},
    {CATALOG_FUNCTION_SPECIAL_COLUMNS, {}},
    {CATALOG_FUNCTION_STATISTICS, {}},
    {CATALOG_FUNCTION_PROCEDURES, {TAG_SCHEMA, TAG_PROCEDURE}},
    {CATALOG_FUNCTION_PROCEDURE_COLUMNS, {TAG_SCHEMA, TAG_PROCEDURE, TAG_COLUMN}},
    {CATALOG_FUNCTION_GET_TYPE_INFO, {}},
};

[[noreturn]] void Raise(DiagState in_state, const char* in_key)
{
    ORVEX_TRACE(1, "Throwing: %s", in_key);
    throw ErrorException(in_state, ODBC_COMPONENT, orvex_wstring(in_key));
}

// Carries the offending name as a message parameter besides the key, which Raise does not.
[[noreturn]] void RaiseWithName(DiagState in_state, const char* in_key, const orvex_wstring& in_name)
{
    ORVEX_TRACE(1, "Throwing: %s", in_key);
    throw ErrorException(in_state, ODBC_COMPONENT, orvex_wstring(in_key), std::vector<orvex_wstring>(1, in_name));
}

// For broken calls from inside the driver, such as too few arguments or an unknown id. It throws
// std::runtime_error and not ErrorException, so the error has no diagnostic state of its own.
[[noreturn]] void Assert(const std::string& in_rule)
{
    throw std::runtime_error(in_rule);
}

[[noreturn]] void InvalidEnum(CatalogFunctionId in_id)
{
    Assert("Invalid enum value " + std::to_string(static_cast<long long>(in_id)));
}

// Does not test the index: each case must first call RequireAtLeast, or compare the size itself,
// for the highest position it reads.
const orvex_wstring& Arg(const std::vector<Variant>& in_parameters, std::size_t in_index)
{
    return in_parameters[in_index].GetWStringValue();
}

// Follows the chain from the statement to its environment and answers false when a link is
// missing, so a statement without a parent connection or environment is treated like an
// application that did not ask for ODBC 2.
bool IsODBC2(Statement& in_statement)
{
    DSI::IConnection* connection = in_statement.GetDSIStatement()->GetParentConnection();
    DSI::IEnvironment* environment = connection ? connection->GetParentEnvironment() : nullptr;
    if (!environment)
    {
        return false;
    }
    return SQL_OV_ODBC2 == StatementInfo::ToUnsigned(environment->GetProperty(DSI::DSI_ENV_ODBC_VERSION), 3);
}

// The checks of one call, over the statement and the metadata-identifier flag.
class Checker
{
public:
    Checker(Statement& in_statement, bool in_isMetadataId) : m_statement(in_statement), m_isMetadataId(in_isMetadataId)
    {
    }

    // A null catalog is an error only when arguments are metadata identifiers and the data source
    // reports "Y" for SQL_CATALOG_NAME. The flag and the name are tested first, so the information
    // value is read only for a null name.
    void NullCatalog(const orvex_wstring& in_name)
    {
        if (m_isMetadataId && in_name.IsNull() &&
            (orvex_wstring("Y") == StatementInfo::GetInfoWString(m_statement, SQL_CATALOG_NAME)))
        {
            Raise(DIAG_INVALID_NULL_PTR, "InvalidNullCatalogName");
        }
    }

    void NullSchema(const orvex_wstring& in_name)
    {
        if (m_isMetadataId && in_name.IsNull())
        {
            Raise(DIAG_INVALID_NULL_PTR, "InvalidNullSchemaName");
        }
    }

    // Ignores the metadata-identifier flag, unlike the catalog, schema and procedure checks. Where
    // a null table is allowed for ordinary arguments, the caller has to test the flag before the
    // call.
    void NullTable(const orvex_wstring& in_name)
    {
        if (in_name.IsNull())
        {
            Raise(DIAG_INVALID_NULL_PTR, "InvalidNullTableName");
        }
    }

    void NullColumn(const orvex_wstring& in_name, bool in_flag)
    {
        if (in_flag && in_name.IsNull())
        {
            Raise(DIAG_INVALID_NULL_PTR, "InvalidNullColumnName");
        }
    }

    void NullProcedure(const orvex_wstring& in_name)
    {
        if (m_isMetadataId && in_name.IsNull())
        {
            Raise(DIAG_INVALID_NULL_PTR, "InvalidNullProcName");
        }
    }

    // Compares a name with the limit the connection reports under in_maxInfo. A pattern is
    // measured by what it can match, a plain name by its full length, and a name exactly as long
    // as the limit passes.
    void Length(const orvex_wstring& in_name, SQLUSMALLINT in_maxInfo, const char* in_key, bool in_isPattern)
    {
        const std::uint16_t maximum = StatementInfo::GetInfoUInt16(m_statement, in_maxInfo);
        // A limit of 0 means that there is no limit or that it is unknown, so nothing is measured.
        // The escape character is not looked at either, and a bad one goes unreported here.
        if (0 == maximum)
        {
            return;
        }
        std::int32_t length = 0;
        // With the metadata-identifier flag set, "%" and "_" are ordinary characters, so even an
        // argument that could be a pattern is measured in full. A null name counts as length 0 on
        // both paths.
        if (in_isPattern && !m_isMetadataId)
        {
            length = CatalogFunctionUtilities::GetActualLength(
                in_name, StatementInfo::GetInfoWString(m_statement, SQL_SEARCH_PATTERN_ESCAPE));
        }
        else if (!in_name.IsNull())
        {
            length = in_name.GetLength();
        }
        if (length > maximum)
        {
            RaiseWithName(DIAG_INVALID_STR_OR_BUFFER_LENGTH, in_key, in_name);
        }
    }

    void CatalogLength(const orvex_wstring& in_name, bool in_isPattern)
    {
        Length(in_name, SQL_MAX_CATALOG_NAME_LEN, "CatalogNameTooLong", in_isPattern);
    }
    void SchemaLength(const orvex_wstring& in_name, bool in_isPattern)
    {
        Length(in_name, SQL_MAX_SCHEMA_NAME_LEN, "SchemaNameTooLong", in_isPattern);
    }
    void TableLength(const orvex_wstring& in_name, bool in_isPattern)
    {
        Length(in_name, SQL_MAX_TABLE_NAME_LEN, "TableNameTooLong", in_isPattern);
    }
    void ColumnLength(const orvex_wstring& in_name, bool in_isPattern)
    {
        Length(in_name, SQL_MAX_COLUMN_NAME_LEN, "ColumnNameTooLong", in_isPattern);
    }
    void ProcedureLength(const orvex_wstring& in_name, bool in_isPattern)
    {
        Length(in_name, SQL_MAX_PROCEDURE_NAME_LEN, "ProcNameTooLong", in_isPattern);
    }

    // Raises only when the caller really names a catalog and the connection has none. A null or
    // empty name passes without a question to the connection, and so does "%" where the argument
    // is a pattern.
    void CatalogSupport(const orvex_wstring& in_name, bool in_isPattern)
    {
        if (Passes(in_name, in_isPattern))
        {
            return;
        }
        if (!DSI::DSIPropertyUtilities::HasCatalogSupport(DSIConnection()))
        {
            Raise(DIAG_OPTL_FEAT_NOT_IMPLD, "CatalogNameNotSupported");
        }
    }

    void SchemaSupport(const orvex_wstring& in_name, bool in_isPattern)
    {
        if (Passes(in_name, in_isPattern))
        {
            return;
        }
        if (!DSI::DSIPropertyUtilities::HasSchemaSupport(DSIConnection()))
        {
            Raise(DIAG_OPTL_FEAT_NOT_IMPLD, "SchemaNotSupported");
        }
    }

    // Variable bookmarks together with a forward-only cursor are refused. Either setting alone
    // passes, so both attributes have to be read from the statement.
    void Bookmarks()
    {
        if ((SQL_UB_VARIABLE == StatementInfo::GetAttributeValue(m_statement, SQL_ATTR_USE_BOOKMARKS)) &&
            (SQL_CURSOR_FORWARD_ONLY == StatementInfo::GetAttributeValue(m_statement, SQL_ATTR_CURSOR_TYPE)))
        {
            Raise(DIAG_OPTL_FEAT_NOT_IMPLD, "BookmarkNotSupportedForCursorType");
        }
    }

    // SQLGetTypeInfo's data type: all types, or a SQL type the connection knows.
    void DataType(const Variant& in_type)
    {
        const std::int16_t type = in_type.GetInt16Value();
        if ((SQL_ALL_TYPES != type) && !DSIConnection()->GetTypeConversionInfo()->IsSupportedSQLType(type))
        {
            Raise(DIAG_INVALID_SQL_DATA_TYPE, "SqlTypeNotSupported");
        }
    }

    bool IsMetadataId() const { return m_isMetadataId; }

private:
    // True when the argument restricts nothing. For a plain argument "%" is a literal name and
    // gives false, and a longer pattern such as "a%" gives false in either case.
    static bool Passes(const orvex_wstring& in_name, bool in_isPattern)
    {
        return in_name.IsNull() || (0 == in_name.GetLength()) || (in_isPattern && (orvex_wstring("%") == in_name));
    }

    DSI::IConnection* DSIConnection()
    {
        return m_statement.GetParentConnection()->GetDSIConnection();
    }

    Statement& m_statement;
    const bool m_isMetadataId;
};

void RequireAtLeast(const std::vector<Variant>& in_parameters, std::size_t in_size)
{
    if (in_parameters.size() < in_size)
    {
        Assert(std::to_string(in_size) + " <= in_parameters.size()");
    }
}

} // namespace

// Counts the characters a match must at least have, where "%" counts 0 and "_" counts 1. With the
// escape "\", the pattern "a\_b%" gives 3: one each for "a", the escaped "_" and "b". The escape
// is checked before the pattern, so an escape that is not one code unit long raises even for a
// null pattern.
std::int32_t CatalogFunctionUtilities::GetActualLength(const orvex_wstring& in_pattern, const orvex_wstring& in_escape)
{
    if (1 != in_escape.GetLength())
    {
        Raise(DIAG_INVALID_ESC_CHAR, "InvalidArgumentValue");
    }
    if (in_pattern.IsNull())
    {
        return 0;
    }
    const char16_t escape = in_escape.CodeUnitAt(0);
    const int length = in_pattern.GetLength();
    std::int32_t count = 0;
    for (int i = 0; i < length; ++i)
    {
        const char16_t unit = in_pattern.CodeUnitAt(i);
        if (unit == escape)
        {
            // An escape before itself, "%" or "_" forms a pair that counts once, so the second
            // unit is skipped. Before another character, or at the end of the text, the escape
            // stands for itself: "\x" counts 2 and a lone trailing "\" counts 1.
            if (i + 1 < length)
            {
                const char16_t next = in_pattern.CodeUnitAt(i + 1);
                if ((next == escape) || (u'%' == next) || (u'_' == next))
                {
                    ++i;
                }
            }
            ++count;
        }
        else if (u'%' != unit)
        {
            ++count;
        }
    }
    return count;
}

// Turns a literal name into a pattern that matches just that name. With the escape "\", the text
// "a_b\c" becomes "a\_b\\c". Escapes that the loop adds go to the result and are never read again,
// so they are not doubled in turn.
orvex_wstring CatalogFunctionUtilities::EscapeFilter(const orvex_wstring& in_filter, const orvex_wstring& in_escape)
{
    // An empty escape has to leave here: in the loop it would match at every position and advance
    // i by nothing, so the loop would not end.
    if (in_filter.IsNull() || (0 == in_filter.GetLength()) || (0 == in_escape.GetLength()))
    {
        return in_filter;
    }
    // One pass over the text: the escape is doubled and the wildcards get one escape each.
    std::u16string result;
    const std::u16string escape(in_escape.GetConstBuffer(), static_cast<std::size_t>(in_escape.GetLength()));
    const std::u16string text(in_filter.GetConstBuffer(), static_cast<std::size_t>(in_filter.GetLength()));
    std::size_t i = 0;
    while (i < text.size())
    {
        // The escape is tested before the wildcards and may be longer than one unit. Near the end
        // of the text compare sees a shorter piece, which then differs from the escape and is
        // copied unit by unit.
        if (0 == text.compare(i, escape.size(), escape))
        {
            result += escape;
            result += escape;
            i += escape.size();
            continue;
        }
        if ((u'%' == text[i]) || (u'_' == text[i]))
        {
            result += escape;
        }
        result += text[i];
        ++i;
    }
    // The constructor takes a size in bytes, hence the factor of sizeof(char16_t): 5 code units
    // are passed as 10.
    return orvex_wstring(result.data(), static_cast<int>(result.size() * sizeof(char16_t)), ENC_UTF16_LE);
}

orvex_wstring CatalogFunctionUtilities::GetFilterForNullCatalog(
    DSI::DSIMetadataTableID in_table,
    Statement& in_statement,
    bool in_escape)
{
    const orvex_wstring filter =
        Driver::GetDriverUnchecked()->GetSemantics().GetFilterForNullCatalog(in_table, in_statement.GetDSIStatement());
    // A null filter is handed back as null and an empty one as empty, so the caller can still tell
    // them apart. The escape text is read only when there is something to escape.
    if (filter.IsNull() || (0 == filter.GetLength()) || !in_escape)
    {
        return filter;
    }
    return EscapeFilter(filter, StatementInfo::GetInfoWString(in_statement, SQL_SEARCH_PATTERN_ESCAPE));
}

// An id that the map does not hold gives false and no error, unlike the two check methods below,
// which throw for an unknown id.
bool CatalogFunctionUtilities::SupportsSearchPattern(CatalogFunctionId in_id, std::int32_t in_columnTag)
{
    const auto it = m_patternFilterMap.find(in_id);
    if (m_patternFilterMap.end() == it)
    {
        return false;
    }
    for (std::int32_t tag : it->second)
    {
        if (tag == in_columnTag)
        {
            return true;
        }
    }
    return false;
}

// Within a group of names the null checks run before the length checks, so a call with a null
// schema and an overlong catalog reports the null schema. Which length checks pass true for a
// pattern must follow the arguments that ODBC defines as patterns for that function.
void CatalogFunctionUtilities::ValidateParametersForCatalogFunction(
    Statement& in_statement,
    CatalogFunctionId in_id,
    const std::vector<Variant>& in_parameters,
    bool in_isMetadataId)
{
    Checker check(in_statement, in_isMetadataId);
    const std::vector<Variant>& p = in_parameters;
    switch (in_id)
    {
        case CATALOG_FUNCTION_TABLES:
        case CATALOG_FUNCTION_TABLE_PRIVILEGES:
            RequireAtLeast(p, 3);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            if (in_isMetadataId)
            {
                check.NullTable(Arg(p, 2));
            }
            // The catalog is a pattern only for CATALOG_FUNCTION_TABLES under ODBC 3 behaviour.
            // For table privileges the first operand is already false, so the environment is not
            // asked.
            check.CatalogLength(Arg(p, 0), (CATALOG_FUNCTION_TABLES == in_id) && !IsODBC2(in_statement));
            check.SchemaLength(Arg(p, 1), true);
            check.TableLength(Arg(p, 2), true);
            break;
        case CATALOG_FUNCTION_TABLES_CATALOGS:
        case CATALOG_FUNCTION_TABLES_SCHEMAS:
        case CATALOG_FUNCTION_TABLES_TABLE_TYPES:
            // These three forms need exactly four arguments, not at least four, and their values
            // are not looked at here.
            if (4 != p.size())
            {
                Assert("in_parameters.size() == 4");
            }
            break;
        case CATALOG_FUNCTION_COLUMNS:
            RequireAtLeast(p, 4);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            if (in_isMetadataId)
            {
                check.NullTable(Arg(p, 2));
                check.NullColumn(Arg(p, 3), true);
            }
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), true);
            check.TableLength(Arg(p, 2), true);
            check.ColumnLength(Arg(p, 3), true);
            break;
        case CATALOG_FUNCTION_COLUMN_PRIVILEGES:
            RequireAtLeast(p, 4);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            // The table is required with or without the flag, and so the check stands outside a
            // test of it, while the column may be null for ordinary arguments.
            check.NullTable(Arg(p, 2));
            check.NullColumn(Arg(p, 3), in_isMetadataId);
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), false);
            check.TableLength(Arg(p, 2), false);
            check.ColumnLength(Arg(p, 3), true);
            break;
        case CATALOG_FUNCTION_FOREIGN_KEYS:
            RequireAtLeast(p, 6);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            // Positions 0 to 2 name one table and 3 to 5 the other. As metadata identifiers both
            // tables must be given; otherwise one of them is enough, and only a call with both
            // null fails.
            if (in_isMetadataId)
            {
                check.NullTable(Arg(p, 2));
                check.NullTable(Arg(p, 5));
            }
            else if (Arg(p, 2).IsNull() && Arg(p, 5).IsNull())
            {
                Raise(DIAG_INVALID_NULL_PTR, "InvalidNullTableName");
            }
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), false);
            check.TableLength(Arg(p, 2), false);
            // The second group is checked after the first one is done, so an overlong name at
            // position 2 is reported before a null catalog at position 3.
            check.NullCatalog(Arg(p, 3));
            check.NullSchema(Arg(p, 4));
            check.CatalogLength(Arg(p, 3), false);
            check.SchemaLength(Arg(p, 4), false);
            check.TableLength(Arg(p, 5), false);
            break;
        case CATALOG_FUNCTION_PRIMARY_KEYS:
        case CATALOG_FUNCTION_STATISTICS:
            RequireAtLeast(p, 3);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            check.NullTable(Arg(p, 2));
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), false);
            check.TableLength(Arg(p, 2), false);
            break;
        case CATALOG_FUNCTION_SPECIAL_COLUMNS:
            // Position 0 is not a name in this call, which shifts catalog, schema and table to
            // positions 1, 2 and 3.
            RequireAtLeast(p, 4);
            check.NullCatalog(Arg(p, 1));
            check.NullSchema(Arg(p, 2));
            check.NullTable(Arg(p, 3));
            check.CatalogLength(Arg(p, 1), false);
            check.SchemaLength(Arg(p, 2), false);
            check.TableLength(Arg(p, 3), false);
            break;
        case CATALOG_FUNCTION_PROCEDURES:
            RequireAtLeast(p, 3);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            check.NullProcedure(Arg(p, 2));
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), true);
            check.ProcedureLength(Arg(p, 2), true);
            break;
        case CATALOG_FUNCTION_PROCEDURE_COLUMNS:
            RequireAtLeast(p, 4);
            check.NullCatalog(Arg(p, 0));
            check.NullSchema(Arg(p, 1));
            check.NullProcedure(Arg(p, 2));
            check.NullColumn(Arg(p, 3), in_isMetadataId);
            check.CatalogLength(Arg(p, 0), false);
            check.SchemaLength(Arg(p, 1), true);
            check.ProcedureLength(Arg(p, 2), true);
            check.ColumnLength(Arg(p, 3), true);
            break;
        case CATALOG_FUNCTION_GET_TYPE_INFO:
            RequireAtLeast(p, 1);
            check.DataType(p[0]);
            break;
        default:
            InvalidEnum(in_id);
    }
}

// Asks whether the names given are of a kind the connection supports. It reads only catalog and
// schema positions, so its minimum argument counts are lower than those of the validation above.
void CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
    Statement& in_statement,
    CatalogFunctionId in_id,
    const std::vector<Variant>& in_parameters,
    bool in_isMetadataId)
{
    Checker check(in_statement, in_isMetadataId);
    const std::vector<Variant>& p = in_parameters;
    switch (in_id)
    {
        case CATALOG_FUNCTION_TABLES:
            RequireAtLeast(p, 2);
            if (in_isMetadataId)
            {
                check.CatalogSupport(Arg(p, 0), false);
                check.SchemaSupport(Arg(p, 1), false);
            }
            else
            {
                // In ODBC 3 behaviour a catalog of "%" passes on a connection without catalogs, as
                // it asks for no special one. In ODBC 2 behaviour the same text is a plain name
                // and raises.
                check.CatalogSupport(Arg(p, 0), !IsODBC2(in_statement));
                check.SchemaSupport(Arg(p, 1), true);
            }
            break;
        case CATALOG_FUNCTION_TABLE_PRIVILEGES:
        case CATALOG_FUNCTION_COLUMNS:
        case CATALOG_FUNCTION_PROCEDURES:
        case CATALOG_FUNCTION_PROCEDURE_COLUMNS:
            RequireAtLeast(p, 2);
            check.CatalogSupport(Arg(p, 0), false);
            check.SchemaSupport(Arg(p, 1), !in_isMetadataId);
            break;
        case CATALOG_FUNCTION_COLUMN_PRIVILEGES:
        case CATALOG_FUNCTION_PRIMARY_KEYS:
        case CATALOG_FUNCTION_STATISTICS:
            RequireAtLeast(p, 2);
            check.CatalogSupport(Arg(p, 0), false);
            check.SchemaSupport(Arg(p, 1), false);
            break;
        case CATALOG_FUNCTION_FOREIGN_KEYS:
            RequireAtLeast(p, 5);
            check.CatalogSupport(Arg(p, 0), false);
            check.SchemaSupport(Arg(p, 1), false);
            check.CatalogSupport(Arg(p, 3), false);
            check.SchemaSupport(Arg(p, 4), false);
            break;
        case CATALOG_FUNCTION_SPECIAL_COLUMNS:
            RequireAtLeast(p, 3);
            check.CatalogSupport(Arg(p, 1), false);
            check.SchemaSupport(Arg(p, 2), false);
            break;
        case CATALOG_FUNCTION_TABLES_CATALOGS:
        case CATALOG_FUNCTION_TABLES_SCHEMAS:
        case CATALOG_FUNCTION_TABLES_TABLE_TYPES:
        case CATALOG_FUNCTION_GET_TYPE_INFO:
            break;
        default:
            InvalidEnum(in_id);
    }
    // Runs last and for every known function, also for those without a catalog or schema argument.
    // A missing catalog or schema feature is therefore reported before a bookmark conflict.
    check.Bookmarks();
}

} // namespace ODBC
} // namespace Orvex
