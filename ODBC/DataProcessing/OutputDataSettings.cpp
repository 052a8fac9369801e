#include "DataProcessing/OutputDataSettings.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/ODBCSemantics.h"

#include "Support/AttributeData.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"

namespace Orvex {
namespace ODBC {

namespace {
const std::int32_t DEFAULT_CHUNK_SIZE = 65532;
}

std::int32_t OutputDataSettings::GetChunkSize()
{
    const std::int32_t size = DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize();
    return (size > 0) ? size : DEFAULT_CHUNK_SIZE;
}

std::int32_t OutputDataSettings::GetReadAheadLimit()
{
    const std::int32_t size = DSI::DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize();
    return (size > 0) ? size : DEFAULT_CHUNK_SIZE;
}

DSI::ODBCSemantics& OutputDataSettings::GetSemantics(DSI::ODBCSemantics* in_semantics)
{
    static DSI::ODBCSemantics s_base;
    return (nullptr == in_semantics) ? s_base : *in_semantics;
}

std::int16_t OutputDataSettings::GetInt16ConnProperty(DSI::IConnection& in_connection, int in_key,
    std::int16_t in_default)
{
    Support::AttributeData* value = in_connection.GetProperty(static_cast<DSI::DSIConnPropertyKey>(in_key));
    return (nullptr == value) ? in_default : value->GetInt16Value();
}

std::uint32_t OutputDataSettings::GetUInt32ConnProperty(DSI::IConnection& in_connection, int in_key,
    std::uint32_t in_default)
{
    Support::AttributeData* value = in_connection.GetProperty(static_cast<DSI::DSIConnPropertyKey>(in_key));
    return (nullptr == value) ? in_default : value->GetUInt32Value();
}

Support::EncodingType OutputDataSettings::GetAppCharEncoding(DSI::IConnection& in_connection)
{
    return static_cast<Support::EncodingType>(
        GetInt16ConnProperty(in_connection, DSI::DSI_CONN_APP_CHAR_ENCODING, Support::ENC_UTF8));
}

Support::EncodingType OutputDataSettings::GetWideEncoding()
{
    return Support::DMCharacteristicsSingleton::GetInstance()->GetEncoding();
}

} // namespace ODBC
} // namespace Orvex
