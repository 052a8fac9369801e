// The data-store base of a statement's data engine: every catalog function ends in one
// MakeNewMetadataResult, which builds one filter per argument, the restriction map, the data
// store's metadata source (MakeNewMetadataTable), the standard output columns and the result that
// filters the source's rows; for an OLE DB caller the result is then reshaped by an adapter.
#pragma once

#include "DSI/DSIMetadataRestrictions.h"
#include "DSI/DSIMetadataTableID.h"
#include "DSI/DSIOutputMetadataColumnTag.h"
#include "DSI/ICollation.h"
#include "DSI/IDataEngine.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace DSI {

class DSIMetadataFilter;
class DSIMetadataSource;
class DSIOutputMetadataColumn;
class IConnection;
class IStatement;

class DSIDataEngine : public IDataEngine
{
public:
    // The size and the collation of each string column of a catalog result.
    class CatalogFunctionHelper
    {
    public:
        explicit CatalogFunctionHelper(IConnection& in_connection);
        virtual ~CatalogFunctionHelper();

        // By tag alone: a connection's maximum name length (1024 when it is 0) or a fixed size; 0
        // for the columns that are not strings. "InvalidColumnTag" for a tag without a column.
        virtual std::uint16_t GetColumnSize(DSIOutputMetadataColumnTag in_tag, DSIMetadataTableID in_tableId) const;
        // The default collation of column metadata.
        virtual Support::SharedPtr<ICollation> GetStringCollation(
            DSIOutputMetadataColumnTag in_tag,
            DSIMetadataTableID in_tableId) const;

    private:
        IConnection* m_connection;
    };

    // Reads the API kind and the ODBC version of the statement's environment once.
    explicit DSIDataEngine(IStatement* in_statement);
    ~DSIDataEngine() override;

    Support::AutoPtr<IResult> MakeNewMetadataResult(
        DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_restrictions,
        const Support::orvex_wstring& in_escapeChar,
        const Support::orvex_wstring& in_identifierQuoteChar,
        bool in_filterAsIdentifier) override;

    void SetDirectExecute() override;

    // The data store's source for the catalog function, owned by the caller; null when it has
    // none (the result is then empty, with the full column layout). The source may read the
    // filters and keep pointers to them but never owns them.
    virtual Support::AutoPtr<DSIMetadataSource> MakeNewMetadataTable(
        DSIMetadataTableID in_tableId,
        const DSIMetadataRestrictions& in_restrictions,
        const std::vector<DSIMetadataFilter*>& in_filters,
        const Support::orvex_wstring& in_escapeChar,
        const Support::orvex_wstring& in_identifierQuoteChar,
        bool in_filterAsIdentifier) = 0;

    virtual const CatalogFunctionHelper& GetCatalogFunctionHelper() const;

    // A FilteredMetadataResult over the source (an empty source, without row filtering, when it
    // is null); the source, the columns and the filters pass into it and the vectors are left
    // empty.
    virtual Support::AutoPtr<IResult> GetMetadataResultImplementation(
        DSIMetadataTableID in_tableId,
        const DSIMetadataRestrictions& in_restrictions,
        Support::AutoPtr<DSIMetadataSource> in_source,
        std::vector<DSIOutputMetadataColumn*>& io_columns,
        std::vector<DSIMetadataFilter*>& io_filters);

    // False when the application declared ODBC 2.
    virtual bool IsODBCVersion3();

    Support::ILogger* GetLog();
    bool IsOLEDB() const;
    // Whether the catalog rows are tested against the filters (driver property 22 equals 1).
    bool ShouldPerformFiltering() const;

    // The data-type restriction of SQLGetTypeInfo in the codes of the application's ODBC version
    // (9, 10, 11 against 91, 92, 93); a single 0 for API kind 3.
    std::vector<Support::Variant> MapTypeValuesIfNecessary(
        const std::vector<Support::Variant>& in_restrictions,
        std::int32_t in_dataAccessApi);

    // The result unchanged unless the API kind is 3; then the OLE DB adapter of the table, which
    // owns the result, when there is one.
    Support::AutoPtr<IResult> AdaptResultForAPI(
        std::uint32_t in_dataAccessApi,
        DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_restrictions,
        Support::AutoPtr<IResult> in_result);

protected:
    IStatement* m_statement;
    bool m_isDirectExecute;
    std::int32_t m_dataAccessApi;
    bool m_isODBCVersion3;
    CatalogFunctionHelper m_catalogFunctionHelper;
};

} // namespace DSI
} // namespace Orvex
