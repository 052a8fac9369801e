#include "FixtureDataStore.h"

#include "ScriptedQueryExecutor.h"

#include "DSI/DSISimpleResultSet.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/OperationCanceledException.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

namespace {

// The bytes of a cell in the layout of its SQL type.
std::string Encode(std::int16_t in_sqlType, const std::string& in_text)
{
    auto raw = [](const auto in_value) { return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value)); };
    switch (in_sqlType)
    {
    case SQL_INTEGER:
        return raw(static_cast<std::int32_t>(std::stol(in_text)));
    case SQL_BIGINT:
        return raw(static_cast<std::int64_t>(std::stoll(in_text)));
    case SQL_SMALLINT:
        return raw(static_cast<std::int16_t>(std::stoi(in_text)));
    case SQL_DOUBLE:
        return raw(std::stod(in_text));
    case SQL_BIT:
        return raw(static_cast<std::uint8_t>(std::stoi(in_text)));
    case SQL_TYPE_TIMESTAMP:
    {
        // "YYYY-MM-DD hh:mm:ss[.fraction digits]", the fraction in nanoseconds.
        TDWTimestamp value{};
        unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        char fraction[16] = {0};
        std::sscanf(in_text.c_str(), "%u-%u-%u %u:%u:%u.%9[0-9]", &year, &month, &day, &hour, &minute, &second, fraction);
        std::string digits(fraction);
        digits.resize(9, '0');
        value.Year = static_cast<std::int16_t>(year);
        value.Month = static_cast<std::uint16_t>(month);
        value.Day = static_cast<std::uint16_t>(day);
        value.Hour = static_cast<std::uint16_t>(hour);
        value.Minute = static_cast<std::uint16_t>(minute);
        value.Second = static_cast<std::uint16_t>(second);
        value.Fraction = static_cast<std::uint32_t>(std::stoul(digits));
        return raw(value);
    }
    default:
        return in_text;
    }
}

// The parameter markers of a text: '?' outside quoted literals.
std::uint16_t CountMarkers(const std::string& in_sql)
{
    std::uint16_t count = 0;
    char quote = 0;
    for (const char c : in_sql)
    {
        if (0 != quote)
        {
            quote = (c == quote) ? 0 : quote;
        }
        else if (('\'' == c) || ('"' == c))
        {
            quote = c;
        }
        else if ('?' == c)
        {
            ++count;
        }
    }
    return count;
}

// Rows of the fixture, given or generated on the fly, so results of any size cost no memory.
class FixtureResultSet : public DSISimpleResultSet
{
public:
    FixtureResultSet(TypeFactory& io_types, const FixtureEntry& in_entry) : m_entry(in_entry)
    {
        for (const FixtureColumn& column : in_entry.m_columns)
        {
            AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
            metadata->m_name = orvex_wstring(column.m_name);
            metadata->m_label = orvex_wstring(column.m_name);
            metadata->m_unnamed = column.m_name.empty();
            metadata->m_nullable = DSI_NULLABLE;
            AutoPtr<SqlTypeMetadata> type = io_types.Make(column.m_sqlType);
            // Character and binary columns say how long they may be, as a data store's do.
            if (type->IsAnyCharacterType() || type->IsBinaryType())
            {
                type->SetLength(FIXTURE_TEXT_LENGTH);
            }
            m_columns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), std::move(metadata))));
        }
    }

    static const std::uint64_t FIXTURE_TEXT_LENGTH = 255;

    using IResult::RetrieveData;

    bool RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        if (!m_onRow || (in_column >= m_entry.m_columns.size()))
        {
            throw std::logic_error("no such cell");
        }
        const std::int16_t type = m_entry.m_columns[in_column].m_sqlType;
        std::optional<std::string> text;
        if (0 != m_entry.m_generatedRows)
        {
            text = Fixture::GeneratedCell(type, m_row, in_column);
        }
        else
        {
            text = m_entry.m_rows[m_row][in_column];
        }
        if (!text)
        {
            io_data->SetNull(true);
            return false;
        }
        const std::string cell = Encode(type, *text);
        io_data->SetNull(false);
        const std::size_t offset = static_cast<std::size_t>(std::max<std::int32_t>(0, in_offset));
        const std::size_t left = (offset < cell.size()) ? cell.size() - offset : 0;
        const std::size_t count = (in_maxSize < 0) ? left : std::min<std::size_t>(left, static_cast<std::size_t>(in_maxSize));
        io_data->SetLength(static_cast<std::uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), cell.data() + offset, count);
        }
        return count < left;
    }

    bool HasRowCount() override { return false; }
    IColumns* GetSelectColumns() override { return &m_columns; }
    const ExecutedSQLInfo& GetExecutedSQLInfo() const override { return ExecutedSQLInfo::SELECT_CURSOR; }

protected:
    void DoCloseCursor() override
    {
        m_onRow = false;
        m_next = 0;
    }

    bool MoveToNextRow() override
    {
        const std::uint64_t count = (0 != m_entry.m_generatedRows) ? m_entry.m_generatedRows : m_entry.m_rows.size();
        m_row = m_next;
        m_onRow = m_row < count;
        if (m_onRow)
        {
            ++m_next;
        }
        return m_onRow;
    }

private:
    const FixtureEntry& m_entry;
    DSIResultSetColumns m_columns;
    std::uint64_t m_row = 0;
    std::uint64_t m_next = 0;
    bool m_onRow = false;
};

// The scripted executor with a cancellable delay.
class FixtureQueryExecutor : public ScriptedQueryExecutor
{
public:
    FixtureQueryExecutor(ExecutorScript in_script, std::shared_ptr<std::atomic<bool>> in_cancelled) :
        ScriptedQueryExecutor(std::move(in_script)), m_cancelled(std::move(in_cancelled))
    {
    }

    void CancelExecute() override { *m_cancelled = true; }
    void ClearCancel() override { *m_cancelled = false; }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

} // namespace

AutoPtr<IResult> FixtureDataEngine::MakeNewMetadataResult(
    DSIMetadataTableID, const std::vector<Variant>&, const orvex_wstring&, const orvex_wstring&, bool)
{
    static const FixtureEntry s_empty;
    return AutoPtr<IResult>(new FixtureResultSet(m_types, s_empty));
}

AutoPtr<IQueryExecutor> FixtureDataEngine::Prepare(const orvex_wstring& in_sqlQuery, bool)
{
    const FixtureEntry* entry = Fixture::Current().Find(in_sqlQuery.GetAsUTF8());
    if (nullptr == entry)
    {
        throw ErrorException(true, SQLState("42000"), 0, orvex_wstring("Statement not in the test fixture: " + in_sqlQuery.GetAsUTF8()));
    }
    ExecutorScript script;
    script.m_numParams = CountMarkers(in_sqlQuery.GetAsUTF8());
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    if (0 != entry->m_delayMs)
    {
        const std::uint32_t delay = entry->m_delayMs;
        script.m_duringExecute.push_back([delay, cancelled](IWarningListener&) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
            while (std::chrono::steady_clock::now() < until)
            {
                if (*cancelled)
                {
                    throw OperationCanceledException(2, orvex_wstring(L"OperationCanceled"));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    if (!entry->m_errorState.empty())
    {
        const std::string state = entry->m_errorState;
        const std::string text = entry->m_errorText;
        script.m_duringExecute.push_back([state, text](IWarningListener&) {
            throw ErrorException(true, SQLState(state.c_str()), 0, orvex_wstring(text));
        });
    }
    TypeFactory* types = &m_types;
    if (entry->m_rowCount)
    {
        const std::uint64_t count = *entry->m_rowCount;
        script.m_results = [count](DSIResults& io_results) {
            io_results.AddResult(new ScriptedRowCountResult(count, true));
        };
    }
    else if (!entry->m_columns.empty())
    {
        script.m_results = [types, entry](DSIResults& io_results) { io_results.AddResult(new FixtureResultSet(*types, *entry)); };
    }
    return AutoPtr<IQueryExecutor>(new FixtureQueryExecutor(std::move(script), cancelled));
}

AutoPtr<IDataEngine> FixtureStatement::CreateDataEngine()
{
    return AutoPtr<IDataEngine>(new FixtureDataEngine());
}

AutoPtr<IStatement> FixtureConnection::CreateStatement()
{
    return AutoPtr<IStatement>(new FixtureStatement(this));
}

AutoPtr<IConnection> FixtureEnvironment::CreateConnection()
{
    return AutoPtr<IConnection>(new FixtureConnection(this));
}

AutoPtr<IEnvironment> FixtureDriver::CreateEnvironment()
{
    return AutoPtr<IEnvironment>(new FixtureEnvironment(this));
}

} // namespace TestDataStore
} // namespace OrvexTest
