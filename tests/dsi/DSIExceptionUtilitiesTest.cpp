/*
 * Checks the helper functions that raise standard DSI errors and the SQLSTATE text that the
 * exception family yields. Caught turns a raising call into a DSIException value, and State turns
 * an exception's state key into its five-character text, so the tests can compare plain values.
 * The first test covers the two helpers. The second covers directly built exceptions and the
 * preformatted form, which must work without loading messages.
 */
#include "DSI/BadColumnException.h"
#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/InvalidCatalogException.h"
#include "DSI/OperationCanceledException.h"

#include "TestMessageSource.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// Returns a copy, so the exception can be examined after the handler has ended. If nothing is
// thrown, the failure is recorded and a placeholder is returned, because a fatal assertion cannot
// be used in a function that returns a value. Exceptions of other types pass through to the test.
DSIException Caught(const std::function<void()>& in_raise)
{
    try
    {
        in_raise();
    }
    catch (const DSIException& e)
    {
        return e;
    }
    ADD_FAILURE() << "no DSIException";
    return DSIException(orvex_wstring("none"));
}

std::string State(const ErrorException& in_exception)
{
    // The text is copied into a std::string before the temporary SQLState is destroyed, so no
    // pointer into it escapes.
    return SQLState(in_exception.GetStateKey()).c_str();
}

} // namespace

TEST(DSIExceptionUtilities, StandardRaises)
{
    const DSIException unsupported = Caught(&DSIExceptionUtilities::DSIThrowFunctionNotSupportedException);
    EXPECT_EQ("HYC00", State(unsupported));
    EXPECT_EQ(DSI_ERROR, unsupported.GetComponentId());
    EXPECT_EQ("FuncNotSupported", unsupported.GetMessageKeyOrText().GetAsUTF8());
    EXPECT_FALSE(unsupported.HasMessageParams());
    EXPECT_EQ(-1, unsupported.GetRowNumber());
    EXPECT_EQ(-1, unsupported.GetColumnNumber());

    // The setting name must arrive unchanged as the single message parameter. Quotes and the %1%
    // mark must not be escaped or expanded on the way, and an empty name still counts as one
    // parameter.
    for (const char* key : {"UID", "Odd key = \"with\" %1% marks", ""})
    {
        const DSIException missing =
            Caught([key] { DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(orvex_wstring(key)); });
        EXPECT_EQ("28000", State(missing));
        EXPECT_EQ(DSI_ERROR, missing.GetComponentId());
        EXPECT_EQ("DSIReqSettingNotFound", missing.GetMessageKeyOrText().GetAsUTF8());
        // Fatal, because the next line indexes the first element.
        ASSERT_EQ(1u, missing.GetMessageParams().size());
        EXPECT_EQ(key, missing.GetMessageParams()[0].GetAsUTF8());
    }
}

TEST(DSIExceptionUtilities, StatesOfTheFamily)
{
    OrvexTest::TestMessageSource source;
    const struct
    {
        const char* m_name;
        ErrorException m_exception;
        const char* m_state;
    } cases[] = {
        {"base", DSIException(orvex_wstring(DSIMessageKey::FuncNotSupported)), "HY000"},
        {"stmt custom", DSIException(DIAG_INVALID_ATTR_OPT_IDENT, orvex_wstring(DSIMessageKey::CustomPropNotFound),
                            std::vector<orvex_wstring>{orvex_wstring("7")}),
            "HY092"},
        {"canceled", OperationCanceledException(ODBC_ERROR, orvex_wstring(DSIMessageKey::OperationCanceled)), "HY008"},
        {"catalog", InvalidCatalogException(DSI_ERROR, orvex_wstring(DSIMessageKey::InvalidCurrentCatalog),
                        std::vector<orvex_wstring>{orvex_wstring("c")}),
            "3D000"},
        {"column", BadColumnException(orvex_wstring(DSIMessageKey::InvalidColumnNum)), "HY000"},
        {"xml", DSIException(true, orvex_wstring(CannotCreateXmlParser), DSI_INVALID_ERRORCODE), "HY000"},
    };
    // None of the rows passes a position, so -1 is expected for row and column whichever
    // constructor was used.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_state, State(c.m_exception)) << c.m_name;
        EXPECT_EQ(-1, c.m_exception.GetRowNumber()) << c.m_name;
        EXPECT_EQ(-1, c.m_exception.GetColumnNumber()) << c.m_name;
    }
    // A preformatted error keeps its text and native code without a message file.
    DSIException xml(true, orvex_wstring(CannotCreateXmlParser), DSI_INVALID_ERRORCODE);
    EXPECT_EQ(CannotCreateXmlParser, xml.GetMessageText(source, "en-US").GetAsUTF8());
    // The native code is the number handed to the constructor: DSI_INVALID_ERRORCODE reads back as
    // -1, and 4711 below as itself.
    EXPECT_EQ(-1, xml.GetNativeErrorCode(source, "en-US"));
    DSIException coded(true, orvex_wstring("T"), 4711, 2, 3);
    EXPECT_EQ(4711, coded.GetNativeErrorCode(source, "en-US"));
    // Stands after the lookups on both preformatted errors, so it covers the text as well as the
    // native codes.
    EXPECT_EQ(0, source.m_loadCalls);
}
