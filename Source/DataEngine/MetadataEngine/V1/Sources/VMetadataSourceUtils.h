// Narrows a fetched batch of catalogs, schemas, tables, routines or columns by a catalog argument's
// filter, in place and keeping the order of what stays; and reads the text of the filters that
// carry one.
#pragma once

#include "DSI/DSIMetadataRestrictions.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/VRoutineIdentifier.h"
#include "Support/orvex_wstring.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"

#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace DSI {
class DSIMetadataFilter;
class DSIResultSetColumns;
} // namespace DSI
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class DatasetsListProvider;
class ProjectsListProvider;

class VMetadataSourceUtils
{
public:
    // (project id, friendly name) pairs by their project id.
    static void FilterCatalogs(DSI::DSIMetadataFilter* in_filter, std::vector<std::pair<std::string, std::string>>& io_catalogs);
    // Dataset ids.
    static void FilterSchemas(DSI::DSIMetadataFilter* in_filter, std::vector<std::string>& io_schemas);
    // Tables by the table id of their references.
    static void FilterTables(DSI::DSIMetadataFilter* in_filter, std::vector<CorvantaApi::Table>& io_tables);
    static void FilterRoutines(DSI::DSIMetadataFilter* in_filter, std::vector<VRoutineIdentifier>& io_routines);
    // Removes and destroys the columns whose names do not pass; out_ordinals (when given) receives the
    // position in the whole list, from 1, of each column kept.
    static void FilterColumns(DSI::DSIMetadataFilter* in_filter, DSI::DSIResultSetColumns& io_columns,
                              std::vector<std::int32_t>* out_ordinals = nullptr);

    // The argument's text of an ordinary, pattern, identifier or value-list filter (null when the
    // argument had none): true. False for a filter of another kind (an empty argument's, which has
    // no text), out_value unchanged.
    static bool GetStringFilterValue(const DSI::DSIMetadataFilter* in_filter, Support::orvex_wstring& out_value);

    // The restriction of the tag, a null string when there is none.
    static Support::orvex_wstring RestrictionOf(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                DSI::DSIOutputMetadataColumnTag in_tag);

    // The tables that the catalog, schema and table arguments of a key function name (each null when
    // absent), through the providers: looked up exactly at the service, or, in identifier mode,
    // among the listed ones without regard to case.
    static TablesListProvider::Tables ResolveTables(ProjectsListProvider& io_projects,
                                                    DatasetsListProvider& io_datasets, TablesListProvider& io_tables,
                                                    const Support::orvex_wstring& in_catalog,
                                                    const Support::orvex_wstring& in_schema,
                                                    const Support::orvex_wstring& in_table, bool in_exactNames);
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
