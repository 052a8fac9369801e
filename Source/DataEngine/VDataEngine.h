// The data engine of one statement: rewrites the escape sequences of a statement into the
// connection's dialect and makes its query executor, and makes the catalog source of each catalog
// function.
#pragma once

#include "DSI/DSIDataEngine.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"

#include <memory>
#include <string>

namespace Orvex {
namespace DSI {
class IStatement;
}
namespace Support {
class ILogger;
}
namespace Vantu {

struct VantuSettings;
struct VantuConnectionContext;
class ICodec;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace MetadataEngine {
namespace V1 {
class VCatalogControl;
}
} // namespace MetadataEngine

class VDataEngine : public DSI::DSIDataEngine
{
public:
    // The data store's sizes of the catalog columns: REMARKS holds up to 65534 characters with
    // ExtendedRemarksMetadata on.
    class VCatalogFunctionHelper : public DSI::DSIDataEngine::CatalogFunctionHelper
    {
    public:
        VCatalogFunctionHelper(DSI::IConnection& in_connection, const VantuSettings& in_settings);
        std::uint16_t GetColumnSize(DSI::DSIOutputMetadataColumnTag in_tag, DSI::DSIMetadataTableID in_tableId) const override;

    private:
        const VantuSettings& m_settings;
    };

    VDataEngine(
        DSI::IStatement* in_statement,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_context,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec = std::shared_ptr<ICodec>(),
        std::shared_ptr<MetadataEngine::V1::VCatalogControl> in_catalogControl =
            std::shared_ptr<MetadataEngine::V1::VCatalogControl>());
    ~VDataEngine() override;

    // The source of the catalog function, over the statement's logger, the connection's client
    // manager and settings; an empty source for a function the service has nothing for.
    Support::AutoPtr<DSI::DSIMetadataSource> MakeNewMetadataTable(
        DSI::DSIMetadataTableID in_tableId,
        const DSI::DSIMetadataRestrictions& in_restrictions,
        const std::vector<DSI::DSIMetadataFilter*>& in_filters,
        const Support::orvex_wstring& in_escapeChar,
        const Support::orvex_wstring& in_identifierQuoteChar,
        bool in_filterAsIdentifier) override;

    const DSI::DSIDataEngine::CatalogFunctionHelper& GetCatalogFunctionHelper() const override;

    // The type information chooses its rows by the requested type itself, rows of another
    // DATA_TYPE among them (SQL_INTEGER gives INT64, -5): it goes without the DATA_TYPE filter.
    Support::AutoPtr<DSI::IResult> GetMetadataResultImplementation(
        DSI::DSIMetadataTableID in_tableId,
        const DSI::DSIMetadataRestrictions& in_restrictions,
        Support::AutoPtr<DSI::DSIMetadataSource> in_source,
        std::vector<DSI::DSIOutputMetadataColumn*>& io_columns,
        std::vector<DSI::DSIMetadataFilter*>& io_filters) override;

    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::orvex_wstring& in_sqlQuery, bool in_autoIPD) override;

    // The statement text with its escape sequences rewritten into the connection's dialect (UTF-8).
    std::string RewriteEscapes(const Support::orvex_wstring& in_sqlQuery) const;
    static std::string RewriteEscapes(const VantuSettings& in_settings, const Support::orvex_wstring& in_sqlQuery);

    // Makes every column helper of the process.
    static const VColumnHelperFactory s_columnHelperFactory;

private:
    // The source of the catalog function, made within the time limit of the call.
    Support::AutoPtr<DSI::DSIMetadataSource> MakeSource(DSI::DSIMetadataTableID in_tableId,
                                                        const DSI::DSIMetadataRestrictions& in_restrictions,
                                                        bool in_filterAsIdentifier);
    // The statement's SQL_ATTR_QUERY_TIMEOUT; 0 for none.
    std::uint32_t QueryTimeoutSeconds() const;
    // The statement's SQL_ATTR_NOSCAN is SQL_NOSCAN_ON: its text is not scanned for escape sequences.
    bool NoScan() const;

    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_context;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ICodec> m_codec;
    VCatalogFunctionHelper m_vantuCatalogFunctionHelper;
    std::shared_ptr<MetadataEngine::V1::VCatalogControl> m_catalogControl;
};

} // namespace Vantu
} // namespace Orvex
