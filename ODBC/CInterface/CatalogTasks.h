// The task classes of the eleven catalog functions. Their text arguments are converted into
// wide strings before anything else (and before a task is posted, so that a posted task never
// reads the application's buffers); the parameter list is built from the converted strings and
// the numeric arguments and handed to the connection's catalog gate.
#pragma once

#include "CInterface/CInterfaceUtilities.h"
#include "CInterface/TextTasks.h"
#include "Task/ODBCTask.h"

#include "Attributes/EnvironmentAttributes.h"
#include "CatalogFunctions/CatalogFunctionId.h"
#include "Connection/Connection.h"
#include "Environment/Environment.h"
#include "Statement/Statement.h"

#include "Support/ErrorException.h"
#include "Support/IODBCStringConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/Variant.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvex {
namespace ODBC {

namespace CatalogTaskDetail {

// One text argument as the application passed it.
template <bool W>
struct Text
{
    // Null stands for an argument left out, which Convert keeps apart from a text of length zero.
    const typename CharOf<W>::Type* m_text;
    // Either a count of zero or more, or SQL_NTS for text that runs to its terminator; Convert
    // refuses other negative values.
    SQLSMALLINT m_length;
};

// Turns one argument into a string that owns its text, so nothing later depends on the
// application's buffer. The checks run in a fixed order: null pointer, bad length, zero length,
// then real conversion.
template <bool W>
Support::orvex_wstring Convert(const Text<W>& in_text, Support::EncodingType in_encoding)
{
    // Tested before the length, so a null pointer paired with a nonsense length such as -7 is
    // still just an omitted argument and raises nothing.
    if (nullptr == in_text.m_text)
    {
        return Support::orvex_wstring();
    }
    // SQL_NTS is -3, so -3 passes while -1 or -2 raises the invalid length error. No upper check
    // is needed, since a 16-bit length can't exceed 32767.
    if ((in_text.m_length < 0) && (SQL_NTS != in_text.m_length))
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, 1, Support::orvex_wstring(L"InvalidStrOrBuffLen")));
    }
    // A zero length is settled here without reading the text pointer or asking the converter.
    if (0 == in_text.m_length)
    {
        return Support::orvex_wstring(L"");
    }
    Support::Platform* platform = Support::Platform::GetPlatform();
    if (nullptr == platform)
    {
        throw std::runtime_error("Assertion Failed at CInterface/CatalogTasks: platform");
    }
    Support::orvex_wstring result;
    // The choice must be made at compile time: m_text has a different character type in each form,
    // and each converter method takes only one of them. The application's encoding matters only to
    // the ANSI branch.
    if constexpr (W)
    {
        (void)in_encoding;
        platform->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(in_text.m_text, in_text.m_length, false, result, false);
    }
    else
    {
        platform->GetODBCStringConverter()->ConvertSQLCHARCharsToWString(
            in_text.m_text, in_encoding, in_text.m_length, false, result);
    }
    return result;
}

// Whether a null catalog of SQLTables is escaped as a search pattern: unless the application
// declared ODBC 2.
inline bool TablesCatalogIsPattern(Statement& in_statement)
{
    // The ODBC version is an environment attribute, so the lookup climbs from the statement
    // through its connection to the environment.
    Environment* environment = in_statement.GetParentConnection()->GetParentEnvironment();
    if (nullptr == environment)
    {
        throw std::runtime_error("Assertion Failed at CInterface/SQLTablesTask: environment");
    }
    const Support::AttributeData* version = environment->GetAttributes()->GetAttribute(SQL_ATTR_ODBC_VERSION);
    if (nullptr == version)
    {
        throw std::runtime_error("Assertion Failed at CInterface/SQLTablesTask: attrData");
    }
    // Anything but SQL_OV_ODBC2 (2) counts as a pattern: both SQL_OV_ODBC3 (3) and SQL_OV_ODBC3_80
    // (380) give true.
    return SQL_OV_ODBC2 != version->GetInt32Value();
}

} // namespace CatalogTaskDetail

// D supplies TaskParameters, FUNCTION_ID, ASYNC_SLOT, CLASS_NAME, TEXT_COUNT,
// Texts(const TaskParameters&) and Execute(Statement&, const TaskParameters&, const Cached&).
template <class D, bool W, std::size_t N, class Parameters>
class CatalogTask : public StatementTask<D>
{
public:
    // One converted string per text argument, in the order D::Texts lists them. D::Build picks
    // them by that same index, so the two must be changed together.
    typedef std::array<Support::orvex_wstring, N> CachedParameters;

    // Converts the texts while the task is being built, so a bad length throws here and not later
    // from RunTask. The parameters are copied first because the conversion reads from that copy.
    template <class P>
    CatalogTask(Statement& in_statement, const P& in_parameters) : StatementTask<D>(in_statement), m_parameters(in_parameters)
    {
        CacheParameters(m_parameters, in_statement.GetParentConnection()->GetSqlCCharEncoding(), m_cachedParameters);
    }

    // Shared by the posted and the synchronous route, so both apply the same length rules and
    // encoding. The first argument that fails throws, and the ones after it are not converted.
    // With N of 0 the loop does nothing.
    template <class P>
    static void CacheParameters(const P& in_parameters, Support::EncodingType in_encoding, CachedParameters& out_cached)
    {
        const std::array<CatalogTaskDetail::Text<W>, N> texts = D::Texts(in_parameters);
        for (std::size_t i = 0; i < N; ++i)
        {
            out_cached[i] = CatalogTaskDetail::Convert<W>(texts[i], in_encoding);
        }
    }

    // Runs the call without a task object: the converted strings live on the stack until Run
    // returns. It ends in the same Run as a posted task, so both routes build identical lists.
    template <class P>
    static SQLRETURN DoSynchronously(Statement& io_statement, P& io_parameters)
    {
        CachedParameters cached;
        CacheParameters(io_parameters, io_statement.GetParentConnection()->GetSqlCCharEncoding(), cached);
        return Run(io_statement, io_parameters, cached);
    }

    // Uses the strings cached by the constructor. The "this->" is required because m_handle comes
    // from a base class that depends on D.
    SQLRETURN RunTask() { return Run(*this->m_handle, m_parameters, m_cachedParameters); }

    // Still holds the application's text pointers, but once the constructor is done the Build
    // methods read only the numeric fields from it. A new Build has to keep to that, as the
    // buffers may be gone when a posted task runs.
    Parameters m_parameters;
    CachedParameters m_cachedParameters;

private:
    // The common end of both routes. D::Build fills the list and names the function, then the
    // connection's gate executes it and its return code becomes the result. If Build throws, the
    // gate is never reached.
    template <class P>
    static SQLRETURN Run(Statement& io_statement, const P& in_parameters, const CachedParameters& in_cached)
    {
        std::vector<Support::Variant> list;
        // LIST_SIZE is the final number of entries, so the vector allocates once.
        list.reserve(D::LIST_SIZE);
        // Entries are positional and carry no names, so the order in which Build appends them is
        // the contract with the gate.
        const CatalogFunctionId id = D::Build(io_statement, in_parameters, in_cached, list);
        return io_statement.GetParentConnection()->ExecuteCatalogFunction(&io_statement, id, list);
    }
};

// Opens a task class and leaves its body open for Texts and Build; the TAIL macro closes it. The
// parameter struct must already exist under the task's name plus "Parameters", as SQLTablesTask
// needs SQLTablesTaskParameters. Count is the number of text arguments and ListSize the number of
// list entries, so they differ where numbers are passed too.
#define ORVEX_CATALOG_TASK_HEAD(Name, FunctionId, Slot, Count, ListSize)                              \
    template <bool W>                                                                                 \
    class Name : public CatalogTask<Name<W>, W, Count, Name##Parameters<W>>                                                \
    {                                                                                                 \
    public:                                                                                           \
        typedef typename CharOf<W>::Type Char;                                                        \
        typedef Name##Parameters<W> TaskParameters;                                                   \
        typedef TaskParameters TaskParametersType;                                                    \
        typedef typename CatalogTask<Name<W>, W, Count, Name##Parameters<W>>::CachedParameters Cached;                     \
        typedef std::array<CatalogTaskDetail::Text<W>, Count> Texts_;                                 \
        static constexpr std::uint16_t FUNCTION_ID = FunctionId;                                      \
        static constexpr int ASYNC_SLOT = Slot;                                                       \
        static constexpr std::size_t LIST_SIZE = ListSize;                                            \
        static constexpr const char* CLASS_NAME = #Name;                                              \
        Name(Statement& in_statement, const TaskParameters& in_parameters) :                          \
            CatalogTask<Name<W>, W, Count, Name##Parameters<W>>(in_statement, in_parameters)                               \
        {                                                                                             \
        }

#define ORVEX_CATALOG_TASK_TAIL };

// Works only where the parameters are called p and W is in scope. The length is found by pasting:
// CatalogName is paired with CatalogNameLength, so every text field needs a partner named that
// way.
#define ORVEX_TEXT(field) CatalogTaskDetail::Text<W>{p.field, p.field##Length}

// Catalog, schema and table names with their lengths, as most catalog functions take them.
#define ORVEX_CST_FIELDS(Char)                                                                        \
    Char* CatalogName;                                                                                \
    SQLSMALLINT CatalogNameLength;                                                                    \
    Char* SchemaName;                                                                                 \
    SQLSMALLINT SchemaNameLength;                                                                     \
    Char* TableName;                                                                                  \
    SQLSMALLINT TableNameLength;

// Type and length of the table types follow the shared three names, keeping the Name and
// NameLength pairing that ORVEX_TEXT relies on.
template <bool W>
struct SQLTablesTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
    typename CharOf<W>::Type* TableType;
    SQLSMALLINT TableTypeLength;
};
// The only task here whose null catalog may be treated as a search pattern; the others that add a
// catalog argument pass false.
ORVEX_CATALOG_TASK_HEAD(SQLTablesTask, SQL_API_SQLTABLES, 31, 4, 4)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName), ORVEX_TEXT(TableType)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        // The test for null comes first, so a given catalog costs no environment lookup. A null
        // catalog gives true under ODBC 3 and false under ODBC 2.
        const bool pattern = c[0].IsNull() && CatalogTaskDetail::TablesCatalogIsPattern(s);
        // Adds one entry whether or not the catalog is null, so schema, table and table type keep
        // positions 1, 2 and 3.
        CInterfaceUtilities::AddCatalogParameter(DSI::DSI_TABLES_METADATA, s, c[0], pattern, l);
        // The remaining names go in just as converted, null included; only the catalog has a
        // replacement for null.
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        l.emplace_back(c[3]);
        return CATALOG_FUNCTION_TABLES;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLTablePrivilegesTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
};
// Three texts make three entries: catalog, schema, table.
ORVEX_CATALOG_TASK_HEAD(SQLTablePrivilegesTask, SQL_API_SQLTABLEPRIVILEGES, 30, 3, 3)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        // The table id tells the helper which metadata table a null catalog is being filtered for,
        // so it has to match the function id returned below.
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(4), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        return CATALOG_FUNCTION_TABLE_PRIVILEGES;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLColumnsTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
    typename CharOf<W>::Type* ColumnName;
    SQLSMALLINT ColumnNameLength;
};
// The column name is the fourth text and the last entry, after the usual three names.
ORVEX_CATALOG_TASK_HEAD(SQLColumnsTask, SQL_API_SQLCOLUMNS, 3, 4, 4)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName), ORVEX_TEXT(ColumnName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        // False here means a null catalog is not handled as a pattern, whatever ODBC version the
        // application declared.
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(5), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        l.emplace_back(c[3]);
        return CATALOG_FUNCTION_COLUMNS;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLColumnPrivilegesTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
    typename CharOf<W>::Type* ColumnName;
    SQLSMALLINT ColumnNameLength;
};
// Takes the same arguments in the same order as SQLColumnsTask; only the function id, slot,
// metadata table id and returned id tell the two apart.
ORVEX_CATALOG_TASK_HEAD(SQLColumnPrivilegesTask, SQL_API_SQLCOLUMNPRIVILEGES, 2, 4, 4)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName), ORVEX_TEXT(ColumnName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(6), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        l.emplace_back(c[3]);
        return CATALOG_FUNCTION_COLUMN_PRIVILEGES;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLForeignKeysTaskParameters
{
    typename CharOf<W>::Type* PKCatalogName;
    SQLSMALLINT PKCatalogNameLength;
    typename CharOf<W>::Type* PKSchemaName;
    SQLSMALLINT PKSchemaNameLength;
    typename CharOf<W>::Type* PKTableName;
    SQLSMALLINT PKTableNameLength;
    typename CharOf<W>::Type* FKCatalogName;
    SQLSMALLINT FKCatalogNameLength;
    typename CharOf<W>::Type* FKSchemaName;
    SQLSMALLINT FKSchemaNameLength;
    typename CharOf<W>::Type* FKTableName;
    SQLSMALLINT FKTableNameLength;
};
// Two full name triples: indexes 0 to 2 are the primary key table, 3 to 5 the foreign key table.
// Swapping them would reverse the direction of the relationship asked for.
ORVEX_CATALOG_TASK_HEAD(SQLForeignKeysTask, SQL_API_SQLFOREIGNKEYS, 14, 6, 6)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(PKCatalogName), ORVEX_TEXT(PKSchemaName), ORVEX_TEXT(PKTableName), ORVEX_TEXT(FKCatalogName),
            ORVEX_TEXT(FKSchemaName), ORVEX_TEXT(FKTableName)};
    }
    static CatalogFunctionId Build(Statement&, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        // Neither catalog passes through AddCatalogParameter, so a null one stays null and gets no
        // null-catalog filter. The loop keeps the order of Texts.
        for (const Support::orvex_wstring& name : c)
        {
            l.emplace_back(name);
        }
        return CATALOG_FUNCTION_FOREIGN_KEYS;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLPrimaryKeysTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
};
// All three arguments are texts, so the list has exactly as many entries as the string cache.
ORVEX_CATALOG_TASK_HEAD(SQLPrimaryKeysTask, SQL_API_SQLPRIMARYKEYS, 22, 3, 3)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(8), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        return CATALOG_FUNCTION_PRIMARY_KEYS;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLSpecialColumnsTaskParameters
{
    SQLUSMALLINT IdentifierType;
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
    SQLUSMALLINT Scope;
    SQLUSMALLINT Nullable;
};
// Three texts but six entries, since three numeric arguments join them.
ORVEX_CATALOG_TASK_HEAD(SQLSpecialColumnsTask, SQL_API_SQLSPECIALCOLUMNS, 28, 3, 6)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters& p, const Cached& c, std::vector<Support::Variant>& l)
    {
        // The identifier type is the function's first argument, so it precedes the catalog, which
        // lands at index 1 here. A call with SQL_BEST_ROWID (1), names C, S and T,
        // SQL_SCOPE_SESSION (2) and SQL_NULLABLE (1) becomes 1, C, S, T, 2, 1.
        l.emplace_back(static_cast<unsigned short>(p.IdentifierType));
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(9), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        l.emplace_back(static_cast<unsigned short>(p.Scope));
        l.emplace_back(static_cast<unsigned short>(p.Nullable));
        return CATALOG_FUNCTION_SPECIAL_COLUMNS;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLStatisticsTaskParameters
{
    ORVEX_CST_FIELDS(typename CharOf<W>::Type)
    SQLUSMALLINT Unique;
    SQLUSMALLINT Reserved;
};
// Three texts plus two numbers give the list size of 5.
ORVEX_CATALOG_TASK_HEAD(SQLStatisticsTask, SQL_API_SQLSTATISTICS, 29, 3, 5)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(TableName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters& p, const Cached& c, std::vector<Support::Variant>& l)
    {
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(10), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        // The numbers follow the names: SQL_INDEX_ALL (1) with SQL_QUICK (0) fills the last two
        // entries with 1 and 0. The cast pins the variant to an unsigned 16-bit value.
        l.emplace_back(static_cast<unsigned short>(p.Unique));
        l.emplace_back(static_cast<unsigned short>(p.Reserved));
        return CATALOG_FUNCTION_STATISTICS;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLProceduresTaskParameters
{
    // The fields are spelled out because the third name is a procedure; the shared field macro
    // would call it TableName.
    typename CharOf<W>::Type* CatalogName;
    SQLSMALLINT CatalogNameLength;
    typename CharOf<W>::Type* SchemaName;
    SQLSMALLINT SchemaNameLength;
    typename CharOf<W>::Type* ProcName;
    SQLSMALLINT ProcNameLength;
};
// ORVEX_TEXT(ProcName) picks up ProcNameLength, so the procedure name takes the place the table
// name has elsewhere.
ORVEX_CATALOG_TASK_HEAD(SQLProceduresTask, SQL_API_SQLPROCEDURES, 24, 3, 3)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(ProcName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(11), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        return CATALOG_FUNCTION_PROCEDURES;
    }
ORVEX_CATALOG_TASK_TAIL

template <bool W>
struct SQLProcedureColumnsTaskParameters
{
    typename CharOf<W>::Type* CatalogName;
    SQLSMALLINT CatalogNameLength;
    typename CharOf<W>::Type* SchemaName;
    SQLSMALLINT SchemaNameLength;
    typename CharOf<W>::Type* ProcName;
    SQLSMALLINT ProcNameLength;
    typename CharOf<W>::Type* ColumnName;
    SQLSMALLINT ColumnNameLength;
};
// Four texts and four entries: the procedure's three names, then the column name.
ORVEX_CATALOG_TASK_HEAD(SQLProcedureColumnsTask, SQL_API_SQLPROCEDURECOLUMNS, 23, 4, 4)
    static Texts_ Texts(const TaskParameters& p)
    {
        return Texts_{ORVEX_TEXT(CatalogName), ORVEX_TEXT(SchemaName), ORVEX_TEXT(ProcName), ORVEX_TEXT(ColumnName)};
    }
    static CatalogFunctionId Build(Statement& s, const TaskParameters&, const Cached& c, std::vector<Support::Variant>& l)
    {
        CInterfaceUtilities::AddCatalogParameter(static_cast<DSI::DSIMetadataTableID>(12), s, c[0], false, l);
        l.emplace_back(c[1]);
        l.emplace_back(c[2]);
        l.emplace_back(c[3]);
        return CATALOG_FUNCTION_PROCEDURE_COLUMNS;
    }
ORVEX_CATALOG_TASK_TAIL

// One class for both forms (only SQLGetTypeInfoTask<false> is used): its only argument is a number.
template <bool W>
struct SQLGetTypeInfoTaskParameters
{
    SQLSMALLINT DataType;
};
// With no text arguments the cache is an empty array and the conversion step does nothing; the
// single list entry comes from the number.
ORVEX_CATALOG_TASK_HEAD(SQLGetTypeInfoTask, SQL_API_SQLGETTYPEINFO, 16, 0, 1)
    static Texts_ Texts(const TaskParameters&) { return Texts_{}; }
    static CatalogFunctionId Build(Statement&, const TaskParameters& p, const Cached&, std::vector<Support::Variant>& l)
    {
        // Signed, unlike the other numeric arguments, because SQL type codes can be negative:
        // SQL_WVARCHAR is -9, while SQL_ALL_TYPES is 0.
        l.emplace_back(static_cast<short>(p.DataType));
        return CATALOG_FUNCTION_GET_TYPE_INFO;
    }
ORVEX_CATALOG_TASK_TAIL


#undef ORVEX_CATALOG_TASK_HEAD
#undef ORVEX_CATALOG_TASK_TAIL
#undef ORVEX_TEXT
#undef ORVEX_CST_FIELDS

} // namespace ODBC
} // namespace Orvex
