// A data-store connection of the test data store, a statement-like context over it and the four
// descriptor kinds, for the descriptor and parameter tests.
#pragma once

#include "TestConnection.h"
#include "TestDataStore.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/DescriptorHelper.h"
#include "Descriptor/ExplicitAppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Descriptor/ImplicitAppDescriptor.h"
#include "Include/DiagManager.h"
#include "Support/CriticalSection.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>

namespace DescTest {

using namespace Orvex::ODBC;
using namespace Orvex::Support;
using OrvexTest::TestDataStore::ConnectionEnvironment;
using OrvexTest::TestDataStore::TestConnection;
using OrvexTest::TestDataStore::TestDriver;

// Runs once per Descriptors, so it must cope with repeats: the platform is created only if none
// exists yet, while the encodings are set every time, because ~Process resets them.
inline void InitializeProcess()
{
    if (nullptr == Platform::GetPlatform())
    {
        Platform::InitializePlatform(false, Platform::ODBC);
    }
    orvex_wstring::SetDriverManagerEncoding(ENC_UTF16_LE);
    orvex_wstring::SetDatabaseCharEncoding(ENC_UTF8);
    orvex_wstring::SetDatabaseWCharEncoding(ENC_UTF16_LE);
}

// The statement side the descriptors read: answers set by the test.
class TestContext : public DescriptorContext
{
public:
    // Keeps a reference to the connection, which must therefore outlive the context. The
    // diagnostics start with an empty message source pointer.
    explicit TestContext(Orvex::DSI::IConnection& in_connection) :
        m_connection(in_connection), m_diag(Orvex::Support::SharedPtr<Orvex::DSI::IMessageSource>())
    {
    }

    Orvex::DSI::IConnection& GetDSIConnection() override { return m_connection; }
    Connection* GetParentConnection() override { return nullptr; }
    CriticalSection& GetCriticalSection() override { return m_lock; }
    std::uint32_t GetODBCVersion() override { return m_odbcVersion; }
    SQLULEN GetUseBookmarks() override { return m_useBookmarks; }
    DiagManager& GetDiagManager() override { return m_diag; }
    // Dereferences a borrowed pointer that stays null until the Descriptors constructor has filled
    // it in, as does GetAPD. Neither may be called before that.
    ImplParamDescriptor& GetIPD() override { return *m_ipd; }
    AppDescriptor& GetAPD() override { return *m_apd; }
    Orvex::DSI::ODBCSemantics* GetODBCSemantics() override { return nullptr; }
    Orvex::DSI::IStatement* GetDSIStatement() override { return nullptr; }
    bool IsAwaitingData() override { return false; }
    // The statement's rule: the data store takes the pieces of character and binary values
    // bound as character, binary or default C data.
    bool ShouldQELHandlePushedParamsFor(const SqlTypeMetadata& in_sqlType, const AppDescriptorRecord& in_record) override
    {
        std::int16_t cType = in_record.GetConciseType();
        bool sqlText = in_sqlType.IsAnyCharacterType() || in_sqlType.IsBinaryType();
        bool cText = (SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType) || (SQL_C_BINARY == cType) || (SQL_C_DEFAULT == cType);
        // True means the ODBC layer converts the pieces itself, which needs at least one side to
        // be neither character nor binary. SQL_C_CHAR to SQL_VARCHAR gives false; SQL_C_CHAR to
        // SQL_INTEGER and SQL_C_SLONG to SQL_VARCHAR both give true.
        return !(sqlText && cText);
    }

    Orvex::DSI::IConnection& m_connection;
    // The two application descriptors are given this same lock, so it has to live longer than they
    // do.
    CriticalSection m_lock;
    DiagManager m_diag;
    std::uint32_t m_odbcVersion = SQL_OV_ODBC3;
    SQLULEN m_useBookmarks = 0;
    // Not owned: the unique_ptr members of Descriptors hold both descriptors.
    ImplParamDescriptor* m_ipd = nullptr;
    AppDescriptor* m_apd = nullptr;
};

// A driver, an environment, a connection, a context and one descriptor of every kind.
struct Descriptors
{
    // m_context can take m_connection here because members are built in declaration order and the
    // connection is declared first.
    Descriptors() : m_context(m_connection)
    {
        // The two application descriptors differ only in the third argument, false for parameters
        // and true for rows. They get the lock and the connection, while the implementation
        // descriptors get the whole context.
        m_apd.reset(new ImplicitAppDescriptor(nullptr, nullptr, false, m_context.m_lock, nullptr, m_connection));
        m_ard.reset(new ImplicitAppDescriptor(nullptr, nullptr, true, m_context.m_lock, nullptr, m_connection));
        m_ipd.reset(new ImplParamDescriptor(nullptr, nullptr, m_context));
        m_ird.reset(new ImplRowDescriptor(nullptr, nullptr, m_context));
        // Set last, once both descriptors exist. The constructors above run while these pointers
        // are still null, so they must not ask the context for its IPD or APD.
        m_context.m_ipd = m_ipd.get();
        m_context.m_apd = m_apd.get();
    }

    // Columns of the given SQL types, named C1, C2, ...
    void PopulateIrd(std::initializer_list<std::int16_t> in_types)
    {
        m_columns.reset(new Orvex::DSI::DSIResultSetColumns());
        int n = 0;
        for (std::int16_t type : in_types)
        {
            AutoPtr<Orvex::DSI::DSIColumnMetadata> meta(new Orvex::DSI::DSIColumnMetadata());
            // The counter is raised before use, so the first column is C1 and not C0.
            meta->m_name = orvex_wstring("C" + std::to_string(++n));
            meta->m_unnamed = false;
            // Ownership of the metadata moves into the column and the column moves into the set,
            // so meta is empty after this statement.
            m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(
                m_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(type), std::move(meta))));
        }
        // The IRD gets a raw pointer; m_columns goes on owning the set.
        m_ird->PopulateRecords(m_columns.get());
    }

    // Resets state that belongs to the process and not to one fixture, so Descriptors objects
    // alive at the same time share it. As the first member it is built before the driver and
    // destroyed after everything else, which keeps the final reset behind the teardown of the
    // connection.
    struct Process
    {
        Process()
        {
            OrvexTest::TestDataStore::Reset();
            InitializeProcess();
        }
        ~Process()
        {
            OrvexTest::TestDataStore::Reset();
            Impl::ResetProcessEncodings();
        }
    } m_process;
    // The order of these members matters: the environment points to the driver, the connection to
    // the environment and the context to the connection. Destruction runs the other way, so the
    // descriptors go before the context they refer to.
    TestDriver m_driver;
    ConnectionEnvironment m_environment{&m_driver};
    TestConnection m_connection{&m_environment};
    TestContext m_context;
    std::unique_ptr<ImplicitAppDescriptor> m_apd;
    std::unique_ptr<ImplicitAppDescriptor> m_ard;
    std::unique_ptr<ImplParamDescriptor> m_ipd;
    std::unique_ptr<ImplRowDescriptor> m_ird;
    std::unique_ptr<Orvex::DSI::DSIResultSetColumns> m_columns;
};

// The SQLSTATE of the first record, or "" without one.
inline std::string FirstState(DiagManager& in_diag)
{
    // Five characters of SQLSTATE and a terminator.
    SQLWCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLWCHAR text[256];
    SQLSMALLINT length = 0;
    // Diagnostic records count from 1. SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a
    // message too long for the text buffer still yields its state.
    if (!SQL_SUCCEEDED(in_diag.SQLGetDiagRecW(1, state, &native, text, 256, &length)))
    {
        return "";
    }
    std::string out;
    for (int i = 0; (i < 5) && (0 != state[i]); ++i)
    {
        // Narrowing loses nothing, as a SQLSTATE consists of ASCII digits and letters.
        out.push_back(static_cast<char>(state[i]));
    }
    return out;
}

// Whether any record carries the SQLSTATE.
inline bool HasState(DiagManager& in_diag, const std::string& in_state)
{
    // A record that can't be read is passed over and the search goes on; without records the loop
    // never runs and the answer is false.
    for (SQLSMALLINT n = 1; n <= in_diag.GetNumberOfRecords(); ++n)
    {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR text[256];
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(in_diag.SQLGetDiagRecW(n, state, &native, text, 256, &length)))
        {
            std::string out;
            for (int i = 0; (i < 5) && (0 != state[i]); ++i)
            {
                out.push_back(static_cast<char>(state[i]));
            }
            if (out == in_state)
            {
                return true;
            }
        }
    }
    return false;
}

// Shorthand for a descriptor, which keeps diagnostics of its own apart from those of the
// TestContext.
inline std::string FirstState(Descriptor& in_descriptor)
{
    return FirstState(in_descriptor.GetDiagManager());
}

} // namespace DescTest
