#pragma once

// Scripted results for the test data store: a forward-only result set of given columns and rows
// (a cell is a byte string or NULL), and a row-count result that reports a statement kind.

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSISimpleResultSet.h"
#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/ExecutedSQLInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvexTest {

typedef std::optional<std::string> Cell;
typedef std::vector<Cell> Row;

struct ColumnSpec
{
    std::string m_name;
    std::int16_t m_sqlType;
    Orvex::DSI::DSINullable m_nullable;
};

// Makes SQL type descriptions without the process-wide singletons; outlives what it made.
class TypeFactory
{
public:
    TypeFactory() : m_factory(&m_utilities) {}

    Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> Make(std::int16_t in_sqlType)
    {
        return m_factory.CreateNewSqlTypeMetadata(in_sqlType);
    }

private:
    Orvex::Support::SqlDataTypeUtilities m_utilities;
    Orvex::Support::SqlTypeMetadataFactory m_factory;
};

class ScriptedResultSet : public Orvex::DSI::DSISimpleResultSet
{
public:
    ScriptedResultSet(TypeFactory& io_types, const std::vector<ColumnSpec>& in_columns, std::vector<Row> in_rows,
        const Orvex::DSI::ExecutedSQLInfo& in_kind = Orvex::DSI::ExecutedSQLInfo::SELECT_CURSOR) :
        m_rows(std::move(in_rows)), m_kind(in_kind)
    {
        for (const ColumnSpec& spec : in_columns)
        {
            Orvex::Support::AutoPtr<Orvex::DSI::DSIColumnMetadata> metadata(new Orvex::DSI::DSIColumnMetadata());
            metadata->m_name = Orvex::Support::orvex_wstring(spec.m_name);
            metadata->m_unnamed = spec.m_name.empty();
            metadata->m_nullable = spec.m_nullable;
            m_columns.AddColumn(Orvex::Support::AutoPtr<Orvex::DSI::IColumn>(
                new Orvex::DSI::DSIResultSetColumn(io_types.Make(spec.m_sqlType), std::move(metadata))));
        }
    }

    using IResult::RetrieveData;

    // Copies the cell's bytes from the offset, at most in_maxSize (-1: all); true while more
    // remains.
    bool RetrieveData(std::uint16_t in_column, Orvex::Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) override
    {
        if (!m_onRow || (m_row >= m_rows.size()) || (in_column >= m_rows[m_row].size()))
        {
            throw std::logic_error("no such cell");
        }
        const Cell& cell = m_rows[m_row][in_column];
        ++m_retrieveCalls;
        m_lastOffset = in_offset;
        if (!cell)
        {
            io_data->SetNull(true);
            return false;
        }
        io_data->SetNull(false);
        const std::size_t offset = static_cast<std::size_t>(in_offset);
        const std::size_t left = (offset < cell->size()) ? cell->size() - offset : 0;
        const std::size_t count = (in_maxSize < 0) ? left : std::min<std::size_t>(left, in_maxSize);
        io_data->SetLength(static_cast<std::uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), cell->data() + offset, count);
        }
        return count < left;
    }

    bool HasRowCount() override { return false; }
    Orvex::DSI::IColumns* GetSelectColumns() override { return &m_columns; }
    const Orvex::DSI::ExecutedSQLInfo& GetExecutedSQLInfo() const override { return m_kind; }

    std::uint64_t CurrentRow() const { return m_currentRow; }
    using Orvex::DSI::DSISimpleResultSet::IncCurrRows;
    bool HasStartedFetch() const { return m_hasStartedFetch; }

    int m_closeCalls = 0;
    int m_retrieveCalls = 0;
    std::int32_t m_lastOffset = -1;
    // What DoBulkFetch answers; a negative value keeps the base's refusal.
    std::int64_t m_bulkRows = -1;

protected:
    void DoCloseCursor() override
    {
        ++m_closeCalls;
        m_onRow = false;
        m_next = 0;
    }

    bool MoveToNextRow() override
    {
        m_row = m_next;
        m_onRow = m_row < m_rows.size();
        if (m_onRow)
        {
            ++m_next;
        }
        return m_onRow;
    }

    std::uint32_t DoBulkFetch(std::uint32_t in_rowCount,
        const std::vector<Orvex::DSI::IBulkProcessor*>& in_processors) override
    {
        if (m_bulkRows < 0)
        {
            return DSISimpleResultSet::DoBulkFetch(in_rowCount, in_processors);
        }
        return static_cast<std::uint32_t>(m_bulkRows);
    }

private:
    Orvex::DSI::DSIResultSetColumns m_columns;
    std::vector<Row> m_rows;
    const Orvex::DSI::ExecutedSQLInfo& m_kind;
    std::size_t m_row = 0;
    std::size_t m_next = 0;
    bool m_onRow = false;
};

// A row count that names the statement kind that produced it.
class ScriptedRowCountResult : public Orvex::DSI::DSISimpleRowCountResult
{
public:
    ScriptedRowCountResult(std::uint64_t in_rowCount, bool in_hasRowCount,
        const Orvex::DSI::ExecutedSQLInfo& in_kind = Orvex::DSI::ExecutedSQLInfo::INSERT) :
        DSISimpleRowCountResult(in_rowCount, in_hasRowCount), m_kind(in_kind)
    {
    }

    const Orvex::DSI::ExecutedSQLInfo& GetExecutedSQLInfo() const override { return m_kind; }

private:
    const Orvex::DSI::ExecutedSQLInfo& m_kind;
};

} // namespace OrvexTest
