#include "DSI/DSIColumn.h"

#include "../Core/DSIErrorSites.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIColumn::DSIColumn(AutoPtr<SqlTypeMetadata> in_metadata, AutoPtr<DSIColumnMetadata> in_columnMetadata) :
    m_metadata(std::move(in_metadata)),
    m_columnMetadata(std::move(in_columnMetadata))
{
    // Both pointers are members already, so a refusal destroys both.
    if (m_metadata.IsNull() || m_columnMetadata.IsNull() || m_columnMetadata->m_collation.IsNull())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
}

DSIColumn::~DSIColumn() {}

DSISearchable DSIColumn::GetSearchable() const
{
    return m_columnMetadata->m_searchable;
}

void DSIColumn::GetLabel(orvex_wstring& out_label) const
{
    out_label = m_columnMetadata->m_label;
}

orvex_wstring DSIColumn::GetBaseName() const
{
    return m_columnMetadata->m_baseColumnName.IsNull() ? m_columnMetadata->m_name
                                                       : m_columnMetadata->m_baseColumnName;
}

void DSIColumn::GetName(orvex_wstring& out_name) const
{
    out_name = m_columnMetadata->m_name;
}

orvex_wstring DSIColumn::GetBaseTableName() const
{
    return m_columnMetadata->m_baseTableName.IsNull() ? m_columnMetadata->m_tableName
                                                      : m_columnMetadata->m_baseTableName;
}

void DSIColumn::GetTableName(orvex_wstring& out_tableName) const
{
    out_tableName = m_columnMetadata->m_tableName;
}

void DSIColumn::GetCatalogName(orvex_wstring& out_catalogName) const
{
    out_catalogName = m_columnMetadata->m_catalogName;
}

void DSIColumn::GetSchemaName(orvex_wstring& out_schemaName) const
{
    out_schemaName = m_columnMetadata->m_schemaName;
}

SqlTypeMetadata* DSIColumn::GetMetadata() const
{
    return m_metadata.Get();
}

DSIColumnMetadata* DSIColumn::GetColumnMetadata() const
{
    return m_columnMetadata.Get();
}

DSIUpdatable DSIColumn::GetUpdatable() const
{
    return m_columnMetadata->m_updatable;
}

void DSIColumn::LogColumn(ILogger* in_log) const
{
    ORVEX_ASSERT_THROW(in_log);
    ENTRANCE_LOG(in_log, "Orvex::DSI", "DSIColumn", "LogColumn");
    const std::string name = "\tName: " + m_columnMetadata->m_name.GetAsUTF8();
    in_log->LogTrace("Orvex::DSI", "DSIColumn", "LogColumn", "%s", name.c_str());
    const std::string type = "\tType: " + m_metadata->GetTypeName().GetAsUTF8();
    in_log->LogTrace("Orvex::DSI", "DSIColumn", "LogColumn", "%s", type.c_str());
}

bool DSIColumn::IsAutoUnique() const
{
    return m_columnMetadata->m_autoUnique;
}

bool DSIColumn::IsCaseSensitive() const
{
    return m_columnMetadata->m_caseSensitive;
}

DSINullable DSIColumn::IsNullable() const
{
    return m_columnMetadata->m_nullable;
}

bool DSIColumn::IsUnnamed() const
{
    return m_columnMetadata->m_unnamed;
}

bool DSIColumn::IsSortable() const
{
    return m_columnMetadata->m_sortable;
}

std::int32_t DSIColumn::GetCollatingCoercibility() const
{
    return m_columnMetadata->m_collatingCoercibility;
}

SharedPtr<ICollation> DSIColumn::GetCollation() const
{
    return m_columnMetadata->m_collation;
}

} // namespace DSI
} // namespace Orvex
