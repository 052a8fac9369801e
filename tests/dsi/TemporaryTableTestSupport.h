// Helpers of the temporary-table tests: columns of given SQL types, value holders for them, and
// the bytes a holder delivered.
#pragma once

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "DSICoreTestSupport.h"
#include "TestConnection.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/IMemoryContext.h"
#include "DSI/MemoryManager.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <dirent.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TemporaryTableTest {

struct ColumnDef
{
    std::int16_t m_sqlType;
    // Octet length of character and binary columns; 0 keeps the type's own.
    std::uint64_t m_length = 0;
    std::string m_name = "c";
    bool m_isUnsigned = false;
};

// Makes columns and holders; outlives what it made.
class Types
{
public:
    Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> Type(const ColumnDef& in_def,
        Orvex::Support::TDWBufferOwnership in_ownership = Orvex::Support::TDW_BUFFER_OWNED)
    {
        Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> type =
            m_factory.CreateNewSqlTypeMetadata(in_def.m_sqlType, in_def.m_isUnsigned, in_ownership);
        if (0 != in_def.m_length)
        {
            type->SetLength(in_def.m_length);
            type->SetOctetLength(in_def.m_length);
        }
        return type;
    }

    Orvex::Support::AutoPtr<Orvex::DSI::IColumn> Column(const ColumnDef& in_def)
    {
        Orvex::Support::AutoPtr<Orvex::DSI::DSIColumnMetadata> metadata(new Orvex::DSI::DSIColumnMetadata());
        metadata->m_name = Orvex::Support::orvex_wstring(in_def.m_name);
        metadata->m_catalogName = Orvex::Support::orvex_wstring();
        metadata->m_schemaName = Orvex::Support::orvex_wstring();
        metadata->m_tableName = Orvex::Support::orvex_wstring("t");
        return Orvex::Support::AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(Type(in_def), std::move(metadata)));
    }

    Orvex::Support::AutoPtr<Orvex::DSI::DSIResultSetColumns> Columns(const std::vector<ColumnDef>& in_defs)
    {
        Orvex::Support::AutoPtr<Orvex::DSI::DSIResultSetColumns> columns(new Orvex::DSI::DSIResultSetColumns(true));
        for (const ColumnDef& def : in_defs)
        {
            columns->AddColumn(Column(def));
        }
        return columns;
    }

    // A holder of the column's type; an attached one refers to the memory it is given.
    Orvex::Support::AutoPtr<Orvex::Support::SqlData> Holder(const ColumnDef& in_def,
        Orvex::Support::TDWBufferOwnership in_ownership = Orvex::Support::TDW_BUFFER_OWNED)
    {
        m_holderTypes.push_back(Type(in_def, in_ownership));
        return m_dataFactory.CreateNewSqlData(*m_holderTypes.back());
    }

    Orvex::Support::SqlTypeMetadataFactory& Factory() { return m_factory; }

private:
    Orvex::Support::SqlDataTypeUtilities m_utilities;
    Orvex::Support::SqlTypeMetadataFactory m_factory{&m_utilities};
    Orvex::Support::SqlDataFactory m_dataFactory;
    std::vector<Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata>> m_holderTypes;
};

// The entries of a folder, without the dot entries.
inline std::vector<std::string> FolderEntries(const std::string& in_folder)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(in_folder.c_str()))
    {
        while (dirent* entry = readdir(folder))
        {
            if ('.' != entry->d_name[0])
            {
                names.push_back(entry->d_name);
            }
        }
        closedir(folder);
    }
    return names;
}

// A connection of the test data store over a started driver, for the factories it hands out.
struct ConnectionScope
{
    explicit ConnectionScope(Orvex::DSI::IDriver& in_driver) : m_environment(&in_driver), m_connection(&m_environment) {}

    OrvexTest::TestDataStore::TestEnvironment m_environment;
    OrvexTest::TestDataStore::TestConnection m_connection;
};

// A query that never times out and is never cancelled.
class TestContext : public Orvex::DSI::IMemoryContext
{
public:
    const std::atomic<bool>& IsCanceled() const override { return m_canceled; }
    const void* GetQuerySpecificID() const override { return this; }
    std::uint32_t GetQueryTimeOut() const override { return 1000; }

private:
    std::atomic<bool> m_canceled{false};
};

// A memory budget of a given limit and strategy that records the calls the swap managers make.
class TestBudget : public Orvex::DSI::MemoryManager
{
public:
    TestBudget(std::uint64_t in_limit, std::uint16_t in_strategy) : MemoryManager(in_limit, 100), m_strategy(in_strategy) {}

    std::uint16_t GetMemoryStrategy() override { return m_strategy; }
    bool CanSwap() override { return 1 != m_strategy; }

    void ReserveBlocks(const Orvex::DSI::IMemoryContext& in_context, const void* in_token, std::uint32_t in_count,
        std::uint64_t in_size) override
    {
        Record("reserve", in_count * in_size);
        MemoryManager::ReserveBlocks(in_context, in_token, in_count, in_size);
    }

    std::uint32_t AllocateBlocks(const Orvex::DSI::IMemoryContext& in_context, const void* in_token,
        std::uint32_t in_count, std::uint64_t in_size, bool in_fromReservation) override
    {
        const std::uint32_t granted = MemoryManager::AllocateBlocks(in_context, in_token, in_count, in_size, in_fromReservation);
        Record(in_fromReservation ? "allocate reserved" : "allocate", granted * in_size);
        return granted;
    }

    bool AllocateUnreservedBlock(const Orvex::DSI::IMemoryContext& in_context, const void* in_token, std::uint64_t in_size) override
    {
        const bool granted = MemoryManager::AllocateUnreservedBlock(in_context, in_token, in_size);
        Record(granted ? "unreserved" : "unreserved refused", in_size);
        return granted;
    }

    void ReleaseBlock(const void* in_token, std::uint64_t in_size) override
    {
        Record("release", in_size);
        MemoryManager::ReleaseBlock(in_token, in_size);
    }
    using MemoryManager::ReleaseBlock;

    // "what bytes" per call, in order.
    std::vector<std::string> m_calls;

private:
    void Record(const char* in_what, std::uint64_t in_bytes) { m_calls.push_back(std::string(in_what) + " " + std::to_string(in_bytes)); }

    const std::uint16_t m_strategy;
};

// A started data store (whose recording log takes TRACE lines) and a fresh budget per test.
class StorageFixture : public DSICoreTest::DataStoreFixture
{
protected:
    void SetUp() override
    {
        DSICoreTest::DataStoreFixture::SetUp();
        OrvexTest::TestDataStore::GetState().m_logLevel = Orvex::Support::LOG_TRACE;
        m_started.reset(new DSICoreTest::StartedDataStore());
        UseBudget(16 * 1024 * 1024, 2);
    }

    void TearDown() override
    {
        Orvex::DSI::MemoryManager::SetInstance(nullptr);
        m_started.reset();
        DSICoreTest::DataStoreFixture::TearDown();
    }

    TestBudget& UseBudget(std::uint64_t in_limit, std::uint16_t in_strategy)
    {
        m_budget = new TestBudget(in_limit, in_strategy);
        Orvex::DSI::MemoryManager::SetInstance(m_budget);
        return *m_budget;
    }

    // The log lines of the function that hold the text.
    std::vector<std::string> LogLinesWith(const std::string& in_text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : OrvexTest::TestDataStore::GetState().LogLines())
        {
            if (std::string::npos != line.find(in_text))
            {
                found.push_back(line);
            }
        }
        return found;
    }

    Types m_types;
    TestContext m_context;
    TestBudget* m_budget = nullptr;
    std::unique_ptr<DSICoreTest::StartedDataStore> m_started;
};

// What a holder holds: nothing for NULL, else its bytes.
inline std::optional<std::string> HeldBytes(Orvex::Support::SqlData& in_data)
{
    if (in_data.IsNull())
    {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(in_data.GetBuffer()), in_data.GetLength());
}

// Puts bytes (or NULL) into a holder; a fixed-length holder takes exactly its own size.
inline void Put(Orvex::Support::SqlData& io_data, const std::optional<std::string>& in_value)
{
    io_data.SetNull(!in_value);
    if (in_value)
    {
        io_data.SetLength(static_cast<std::uint32_t>(in_value->size()));
        if (!in_value->empty())
        {
            std::memcpy(io_data.GetBuffer(), in_value->data(), in_value->size());
        }
    }
}

} // namespace TemporaryTableTest
