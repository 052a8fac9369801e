// The data engine of one statement: rewrites the escape sequences of a statement into the
// connection's dialect and makes its query executor. The catalog metadata sources belong to the
// catalog engine, which this build does not have yet: catalog calls are refused with
// "VNotImplemented".
#pragma once

#include "DSI/IDataEngine.h"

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

class VDataEngine : public DSI::IDataEngine
{
public:
    VDataEngine(
        DSI::IStatement* in_statement,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_context,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        std::shared_ptr<ICodec> in_codec = std::shared_ptr<ICodec>());
    ~VDataEngine() override;

    Support::AutoPtr<DSI::IResult> MakeNewMetadataResult(
        DSI::DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_parameters,
        const Support::orvex_wstring& in_escapeChar,
        const Support::orvex_wstring& in_identifierQuoteChar,
        bool in_filterAsIdentifier) override;

    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::orvex_wstring& in_sqlQuery, bool in_autoIPD) override;

    void SetDirectExecute() override { m_isDirectExecute = true; }

    // The statement text with its escape sequences rewritten into the connection's dialect (UTF-8).
    std::string RewriteEscapes(const Support::orvex_wstring& in_sqlQuery) const;
    static std::string RewriteEscapes(const VantuSettings& in_settings, const Support::orvex_wstring& in_sqlQuery);

    // The column size of a catalog output column: -2 (65534 as an unsigned 16-bit size) for the
    // table list's REMARKS column (tag 4) with ExtendedRemarksMetadata on, else in_baseSize.
    std::int32_t GetColumnSize(std::int32_t in_columnTag, std::int32_t in_baseSize) const;

private:
    DSI::IStatement* m_statement;
    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_context;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ICodec> m_codec;
    bool m_isDirectExecute;
};

} // namespace Vantu
} // namespace Orvex
