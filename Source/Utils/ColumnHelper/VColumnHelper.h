// The one mapping from the service's schemas to column descriptions: a table's or a query's
// "schema"."fields" into result-set columns, a routine's arguments into the procedure-column rows of
// its identifier, and a dry run's answer into the result columns and parameter types of a statement.
// A plain value of five settings; every user makes its own from the factory.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
class SqlTypeMetadata;
class SqlTypeMetadataFactory;
}
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
struct VantuSettings;
class VantuExecutionContext;
namespace MetadataEngine {
namespace V1 {
class VRoutineIdentifier;
}
} // namespace MetadataEngine

class VColumnHelper
{
public:
    // The dialect as the settings hold it: 1 standard SQL, 0 legacy SQL.
    VColumnHelper(Support::ILogger* in_log, std::int32_t in_sqlDialect, std::uint32_t in_defaultStringLength,
                  bool in_odbc3, bool in_wideVarchar, bool in_timestampPicos);

    // The process-wide factory of the type descriptions that the helper and the query engine make.
    static Support::SqlTypeMetadataFactory& MetadataFactory();

    // Length, precision and scale of a column of the warehouse type (the type after its renames):
    // the field's "maxLength", "precision" and "scale" where it gives them, else the type's own.
    // A null field (a parameter's type) takes the type's own.
    static void ApplySizeRule(const VJsonValue* in_field, const std::string& in_type, std::uint32_t in_defaultStringLength,
                              Support::SqlTypeMetadata& io_type);

    // The columns of the document's "schema"."fields"; a document without them adds none. A field
    // without a name or a type refuses the schema.
    void ExtractSchemaAsColumns(const std::string& in_project, const std::string& in_dataset,
                                const std::string& in_table, const VJsonValue& in_document,
                                DSI::DSIResultSetColumns& io_columns) const;

    // One column per field, each name after the prefix; legacy SQL makes a column of each leaf of a
    // record, named by its dotted path. An error leaves the columns made before it.
    void GetColumnMetadata(const std::string& in_project, const std::string& in_dataset, const std::string& in_table,
                           const VJsonValue& in_fields, const std::string& in_namePrefix,
                           DSI::DSIResultSetColumns& io_columns) const;

    // One procedure-column row per element of the routine's "arguments", in order, after the rows
    // the identifier holds. The routine is the routine model's own JSON.
    void ExtractProcedureColumns(const VJsonValue& in_routine, MetadataEngine::V1::VRoutineIdentifier& io_routine) const;
    void GetRoutineColumnMetadata(const VJsonValue& in_routine, MetadataEngine::V1::VRoutineIdentifier& io_routine) const;

    // The column size and buffer length of an argument of the SQL type; "VInvalidUnsupportedSqlType"
    // for a type without them.
    void GetRoutineBufferAndColumnSize(std::int16_t in_sqlType, bool in_isDatetime, std::int32_t& out_columnSize,
                                       std::int32_t& out_bufferLength) const;

    // The column size and buffer length that the catalog reports for the SQL type: a character or
    // variable binary type has in_characterLength, an exact numeric type in_precision digits, 0 (a
    // type the service leaves open) -1 and 0; "VInvalidUnsupportedSqlType" for a type without them.
    static void GetSqlTypeSizes(std::int16_t in_sqlType, std::int32_t in_characterLength, std::int16_t in_precision,
                                std::int32_t& out_columnSize, std::int32_t& out_bufferLength);

    // The result columns of the context's current job and the types of the undeclared parameters,
    // from the answer of a dry run in the shape that the statement's way of running gives it.
    void ExtractMetadataFromDryRun(VantuExecutionContext& io_context, const VJsonValue& in_document) const;
    // Appends the type of each undeclared parameter of the query statistics that names one.
    void ExtractParameterMetadata(VantuExecutionContext& io_context, const VJsonValue& in_query) const;

private:
    Support::ILogger* m_log;
    std::int32_t m_sqlDialect;
    std::uint32_t m_defaultStringLength;
    bool m_odbc3;
    bool m_wideVarchar;
    bool m_timestampPicos;
};

// Makes the column helpers from the connection's settings.
class VColumnHelperFactory
{
public:
    virtual ~VColumnHelperFactory() = default;

    static VColumnHelperFactory InitializeFactory() { return VColumnHelperFactory(); }

    VColumnHelper CreateNewColumnHelper(Support::ILogger* in_log, const VantuSettings& in_settings) const;
};

} // namespace Vantu
} // namespace Orvex
