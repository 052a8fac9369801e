/*
 * Narrows fetched lists by a metadata filter, reads the text out of filters, and resolves catalog,
 * schema and table names to tables. The list filters share KeepPassing, which differs between them
 * only in how an element's name is obtained; columns sit in a container of their own and are
 * removed by index instead. ResolveTables chains the three providers, the result of one level
 * being the input of the next.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"

#include "DSI/DSIResultSetColumns.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/IColumn.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/DatasetsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ProjectsListProvider.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include <algorithm>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
// Removes, keeping the order, every element whose value (as a wide string) the filter rejects.
template <class Element, class Value>
void KeepPassing(DSI::DSIMetadataFilter* in_filter, std::vector<Element>& io_elements, Value in_value)
{
    if (io_elements.empty())
    {
        return;
    }
    // The partition moves the accepted elements to the front in their old order and returns where
    // the rejected ones begin; erase cuts those off. From a, b, c with b rejected, a, c remain.
    io_elements.erase(std::stable_partition(io_elements.begin(), io_elements.end(),
                                            [&](const Element& in_element) { return in_filter->Filter(in_value(in_element)); }),
                      io_elements.end());
}

Support::orvex_wstring FromUtf8(const std::string& in_text)
{
    // The length is passed explicitly, so the conversion does not depend on a terminating zero.
    return Support::orvex_wstring(in_text.data(), static_cast<int>(in_text.size()), Support::ENC_UTF8);
}
} // namespace

void VMetadataSourceUtils::FilterCatalogs(DSI::DSIMetadataFilter* in_filter,
                                          std::vector<std::pair<std::string, std::string>>& io_catalogs)
{
    KeepPassing(in_filter, io_catalogs,
                [](const std::pair<std::string, std::string>& in_catalog) { return FromUtf8(in_catalog.first); });
}

void VMetadataSourceUtils::FilterSchemas(DSI::DSIMetadataFilter* in_filter, std::vector<std::string>& io_schemas)
{
    // The service's ids are UTF-8, dataset ids too.
    KeepPassing(in_filter, io_schemas, [](const std::string& in_schema) { return FromUtf8(in_schema); });
}

void VMetadataSourceUtils::FilterTables(DSI::DSIMetadataFilter* in_filter, std::vector<CorvantaApi::Table>& io_tables)
{
    KeepPassing(in_filter, io_tables, [](const CorvantaApi::Table& in_table) {
        // A table without a reference is matched as if its id were empty, which avoids
        // dereferencing null; the filter decides whether it stays.
        return FromUtf8(in_table.m_tableReference ? in_table.m_tableReference->m_tableId : std::string());
    });
}

void VMetadataSourceUtils::FilterRoutines(DSI::DSIMetadataFilter* in_filter, std::vector<VRoutineIdentifier>& io_routines)
{
    KeepPassing(in_filter, io_routines, [](const VRoutineIdentifier& in_routine) { return FromUtf8(in_routine.GetRoutineId()); });
}

// Kept ordinals are appended to out_ordinals without clearing it, so a caller that reuses a vector
// has to empty it first.
void VMetadataSourceUtils::FilterColumns(DSI::DSIMetadataFilter* in_filter, DSI::DSIResultSetColumns& io_columns,
                                         std::vector<std::int32_t>* out_ordinals)
{
    std::uint16_t count = io_columns.GetColumnCount();
    std::int32_t ordinal = 0;
    // The index is not advanced in the loop header because a removal shifts the next column into
    // the same place. For a, b, c with b rejected: index 1 is removed, c is then read at index 1
    // while ordinal is 3, and the ordinals kept are 1 and 3.
    for (std::uint16_t i = 0; i < count;)
    {
        ++ordinal;
        Support::orvex_wstring name;
        io_columns.GetColumn(i)->GetName(name);
        if (in_filter->Filter(name))
        {
            if (out_ordinals)
            {
                out_ordinals->push_back(ordinal);
            }
            ++i;
            continue;
        }
        io_columns.RemoveColumn(i);
        // The count was read once before the loop, so it has to follow each removal; otherwise the
        // loop would read past the last column.
        --count;
    }
}

bool VMetadataSourceUtils::GetStringFilterValue(const DSI::DSIMetadataFilter* in_filter, Support::orvex_wstring& out_value)
{
    // The filter kinds share no call for their text, so they are told apart by casts. A null
    // filter fails all four and gives false. True says only that the kind carries text; the value
    // itself may be null, which callers must test.
    if (const auto* ordinary = dynamic_cast<const DSI::OAMetadataFilter*>(in_filter))
    {
        ordinary->GetStringFilterValue(out_value);
    }
    else if (const auto* pattern = dynamic_cast<const DSI::PVMetadataFilter*>(in_filter))
    {
        pattern->GetStringFilterValue(out_value);
    }
    else if (const auto* identifier = dynamic_cast<const DSI::IDMetadataFilter*>(in_filter))
    {
        identifier->GetStringFilterValue(out_value);
    }
    else if (const auto* list = dynamic_cast<const DSI::VLMetadataFilter*>(in_filter))
    {
        list->GetStringFilterValue(out_value);
    }
    else
    {
        return false;
    }
    return true;
}

Support::orvex_wstring VMetadataSourceUtils::RestrictionOf(const DSI::DSIMetadataRestrictions& in_restrictions,
                                     DSI::DSIOutputMetadataColumnTag in_tag)
{
    const auto found = in_restrictions.find(in_tag);
    // The lookup uses find, so asking for a missing tag does not add an entry, and the caller gets
    // a copy that does not depend on the map.
    return (in_restrictions.end() == found) ? Support::orvex_wstring() : found->second;
}

TablesListProvider::Tables VMetadataSourceUtils::ResolveTables(ProjectsListProvider& io_projects, DatasetsListProvider& io_datasets,
                                         TablesListProvider& io_tables, const Support::orvex_wstring& in_catalog,
                                         const Support::orvex_wstring& in_schema, const Support::orvex_wstring& in_table,
                                         bool in_exactNames)
{
    // The whole set of projects goes to the datasets provider in one call, and the whole set of
    // datasets to the tables provider, instead of one lookup per name.
    const std::set<CorvantaApi::ProjectReference> projects = io_projects.ListProjects(in_catalog, in_exactNames, true);
    std::set<CorvantaApi::DatasetReference> datasets;
    for (const auto& project : io_datasets.ListDatasets(projects, in_schema, in_exactNames, true))
    {
        // The provider groups its answer by project; the groups are merged into one set, which
        // also removes duplicates, before the tables are looked up.
        datasets.insert(project.second.begin(), project.second.end());
    }
    TablesListProvider::Tables tables;
    for (const auto& dataset : io_tables.ListTables(datasets, in_table, in_exactNames, true))
    {
        // Flattened in the same way: the grouping by dataset is dropped and only the tables are
        // returned. If no dataset gave a table, the result is empty.
        tables.insert(dataset.second.begin(), dataset.second.end());
    }
    return tables;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
