// The test driver's data store: the test data store's driver, environment, connection and
// statement, with statements whose data engine answers from the fixture (Fixture.h). The test
// data store's factory makes this driver when ORVEX_TEST_FIXTURE names a fixture file.
#pragma once

#include "Fixture.h"
#include "ScriptedResults.h"
#include "TestConnection.h"
#include "TestDataStore.h"
#include "TestStatement.h"

#include "DSI/DSIDataEngine.h"

#include <atomic>

namespace OrvexTest {
namespace TestDataStore {

// Catalog results come from the fixture's catalog entries through the data store's catalog frame;
// a kind without an entry gives an empty result.
class FixtureDataEngine : public Orvex::DSI::DSIDataEngine
{
public:
    explicit FixtureDataEngine(Orvex::DSI::IStatement* in_statement) : Orvex::DSI::DSIDataEngine(in_statement) {}

    Orvex::Support::AutoPtr<Orvex::DSI::DSIMetadataSource> MakeNewMetadataTable(Orvex::DSI::DSIMetadataTableID in_tableId,
        const Orvex::DSI::DSIMetadataRestrictions& in_restrictions,
        const std::vector<Orvex::DSI::DSIMetadataFilter*>& in_filters, const Orvex::Support::orvex_wstring& in_escapeChar,
        const Orvex::Support::orvex_wstring& in_identifierQuoteChar, bool in_filterAsIdentifier) override;

    // An executor that answers as the fixture says; an unknown text is 42000.
    Orvex::Support::AutoPtr<Orvex::DSI::IQueryExecutor> Prepare(const Orvex::Support::orvex_wstring& in_sqlQuery, bool in_autoIPD) override;

private:
    TypeFactory m_types;
};

class FixtureStatement : public TestStatement
{
public:
    explicit FixtureStatement(Orvex::DSI::IConnection* in_connection) : TestStatement(in_connection, true) {}
    Orvex::Support::AutoPtr<Orvex::DSI::IDataEngine> CreateDataEngine() override;
};

class FixtureConnection : public TestConnection
{
public:
    explicit FixtureConnection(Orvex::DSI::IEnvironment* in_environment) : TestConnection(in_environment) {}
    Orvex::Support::AutoPtr<Orvex::DSI::IStatement> CreateStatement() override;
};

class FixtureEnvironment : public TestEnvironment
{
public:
    explicit FixtureEnvironment(Orvex::DSI::IDriver* in_driver) : TestEnvironment(in_driver) {}
    using TestEnvironment::CreateConnection;
    Orvex::Support::AutoPtr<Orvex::DSI::IConnection> CreateConnection() override;
};

class FixtureDriver : public TestDriver
{
public:
    Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment> CreateEnvironment() override;
};

} // namespace TestDataStore
} // namespace OrvexTest
