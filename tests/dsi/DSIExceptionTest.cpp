/*
 * Checks what the DSI exception constructors leave in an error and which handlers catch it. The
 * first test walks a table of constructor forms and compares state, component, row and column. The
 * second reads text and native code from a preformatted error and shows that the message source is
 * not used. The last throws the types through ORVEX_THROW and records which base class catches
 * them, a distinction that callers' catch clauses depend on.
 */
#include "DSI/BadColumnException.h"
#include "DSI/BadDefaultParamException.h"
#include "DSI/BadStateException.h"
#include "DSI/InvalidCatalogException.h"
#include "DSI/InvalidSchemaException.h"
#include "DSI/NoDataInputParamException.h"
#include "DSI/OperationCanceledException.h"
#include "DSI/ReadFromOutputParamException.h"
#include "DSI/WriteToDefaultParamException.h"
#include "DSI/WriteToInputParamException.h"

#include "TestMessageSource.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

} // namespace

TEST(DSIExceptionForms, StateComponentRowAndColumn)
{
    // m_exception is a plain ErrorException, so each derived exception is sliced to its base when
    // the table is built. What the loop reads must therefore live in the base class, not in an
    // override or a derived field.
    struct Case
    {
        const char* m_name;
        ErrorException m_exception;
        DiagState m_state;
        int m_component;
        int m_row;
        int m_column;
    } cases[] = {
        {"key", DSIException(orvex_wstring("K"), 4, 5), DIAG_GENERAL_ERROR, DSI_ERROR, 4, 5},
        {"state and key", DSIException(DIAG_INVALID_AUTH_SPEC, orvex_wstring("K"), {orvex_wstring("p")}, -1, -1),
            DIAG_INVALID_AUTH_SPEC, DSI_ERROR, -1, -1},
        {"preformatted", DSIException(true, orvex_wstring("T"), -1, 1, 2), DIAG_GENERAL_ERROR, 0, 1, 2},
        {"diagnostic", DSIException(LocalizableDiagnostic(ODBC_ERROR, orvex_wstring("K")), 3, 3),
            DIAG_GENERAL_ERROR, ODBC_ERROR, 3, 3},
        {"bad column", BadColumnException(orvex_wstring("InvalidColumnNum"), {orvex_wstring("9")}),
            DIAG_GENERAL_ERROR, DSI_ERROR, -1, -1},
        {"bad default", BadDefaultParamException(orvex_wstring("K"), 1, 1), DIAG_GENERAL_ERROR, DSI_ERROR, 1, 1},
        {"bad state", BadStateException(ODBC_ERROR, orvex_wstring("ParamUpdatingNotPermit"), 6, 7),
            DIAG_GENERAL_ERROR, ODBC_ERROR, 6, 7},
        {"no data", NoDataInputParamException(ODBC_ERROR, orvex_wstring("CannotReadFromPushedParam")),
            DIAG_GENERAL_ERROR, ODBC_ERROR, -1, -1},
        {"output", ReadFromOutputParamException(ODBC_ERROR, orvex_wstring("CannotReadFromOutputParam"), 1, 2),
            DIAG_GENERAL_ERROR, ODBC_ERROR, 1, 2},
        {"catalog", InvalidCatalogException(DSI_ERROR, orvex_wstring("InvalidCurrentCatalog"), {orvex_wstring("c")}),
            DIAG_INVALID_CATALOG_NAME, DSI_ERROR, -1, -1},
        {"schema", InvalidSchemaException(DSI_ERROR, orvex_wstring("K")), DIAG_INVALID_SCHEMA_NAME, DSI_ERROR, -1, -1},
        {"canceled", OperationCanceledException(ODBC_ERROR, orvex_wstring("OperationCanceled")),
            DIAG_OPER_CANCELED, ODBC_ERROR, -1, -1},
    };
    // Forms called without a position must report -1 for row and column. The preformatted form
    // reports component 0, while the forms built from a message key report the component they were
    // given or, where they take none, DSI_ERROR.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_state, c.m_exception.GetStateKey()) << c.m_name;
        EXPECT_EQ(c.m_component, c.m_exception.GetComponentId()) << c.m_name;
        EXPECT_EQ(c.m_row, c.m_exception.GetRowNumber()) << c.m_name;
        EXPECT_EQ(c.m_column, c.m_exception.GetColumnNumber()) << c.m_name;
        // The states here come from DiagState values, so no form may claim a custom state.
        EXPECT_FALSE(c.m_exception.HasCustomState()) << c.m_name;
    }
    // The loop compares enumerators; this ties one of them to the five-character SQLSTATE that an
    // application sees.
    EXPECT_STREQ("HY008", SQLState(OperationCanceledException(ODBC_ERROR, orvex_wstring("x")).GetStateKey()).c_str());
}

TEST(DSIExceptionForms, PreformattedCatalogNeedsNoSource)
{
    OrvexTest::TestMessageSource source;
    // With true as first argument, the string is the finished message and not a key: "T" and 12
    // come back exactly as passed in.
    InvalidCatalogException e(true, 12, orvex_wstring("T"));
    EXPECT_EQ("T", Utf8(e.GetMessageText(source, "en-US")));
    EXPECT_EQ(12, e.GetNativeErrorCode(source, "en-US"));
    EXPECT_STREQ("3D000", SQLState(e.GetStateKey()).c_str());
    EXPECT_EQ(0, e.GetComponentId());
    // Checked last so that it covers both the text and the native code lookup above.
    EXPECT_EQ(0, source.m_loadCalls);
}

// BadColumnException belongs to the DSIException family, while the state and parameter errors
// belong to CallbackException. Moving a type to another base would silently change which handlers
// see it.
TEST(DSIExceptionForms, HandlersCatchByFamily)
{
    EXPECT_THROW(ORVEX_THROW(BadColumnException(orvex_wstring("InvalidColumnName"))), DSIException);
    EXPECT_THROW(ORVEX_THROW(BadStateException(ODBC_ERROR, orvex_wstring("K"))), CallbackException);
    EXPECT_THROW(ORVEX_THROW(WriteToInputParamException(ODBC_ERROR, orvex_wstring("WriteToInputParam"))),
        CallbackException);
    EXPECT_THROW(ORVEX_THROW(WriteToDefaultParamException(ODBC_ERROR, orvex_wstring("WriteToDefaultParam"))),
        CallbackException);

    int caughtAs = 0;
    // Returns 1 for a DSIException, 2 for another ErrorException and 0 when nothing is thrown. The
    // DSIException handler must come first, since the ErrorException handler would also accept
    // that derived type and the result would be 2 for both.
    auto raise = [](const std::function<void()>& in_throw) {
        try
        {
            in_throw();
        }
        catch (const DSIException&)
        {
            return 1;
        }
        catch (const ErrorException&)
        {
            return 2;
        }
        return 0;
    };
    // These three types are ErrorExceptions but not DSIExceptions, so code that catches just
    // DSIException lets them pass.
    caughtAs = raise([] { ORVEX_THROW(BadStateException(ODBC_ERROR, orvex_wstring("K"))); });
    EXPECT_EQ(2, caughtAs);
    caughtAs = raise([] { ORVEX_THROW(InvalidCatalogException(DSI_ERROR, orvex_wstring("K"))); });
    EXPECT_EQ(2, caughtAs);
    caughtAs = raise([] { ORVEX_THROW(OperationCanceledException(ODBC_ERROR, orvex_wstring("K"))); });
    EXPECT_EQ(2, caughtAs);
}
