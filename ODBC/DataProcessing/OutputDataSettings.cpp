#include "DataProcessing/OutputDataSettings.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/ODBCSemantics.h"

#include "Support/AttributeData.h"
#include "Support/orvex_wstring.h"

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

std::int64_t OutputDataSettings::ToInteger(const Support::AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case Support::ATTR_INT16:
        return in_value.GetInt16Value();
    case Support::ATTR_UINT16:
        return in_value.GetUInt16Value();
    case Support::ATTR_INT32:
        return in_value.GetInt32Value();
    case Support::ATTR_UINT32:
        return in_value.GetUInt32Value();
    case Support::ATTR_INT_NATIVE:
        return static_cast<std::int64_t>(in_value.GetIntNativeValue());
    case Support::ATTR_UINT_NATIVE:
        return static_cast<std::int64_t>(in_value.GetUIntNativeValue());
    default:
        return 0;
    }
}

std::int16_t OutputDataSettings::GetInt16ConnProperty(DSI::IConnection& in_connection, int in_key,
    std::int16_t in_default)
{
    Support::AttributeData* value = in_connection.GetProperty(static_cast<DSI::DSIConnPropertyKey>(in_key));
    return (nullptr == value) ? in_default : static_cast<std::int16_t>(ToInteger(*value));
}

std::uint32_t OutputDataSettings::GetUInt32ConnProperty(DSI::IConnection& in_connection, int in_key,
    std::uint32_t in_default)
{
    Support::AttributeData* value = in_connection.GetProperty(static_cast<DSI::DSIConnPropertyKey>(in_key));
    return (nullptr == value) ? in_default : static_cast<std::uint32_t>(ToInteger(*value));
}

Support::EncodingType OutputDataSettings::GetAppCharEncoding(DSI::IConnection& in_connection)
{
    return static_cast<Support::EncodingType>(
        GetInt16ConnProperty(in_connection, DSI::DSI_CONN_APP_CHAR_ENCODING, Support::ENC_UTF8));
}

Support::EncodingType OutputDataSettings::GetWideEncoding()
{
    // The one every wide buffer is in: DriverManagerEncoding, else the manager's own.
    return Support::orvex_wstring::s_driverManagerEncoding;
}

} // namespace ODBC
} // namespace Orvex
