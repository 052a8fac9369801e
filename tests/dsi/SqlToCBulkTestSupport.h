// For the tests of the bulk SQL-to-C converters: a connection of the test data store, the type
// descriptions of any type value made by its factories, and a warning listener that keeps every
// post whole.
#pragma once

#include "DSIConnectionTestSupport.h"

#include "DSI/Client/DSISqlToCBulkConverterFactory.h"
#include "Support/AttributeData.h"
#include "Support/IWarningListener.h"
#include "Support/Platform.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace BulkTest {

using namespace Orvex::DSI;
using namespace Orvex::Support;

typedef DSIMultiPartDefaultSqlToCBulkConverterFactory<Orvex::DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator>
    MultiPartFactory;

// One post: kind ("W" or "E"), SQLSTATE, component, key or text, parameters, row, column.
struct Posted
{
    std::string kind;
    std::string state;
    std::int32_t component;
    std::string key;
    std::vector<std::string> params;
    std::int32_t row;
    std::int32_t column;

    bool operator==(const Posted& in_other) const
    {
        return std::tie(kind, state, component, key, params, row, column) ==
            std::tie(in_other.kind, in_other.state, in_other.component, in_other.key, in_other.params, in_other.row,
                in_other.column);
    }
};

class PostRecorder : public IWarningListener
{
public:
    typedef std::vector<orvex_wstring> Params;

    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void PostError(DiagState in_s, std::int32_t in_c, const orvex_wstring& in_k, const Params& in_p, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("E", SQLState(in_s), in_c, in_k, in_p, in_r, in_col);
    }
    void PostError(DiagState in_s, std::int32_t in_c, const orvex_wstring& in_k, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("E", SQLState(in_s), in_c, in_k, Params(), in_r, in_col);
    }
    void PostError(const SQLState& in_s, std::int32_t in_c, const orvex_wstring& in_k, const Params& in_p,
        std::int32_t in_r, std::int32_t in_col) override
    {
        Add("E", in_s, in_c, in_k, in_p, in_r, in_col);
    }
    void PostError(const SQLState& in_s, std::int32_t in_c, const orvex_wstring& in_k, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("E", in_s, in_c, in_k, Params(), in_r, in_col);
    }
    void PostError(const ErrorException& in_e) override
    {
        Add("E", SQLState(in_e.GetStateKey()), in_e.GetComponentId(), in_e.GetMessageKeyOrText(),
            in_e.GetMessageParams(), in_e.GetRowNumber(), in_e.GetColumnNumber());
    }
    void PostPreformattedError(DiagState in_s, std::int32_t, const orvex_wstring& in_t, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("E", SQLState(in_s), -1, in_t, Params(), in_r, in_col);
    }
    void PostPreformattedError(const SQLState& in_s, std::int32_t, const orvex_wstring& in_t, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("E", in_s, -1, in_t, Params(), in_r, in_col);
    }
    void PostPreformattedWarning(DiagState in_s, std::int32_t, const orvex_wstring& in_t, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("W", SQLState(in_s), -1, in_t, Params(), in_r, in_col);
    }
    void PostPreformattedWarning(const SQLState& in_s, std::int32_t, const orvex_wstring& in_t, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("W", in_s, -1, in_t, Params(), in_r, in_col);
    }
    void PostWarning(DiagState in_s, std::int32_t in_c, const orvex_wstring& in_k, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("W", SQLState(in_s), in_c, in_k, Params(), in_r, in_col);
    }
    void PostWarning(const SQLState& in_s, std::int32_t in_c, const orvex_wstring& in_k, std::int32_t in_r,
        std::int32_t in_col) override
    {
        Add("W", in_s, in_c, in_k, Params(), in_r, in_col);
    }
    void PostWarning(DiagState in_s, std::int32_t in_c, const orvex_wstring& in_k, const Params& in_p,
        std::int32_t in_r, std::int32_t in_col) override
    {
        Add("W", SQLState(in_s), in_c, in_k, in_p, in_r, in_col);
    }
    void PostWarning(const SQLState& in_s, std::int32_t in_c, const orvex_wstring& in_k, const Params& in_p,
        std::int32_t in_r, std::int32_t in_col) override
    {
        Add("W", in_s, in_c, in_k, in_p, in_r, in_col);
    }
    void PostWarning(const ErrorException& in_e, DiagState in_s) override
    {
        Add("W", SQLState(in_s), in_e.GetComponentId(), in_e.GetMessageKeyOrText(), in_e.GetMessageParams(),
            in_e.GetRowNumber(), in_e.GetColumnNumber());
    }
    void PostWarning(const ErrorException& in_e, const SQLState& in_s) override
    {
        Add("W", in_s, in_e.GetComponentId(), in_e.GetMessageKeyOrText(), in_e.GetMessageParams(),
            in_e.GetRowNumber(), in_e.GetColumnNumber());
    }

    std::vector<Posted> m_posts;

private:
    void Add(const char* in_kind, const SQLState& in_state, std::int32_t in_component, const orvex_wstring& in_key,
        const Params& in_params, std::int32_t in_row, std::int32_t in_column)
    {
        Posted posted{in_kind, in_state.IsSet() ? in_state.c_str() : "", in_component, in_key.GetAsUTF8(), {}, in_row,
            in_column};
        for (const orvex_wstring& param : in_params)
        {
            posted.params.push_back(param.GetAsUTF8());
        }
        m_posts.push_back(posted);
    }

    std::string m_locale;
};

// The platform's text converters, for the general transcoder, for the life of a test.
struct PlatformScope
{
    PlatformScope() { Platform::InitializePlatform(false, Platform::ODBC); }
    ~PlatformScope() { Platform::UninitializePlatform(); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// A connection of the test data store and the descriptions of any SQL or C type value.
struct BulkStore
{
    BulkStore()
    {
        // The ODBC SQL codes, mapped to their type values by the connection's own utilities.
        const std::int16_t codes[] = {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR,
            SQL_WLONGVARCHAR, SQL_BIT, SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY, SQL_NUMERIC, SQL_DECIMAL,
            SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT, SQL_REAL, SQL_FLOAT, SQL_DOUBLE, SQL_TYPE_DATE,
            SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_INTERVAL_DAY, SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_MINUTE,
            SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR, SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND,
            SQL_INTERVAL_MINUTE, SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MONTH, SQL_INTERVAL_SECOND,
            SQL_INTERVAL_YEAR, SQL_INTERVAL_YEAR_TO_MONTH, SQL_GUID};
        for (const std::int16_t code : codes)
        {
            for (const bool isSigned : {true, false})
            {
                m_sqlCodes.emplace(m_connection.GetSqlDataTypeUtilities()->GetTDWTypeForSQLType(code, isSigned),
                    std::make_pair(code, !isSigned));
            }
        }
    }

    AutoPtr<SqlTypeMetadata> MakeSql(TDWType in_type)
    {
        const std::pair<std::int16_t, bool> code = m_sqlCodes.at(in_type);
        return m_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(code.first, code.second);
    }

    static std::int16_t CCode(TDWType in_type)
    {
        switch (in_type)
        {
#define BULK_TEST_C_CODE(e, code, name) case e: return static_cast<std::int16_t>(code);
            ORVEX_TDW_C_TYPES(BULK_TEST_C_CODE)
#undef BULK_TEST_C_CODE
            default: return 0;
        }
    }

    const ISqlToCBulkConverterFactory& Factory() { return *m_connection.GetSqlToCBulkConverterFactory(); }

    void SetFlag(DSIConnPropertyKey in_key, std::uint32_t in_value)
    {
        m_connection.SetProperty(in_key, AttributeData::MakeNewUInt32AttributeData(in_value));
    }

    PlatformScope m_platform;
    ConnTest::DataStore m_store;
    ConnTest::TestConnection& m_connection = m_store.m_connection;
    std::map<TDWType, std::pair<std::int16_t, bool>> m_sqlCodes;
};

} // namespace BulkTest
