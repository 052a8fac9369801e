// A test driver loaded directly, with one environment and one connection to the fixture's data
// source, and its exports by name.
#pragma once

#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#define ORVEX_ODBC(name) (m_driver->Get<decltype(::name)>(#name))

namespace OrvexTest {

class ConnectedTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new connection of the environment, connected; null (and a failure) when it cannot.
    SQLHDBC Connect();

    // A new statement of the connection.
    SQLHSTMT NewStatement(SQLHDBC in_connection);

    // The SQLSTATE of record 1 of a handle, "" when there is none.
    std::string State(SQLSMALLINT in_type, SQLHANDLE in_handle);

    // Record 1 as "SQLSTATE: message", for failure output.
    std::string Diagnostic(SQLSMALLINT in_type, SQLHANDLE in_handle);

    // Extra lines of the driver's configuration file.
    virtual std::string Settings() const { return std::string(); }

    std::unique_ptr<DirectDriver> m_driver;
    SQLHENV m_environment = nullptr;
    SQLHDBC m_connection = nullptr;
};

} // namespace OrvexTest
