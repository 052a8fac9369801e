// A data-store connection with a few SQL-to-C converters of the tests' own, a scripted result that
// can report the remaining length of a cell, and readers of the posted diagnostics.
#pragma once

#include "Cursor/ForwardOnlyCursor.h"
#include "Descriptor/ImplicitAppDescriptor.h"
#include "Include/DiagManager.h"

#include "ScriptedResults.h"
#include "TestConnection.h"
#include "TestDataStore.h"
#include "TestMessageSource.h"

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"

#include "Support/AttributeData.h"
#include "Support/CriticalSection.h"
#include "Support/Platform.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

namespace OrvexOutputTest {

using namespace Orvex;

// SQL_INTEGER cells hold 4 raw bytes; the converter copies them to SQL_C_SLONG.
class IntegerToSLongConverter : public Support::ISqlToCConverter
{
public:
    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override
    {
        if (io_source.IsNull())
        {
            io_target.SetNull(true);
            return Support::AutoPtr<Support::ConversionResult>();
        }
        std::int32_t value = 0;
        std::memcpy(&value, io_source.GetBuffer(), std::min<std::size_t>(4, io_source.GetLength()));
        if (nullptr != io_target.GetBufferAtOffset())
        {
            std::memcpy(io_target.GetBufferAtOffset(), &value, 4);
        }
        io_target.SetProducedLength(4);
        return Support::AutoPtr<Support::ConversionResult>();
    }

    static Support::AutoPtr<Support::ISqlToCConverter> Build(
        const Support::SqlTypeMetadata&, const Support::SqlCTypeMetadata&, Support::IConversionFlagsSource*)
    {
        return Support::AutoPtr<Support::ISqlToCConverter>(new IntegerToSLongConverter());
    }
};

// Binary cells to SQL_C_CHAR as upper-case hexadecimal digits with a terminator.
class BinaryToHexConverter : public Support::ISqlToCConverter
{
public:
    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override
    {
        if (io_source.IsNull())
        {
            io_target.SetNull(true);
            return Support::AutoPtr<Support::ConversionResult>();
        }
        static const char digits[] = "0123456789ABCDEF";
        const SQLLEN room = io_target.GetMetadata()->GetOctetLength();
        const std::uint32_t length = io_source.GetLength();
        unsigned char* out = io_target.GetBufferAtOffset();
        SQLLEN written = 0;
        for (std::uint32_t i = 0; (i < length) && (written + 3 <= room); ++i)
        {
            out[written++] = static_cast<unsigned char>(digits[io_source.GetBuffer()[i] >> 4]);
            out[written++] = static_cast<unsigned char>(digits[io_source.GetBuffer()[i] & 15]);
        }
        if (room > 0)
        {
            out[written] = 0;
        }
        io_target.SetProducedLength(written);
        return Support::AutoPtr<Support::ConversionResult>();
    }

    static Support::AutoPtr<Support::ISqlToCConverter> Build(
        const Support::SqlTypeMetadata&, const Support::SqlCTypeMetadata&, Support::IConversionFlagsSource*)
    {
        return Support::AutoPtr<Support::ISqlToCConverter>(new BinaryToHexConverter());
    }
};

// Character cells to SQL_C_BINARY: their bytes as they are, as many as the target holds.
class CharacterToBinaryConverter : public Support::ISqlToCConverter
{
public:
    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override
    {
        if (io_source.IsNull())
        {
            io_target.SetNull(true);
            return Support::AutoPtr<Support::ConversionResult>();
        }
        const SQLLEN room = std::max<SQLLEN>(0, io_target.GetMetadata()->GetOctetLength());
        const std::uint32_t count = static_cast<std::uint32_t>(std::min<SQLLEN>(room, io_source.GetLength()));
        if ((0 != count) && (nullptr != io_target.GetBufferAtOffset()))
        {
            std::memcpy(io_target.GetBufferAtOffset(), io_source.GetBuffer(), count);
        }
        io_target.SetProducedLength(count);
        return Support::AutoPtr<Support::ConversionResult>();
    }

    static Support::AutoPtr<Support::ISqlToCConverter> Build(
        const Support::SqlTypeMetadata&, const Support::SqlCTypeMetadata&, Support::IConversionFlagsSource*)
    {
        return Support::AutoPtr<Support::ISqlToCConverter>(new CharacterToBinaryConverter());
    }
};

class TestConverterFactory : public Support::SqlConverterFactory
{
public:
    TestConverterFactory() : SqlConverterFactory(Fillers()) {}

private:
    static void FillSqlToC(Support::IConversionFlagsSource*, Support::SqlToCConverterTable& io_table)
    {
        io_table[Support::TDW_SQL_SINTEGER][Support::TDW_C_SLONG] = &IntegerToSLongConverter::Build;
        io_table[Support::TDW_SQL_UINTEGER][Support::TDW_C_SLONG] = &IntegerToSLongConverter::Build;
        io_table[Support::TDW_SQL_VARBINARY][Support::TDW_C_CHAR] = &BinaryToHexConverter::Build;
        // Character columns to character targets go through the multipart strategies; the cells
        // only say that the pairs convert.
        for (Support::TDWType source : {Support::TDW_SQL_CHAR, Support::TDW_SQL_VARCHAR, Support::TDW_SQL_WVARCHAR})
        {
            for (Support::TDWType target : {Support::TDW_C_CHAR, Support::TDW_C_WCHAR})
            {
                io_table[source][target] = &IntegerToSLongConverter::Build;
            }
            io_table[source][Support::TDW_C_BINARY] = &CharacterToBinaryConverter::Build;
        }
    }
    static void FillNone(Support::IConversionFlagsSource*, Support::SqlToSqlConverterTable&) {}
    static void FillNoneC(Support::IConversionFlagsSource*, Support::CToSqlConverterTable&) {}

    static const TableFillers& Fillers()
    {
        static const TableFillers fillers = {&FillSqlToC, &FillNone, &FillNoneC};
        return fillers;
    }
};

class ConvertingConnection : public OrvexTest::TestDataStore::TestConnection
{
public:
    explicit ConvertingConnection(DSI::IEnvironment* in_environment) :
        TestConnection(in_environment), m_info(&m_cUtils, &m_sqlUtils, &m_factory)
    {
        m_factory.AssociateTypeConversionInfo(m_info);
    }

    Support::SqlConverterFactory* GetSqlConverterFactory() override { return &m_factory; }
    Support::TypeConversionInfo* GetTypeConversionInfo() override { return &m_info; }
    DSI::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override
    {
        return (nullptr != m_bulkFactory) ? m_bulkFactory : TestConnection::GetSqlToCBulkConverterFactory();
    }

    // The column-at-a-time converters a cursor gets; null: the connection's own.
    DSI::ISqlToCBulkConverterFactory* m_bulkFactory = nullptr;

private:
    Support::SqlCDataTypeUtilities m_cUtils;
    Support::SqlDataTypeUtilities m_sqlUtils;
    TestConverterFactory m_factory;
    Support::TypeConversionInfo m_info;
};

// Reports the length from the offset to the end of the cell, as a data store that knows it does.
class KnownLengthResultSet : public OrvexTest::ScriptedResultSet
{
public:
    KnownLengthResultSet(OrvexTest::TypeFactory& io_types, const std::vector<OrvexTest::ColumnSpec>& in_columns,
        const std::vector<OrvexTest::Row>& in_rows) :
        ScriptedResultSet(io_types, in_columns, in_rows), m_rows(in_rows)
    {
    }

    using ScriptedResultSet::RetrieveData;

    std::int64_t RetrieveData(std::uint16_t in_column, Support::SqlData& io_data, std::uint64_t in_offset,
        std::int32_t in_maxSize) override
    {
        ScriptedResultSet::RetrieveData(in_column, &io_data, static_cast<std::int32_t>(in_offset), in_maxSize);
        if (io_data.IsNull())
        {
            return 0;
        }
        const OrvexTest::Cell& cell = m_rows.at(m_rowIndex).at(in_column);
        return static_cast<std::int64_t>(cell->size()) - static_cast<std::int64_t>(in_offset);
    }

    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override
    {
        const bool moved = ScriptedResultSet::Move(in_direction, in_offset);
        if (moved)
        {
            ++m_rowIndex;
        }
        return moved;
    }

private:
    std::vector<OrvexTest::Row> m_rows;
    std::size_t m_rowIndex = static_cast<std::size_t>(-1);
};

class StrictOffSemantics : public DSI::ODBCSemantics
{
public:
    bool StrictFowardOnlyCursorOrientation(DSI::IConnection*) override { return false; }
};

struct DiagEntry
{
    std::string m_state;
    SQLLEN m_row;
    SQLINTEGER m_column;
};

inline std::vector<DiagEntry> ReadDiagnostics(ODBC::DiagManager& io_diag)
{
    std::vector<DiagEntry> entries;
    const std::int32_t count = io_diag.GetNumberOfRecords();
    for (std::int32_t i = 1; i <= count; ++i)
    {
        SQLWCHAR state[6] = {};
        SQLSMALLINT length = 0;
        io_diag.SQLGetDiagFieldW(static_cast<SQLSMALLINT>(i), SQL_DIAG_SQLSTATE, state, sizeof(state), &length);
        DiagEntry entry;
        for (int c = 0; c < 5; ++c)
        {
            entry.m_state.push_back(static_cast<char>(state[c]));
        }
        entry.m_row = 0;
        entry.m_column = 0;
        io_diag.SQLGetDiagFieldW(static_cast<SQLSMALLINT>(i), SQL_DIAG_ROW_NUMBER, &entry.m_row, 0, &length);
        io_diag.SQLGetDiagFieldW(static_cast<SQLSMALLINT>(i), SQL_DIAG_COLUMN_NUMBER, &entry.m_column, 0, &length);
        entries.push_back(entry);
    }
    return entries;
}

inline std::string Int32Cell(std::int32_t in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), 4);
}

// The process-wide encodings a connection needs, set before it is built.
struct OutputProcessScope
{
    OutputProcessScope()
    {
        OrvexTest::TestDataStore::Reset();
        if (nullptr == Support::Platform::GetPlatform())
        {
            Support::Platform::InitializePlatform(false, Support::Platform::ODBC);
        }
        Support::orvex_wstring::SetDriverManagerEncoding(Support::ENC_UTF16_LE);
        Support::orvex_wstring::SetDatabaseCharEncoding(Support::ENC_UTF8);
        Support::orvex_wstring::SetDatabaseWCharEncoding(Support::ENC_UTF16_LE);
    }
};

// One connection, statement, diagnostics and implicit ARD over the test data store.
struct OutputStore : OutputProcessScope
{
    OutputStore() :
        m_messages(new OrvexTest::TestMessageSource()),
        m_diag(m_messages),
        m_ard(m_messages, nullptr, false, m_lock, nullptr, m_connection)
    {
        m_dsiStatement = m_connection.CreateStatement();
    }

    ODBC::CursorContext Context(DSI::ODBCSemantics* in_semantics = nullptr)
    {
        ODBC::CursorContext context;
        context.m_dsiStatement = m_dsiStatement.Get();
        context.m_connection = &m_connection;
        context.m_semantics = (nullptr == in_semantics) ? &m_semantics : in_semantics;
        return context;
    }

    void SetMaxRows(std::uintptr_t in_rows)
    {
        Support::AutoPtr<Support::AttributeData> value(Support::AttributeData::MakeNewUIntNativeAttributeData(in_rows));
        m_dsiStatement->SetProperty(DSI::DSI_STMT_MAX_ROWS, value.Detach());
    }

    void SetRowWise(SQLULEN in_rowSize)
    {
        m_ard.SetDescField(0, SQL_DESC_BIND_TYPE, reinterpret_cast<SQLPOINTER>(in_rowSize), 0);
    }

    OrvexTest::TestDataStore::TestDriver m_driver;
    OrvexTest::TestDataStore::TestEnvironment m_environment{&m_driver};
    ConvertingConnection m_connection{&m_environment};
    Support::AutoPtr<DSI::IStatement> m_dsiStatement;
    Support::SharedPtr<DSI::IMessageSource> m_messages;
    ODBC::DiagManager m_diag;
    Support::CriticalSection m_lock;
    ODBC::ImplicitAppDescriptor m_ard;
    DSI::ODBCSemantics m_semantics;
    OrvexTest::TypeFactory m_types;
};

} // namespace OrvexOutputTest
