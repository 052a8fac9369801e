#include "VDataEngine.h"

#include "Core/VantuSettings.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Utils/VNotImplementedException.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VDataEngine";
const char* const FN_METADATA = "MakeNewMetadataResult";
const char* const FN_PREPARE = "Prepare";
} // namespace

VDataEngine::VDataEngine(
    IStatement* in_statement,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_context,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager) :
    m_statement(in_statement),
    m_log(in_statement ? in_statement->GetLog() : nullptr),
    m_settings(in_settings),
    m_context(in_context),
    m_clientManager(std::move(in_clientManager)),
    m_isDirectExecute(false)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VDataEngine");
}

VDataEngine::~VDataEngine() = default;

AutoPtr<IResult> VDataEngine::MakeNewMetadataResult(
    DSIMetadataTableID,
    const std::vector<Variant>&,
    const orvex_wstring&,
    const orvex_wstring&,
    bool)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MakeNewMetadataResult");
    ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_METADATA, "The catalog engine is not available."));
}

AutoPtr<IQueryExecutor> VDataEngine::Prepare(const orvex_wstring& in_sqlQuery, bool)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Prepare");
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Prepare", "%s", in_sqlQuery.GetAsUTF8().c_str());
    ORVEX_THROW(VNotImplementedException(LOG_CLASS, FN_PREPARE, "The query executors are not available."));
}

std::int32_t VDataEngine::GetColumnSize(std::int32_t in_columnTag, std::int32_t in_baseSize) const
{
    return (4 == in_columnTag && m_settings.m_extendedRemarksMetadata) ? -2 : in_baseSize;
}

} // namespace Vantu
} // namespace Orvex
