#include "DSI/DSIResultSetColumns.h"

#include "DSI/BadColumnException.h"
#include "DSI/IColumn.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

[[noreturn]] void ThrowInvalidColumnName(const orvex_wstring& in_columnName)
{
    ORVEX_THROW(BadColumnException(orvex_wstring("InvalidColumnName"), {in_columnName}));
}

} // namespace

DSIResultSetColumns::DSIResultSetColumns(bool in_ownsColumns) : m_ownsColumns(in_ownsColumns)
{
    m_columns.reserve(10);
}

DSIResultSetColumns::~DSIResultSetColumns()
{
    RemoveAllColumns();
}

IColumn* DSIResultSetColumns::GetColumn(std::uint16_t in_columnNum) const
{
    if (in_columnNum >= m_columns.size())
    {
        ORVEX_THROW(BadColumnException(
            orvex_wstring("InvalidColumnNum"), {NumberConverter::ConvertUInt16ToWString(in_columnNum)}));
    }
    return m_columns[in_columnNum];
}

std::uint16_t DSIResultSetColumns::GetColumnCount() const
{
    return static_cast<std::uint16_t>(m_columns.size());
}

void DSIResultSetColumns::LogColumns(ILogger* in_log) const
{
    ORVEX_ASSERT_THROW(in_log);
    ENTRANCE_LOG(in_log, "Orvex::DSI", "DSIResultSetColumns", "LogColumns");
    for (const IColumn* column : m_columns)
    {
        column->LogColumn(in_log);
    }
}

IColumn* DSIResultSetColumns::GetColumn(const std::string& in_columnName) const
{
    return GetColumn(orvex_wstring(in_columnName));
}

IColumn* DSIResultSetColumns::GetColumn(const orvex_wstring& in_columnName) const
{
    return m_columns[FindColumnIndex(in_columnName)];
}

std::uint16_t DSIResultSetColumns::GetColumnIndex(const std::string& in_columnName) const
{
    return GetColumnIndex(orvex_wstring(in_columnName));
}

std::uint16_t DSIResultSetColumns::GetColumnIndex(const orvex_wstring& in_columnName) const
{
    return FindColumnIndex(in_columnName);
}

std::uint16_t DSIResultSetColumns::FindColumnIndex(const orvex_wstring& in_columnName) const
{
    orvex_wstring name;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        m_columns[i]->GetName(name);
        if (name == in_columnName)
        {
            return static_cast<std::uint16_t>(i);
        }
    }
    ThrowInvalidColumnName(in_columnName);
}

void DSIResultSetColumns::AddColumn(IColumn* in_newColumn)
{
    ORVEX_ASSERT_THROW(in_newColumn);
    try
    {
        m_columns.push_back(in_newColumn);
    }
    catch (...)
    {
        DiscardOnFailure(in_newColumn);
        throw;
    }
}

void DSIResultSetColumns::AddColumn(AutoPtr<IColumn> in_newColumn)
{
    ORVEX_ASSERT_THROW(m_ownsColumns);
    ORVEX_ASSERT_THROW(in_newColumn.Get());
    m_columns.push_back(in_newColumn.Get());
    in_newColumn.Detach();
}

void DSIResultSetColumns::InsertColumn(IColumn* in_column, std::uint16_t in_position)
{
    ORVEX_ASSERT_THROW(in_column);
    try
    {
        if (in_position < m_columns.size())
        {
            m_columns.insert(m_columns.begin() + in_position, in_column);
        }
        else
        {
            m_columns.push_back(in_column);
        }
    }
    catch (...)
    {
        DiscardOnFailure(in_column);
        throw;
    }
}

AutoPtr<IColumn> DSIResultSetColumns::RemoveColumn(std::uint16_t in_index)
{
    IColumn* column = GetColumn(in_index);
    m_columns.erase(m_columns.begin() + in_index);
    return AutoPtr<IColumn>(column);
}

AutoPtr<IColumn> DSIResultSetColumns::RemoveColumn(const orvex_wstring& in_columnName)
{
    return RemoveColumn(GetColumnIndex(in_columnName));
}

AutoPtr<IColumn> DSIResultSetColumns::RemoveColumn(const std::string& in_columnName)
{
    return RemoveColumn(GetColumnIndex(in_columnName));
}

void DSIResultSetColumns::RemoveAllColumns()
{
    if (m_ownsColumns)
    {
        for (IColumn* column : m_columns)
        {
            delete column;
        }
    }
    m_columns.clear();
}

void DSIResultSetColumns::DiscardOnFailure(IColumn* in_column)
{
    // A list that does not own its columns leaves the column to its owner.
    if (m_ownsColumns)
    {
        delete in_column;
    }
}

} // namespace DSI
} // namespace Orvex
