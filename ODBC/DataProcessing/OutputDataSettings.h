// Driver-wide sizes and hooks of the output path, with the defaults used before a driver registers.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
class ODBCSemantics;
} // namespace DSI

namespace Support {
class AttributeData;
} // namespace Support

namespace ODBC {

class OutputDataSettings
{
public:
    // "RETRIEVE_DATA_CHUNK_SIZE", 65532 unless the driver sets another positive value.
    static std::int32_t GetChunkSize();
    // "RETRIEVE_DATA_FOR_LENGTH", likewise.
    static std::int32_t GetReadAheadLimit();
    // The given hooks, else the base hooks.
    static DSI::ODBCSemantics& GetSemantics(DSI::ODBCSemantics* in_semantics);
    // Encoding of narrow C character data (DSI_CONN_APP_CHAR_ENCODING).
    static Support::EncodingType GetAppCharEncoding(DSI::IConnection& in_connection);
    // The driver manager's wide-character encoding.
    static Support::EncodingType GetWideEncoding();
    // Any integer attribute value, whatever its width.
    static std::int64_t ToInteger(const Support::AttributeData& in_value);
    static std::int16_t GetInt16ConnProperty(DSI::IConnection& in_connection, int in_key, std::int16_t in_default);
    static std::uint32_t GetUInt32ConnProperty(DSI::IConnection& in_connection, int in_key, std::uint32_t in_default);
};

} // namespace ODBC
} // namespace Orvex
