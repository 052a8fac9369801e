// Turns the service's schemas into column descriptions: a table resource's "schema"."fields" into
// result-set columns, and a routine's arguments into procedure-column rows of its identifier.
#pragma once

#include "DataEngine/QueryEngine/V1/Utils/VSchemaColumnBuilder.h"
#include "VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
struct VantuSettings;
namespace MetadataEngine {
namespace V1 {
class VRoutineIdentifier;
}
} // namespace MetadataEngine

class VColumnHelper
{
public:
    VColumnHelper(Support::ILogger* in_log, const VantuSettings& in_settings);

    // One column per field of the document's "schema"."fields"; a document without them adds none.
    void ExtractSchemaAsColumns(const std::string& in_project, const std::string& in_dataset,
                                const std::string& in_table, const VJsonValue& in_document,
                                DSI::DSIResultSetColumns& io_columns) const;

    // One procedure-column row per element of the routine's "arguments", in order, after the rows the
    // identifier holds. The routine is the routine model's own JSON.
    void ExtractProcedureColumns(const VJsonValue& in_routine, MetadataEngine::V1::VRoutineIdentifier& io_routine) const;

    // The column size and buffer length of an argument of the SQL type; "VInvalidUnsupportedSqlType"
    // for a type without them.
    void GetRoutineBufferAndColumnSize(std::int16_t in_sqlType, bool in_isDatetime, std::int32_t& out_columnSize,
                                       std::int32_t& out_bufferLength) const;

private:
    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    QueryEngine::V1::VSchemaColumnBuilder m_schemaColumns;
};

} // namespace Vantu
} // namespace Orvex
