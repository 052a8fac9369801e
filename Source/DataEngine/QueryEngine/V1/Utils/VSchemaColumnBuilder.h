// The least of the column helper that the query engine needs: result columns from the
// "schema"."fields" of an answer, and the result schema and parameter types of a dry run.
#pragma once

#include "VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <string>

namespace Orvex {
namespace Support {
class ILogger;
class SqlTypeMetadataFactory;
}
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
struct VantuSettings;
class VantuExecutionContext;
namespace QueryEngine {
namespace V1 {

class VSchemaColumnBuilder
{
public:
    VSchemaColumnBuilder(Support::ILogger* in_log, const VantuSettings& in_settings);

    // The factory of the query engine's type descriptions.
    static Support::SqlTypeMetadataFactory& MetadataFactory();

    // Appends one column per field of "schema"."fields"; a document without them adds nothing.
    void ExtractSchemaAsColumns(
        const std::string& in_project,
        const std::string& in_dataset,
        const std::string& in_table,
        const VJsonValue& in_document,
        DSI::DSIResultSetColumns& io_columns) const;

    // The result columns of the current job and, per parameter of "statistics"."query"
    // ."undeclaredQueryParameters", its warehouse type into the context.
    void ExtractMetadataFromDryRun(VantuExecutionContext& io_context, const VJsonValue& in_document) const;

private:
    Support::ILogger* m_log;
    const VantuSettings& m_settings;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
