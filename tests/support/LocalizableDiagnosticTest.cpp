/*
 * Checks how diagnostics and plain strings turn into text, both unlocalized for logs and localized
 * through a TestMessageSource that records what it was asked. Diagnostics are made directly or
 * collected by a builder, then rendered and compared as UTF-8. A string handle may hold a
 * diagnostic, so copying, moving and assigning between the two kinds are tested as well. The
 * builder's state matters: a keeping build can be repeated, while a moving build ends its use.
 */
#include "Support/InvalidOperationException.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/MessageParamsToString.h"

#include "TestMessageSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Orvex::Support;
using OrvexTest::TestMessageSource;

namespace {

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

LocalizableDiagnostic InvalidArgumentAB()
{
    return LocalizableDiagnostic(
        SUPPORT_ERROR, orvex_wstring("InvalidArgument"), std::vector<orvex_wstring>{"a", "b"});
}

} // namespace

TEST(LocalizableDiagnosticRendering, UnlocalizedForLogging)
{
    // The component appears as its number, 3 for SUPPORT_ERROR, and the Params part is left out
    // altogether when there are no parameters, as the next case shows.
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"InvalidArgument\" ComponentID=3 Params=[a, b])",
        Utf8(InvalidArgumentAB().GetStringForLogging()));
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"Key\" ComponentID=2)",
        Utf8(LocalizableDiagnostic(DSI_ERROR, orvex_wstring("Key")).GetStringForLogging()));

    // Quotes in the key are escaped; nested diagnostics render as themselves; null parameters
    // contribute nothing.
    std::vector<LocalizableString> parameters;
    parameters.push_back(LocalizableString(orvex_wstring("x")));
    parameters.push_back(LocalizableDiagnostic(ODBC_ERROR, orvex_wstring("Inner")));
    // The null parameter adds no text but still gets its separator, so the expected list ends in a
    // comma and a space before the bracket.
    parameters.push_back(LocalizableString());
    LocalizableDiagnostic outer(SUPPORT_ERROR, orvex_wstring("a\"b"), std::move(parameters));
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"a\\\"b\" ComponentID=3 Params=[x, "
              "LocalizableDiagnostic(MessageKey=\"Inner\" ComponentID=1), ])",
        Utf8(outer.GetStringForLogging()));
}

TEST(LocalizableDiagnosticLocalizing, ThroughTheMessageSource)
{
    TestMessageSource source;
    int native = 0;
    EXPECT_EQ("[en-US|3] InvalidArgument(a,b)",
        Utf8(InvalidArgumentAB().GetLocalizedString(source, "en-US", native)));
    EXPECT_EQ(1003, native);

    // A nested diagnostic is passed as its localized text, not as its key.
    LocalizableDiagnostic outer = LocalizableDiagnosticBuilder(ODBC_ERROR, orvex_wstring("Outer"))
                                      .AddParameter(LocalizableDiagnostic(DSI_ERROR, orvex_wstring("Inner")))
                                      .Build();
    EXPECT_EQ("[fr-FR|1] Outer([fr-FR|2] Inner)", Utf8(outer.GetLocalizedString(source, "fr-FR")));
    // The source remembers the parameters of its latest lookup. The inner diagnostic has to be
    // localized before the outer one is looked up, so what remains is the outer list with its
    // single, already localized entry.
    ASSERT_EQ(1u, source.m_lastParams.size());
    EXPECT_EQ("[fr-FR|2] Inner", Utf8(source.m_lastParams[0]));

    EXPECT_EQ(1003, InvalidArgumentAB().GetNativeErrorCode(source));
    // Without a source there is nowhere to look up the code of a keyed diagnostic, so the call
    // throws; a preformatted one carries its own code and answers.
    EXPECT_THROW(InvalidArgumentAB().GetNativeErrorCode(), std::runtime_error);
}

TEST(LocalizableDiagnosticLocalizing, PreformattedAndDefault)
{
    TestMessageSource source;
    // Preformatted text is returned unchanged with the code it was given. The text doubles as the
    // message key, the component is 0, and the source is never consulted, which the load count
    // confirms.
    LocalizableDiagnostic preformatted(orvex_wstring("abc"), 7);
    int native = 0;
    EXPECT_EQ("abc", Utf8(preformatted.GetLocalizedString(source, "en-US", native)));
    EXPECT_EQ(7, native);
    EXPECT_EQ(7, preformatted.GetNativeErrorCode());
    EXPECT_TRUE(preformatted.IsPreFormatted());
    EXPECT_EQ(0, preformatted.GetComponentID());
    EXPECT_EQ("abc", Utf8(preformatted.GetMessageKey()));
    EXPECT_EQ(0, source.m_loadCalls);

    // A null implementation behaves as the default one.
    LocalizableDiagnostic empty;
    EXPECT_EQ(0, empty.GetComponentID());
    EXPECT_TRUE(empty.GetMessageKey().IsNull());
    EXPECT_TRUE(empty.GetMessageParameters().empty());
    EXPECT_TRUE(empty.IsPreFormatted());
    // The preset 5 shows that an empty diagnostic leaves the caller's code alone instead of
    // writing 0.
    native = 5;
    EXPECT_TRUE(empty.GetLocalizedString(source, "en-US", native).IsNull());
    EXPECT_EQ(5, native);
    EXPECT_TRUE(empty.GetStringForLogging().IsNull());
}

TEST(LocalizableStringHandle, CopyMoveAndRefusedAssignment)
{
    LocalizableString text(orvex_wstring("t"));
    LocalizableString copy(text);
    LocalizableString moved(std::move(text));
    // The handle gives up its content when moved from and becomes null, while the copy taken
    // earlier keeps its own.
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ("t", Utf8(copy.GetStringForLogging()));
    EXPECT_EQ("t", Utf8(moved.GetStringForLogging()));
    EXPECT_FALSE(copy.IsLocalizedDiagnostic());

    LocalizableDiagnostic diagnostic = InvalidArgumentAB();
    // The reference has the general string type but refers to the diagnostic itself, so the
    // compiler accepts the assignment below and it can only be refused at run time.
    LocalizableString& asString = diagnostic;
    EXPECT_TRUE(asString.IsLocalizedDiagnostic());
    try
    {
        asString = copy;
        FAIL() << "a plain string was assigned to a diagnostic";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
        EXPECT_EQ("CannotAssignLocalizableStringToLocalizableDiagnostic",
            Utf8(e.GetLocalizableDiagnostic().GetMessageKey()));
    }
    // The refusal must come before anything is changed, so the old key is still there.
    EXPECT_EQ("InvalidArgument", Utf8(diagnostic.GetMessageKey()));

    // A string that holds a diagnostic may be assigned.
    LocalizableString holdsDiagnostic = LocalizableDiagnostic(DSI_ERROR, orvex_wstring("K"));
    asString = holdsDiagnostic;
    EXPECT_EQ("K", Utf8(diagnostic.GetMessageKey()));
    // The other direction has no such restriction: a plain string may take over a diagnostic and
    // then renders like it.
    copy = diagnostic;
    EXPECT_EQ(Utf8(diagnostic.GetStringForLogging()), Utf8(copy.GetStringForLogging()));
}

TEST(LocalizableStringVecBuilderParameters, EveryKindBecomesText)
{
    // The zero in the middle separates the two ways of giving a length: -3 reads up to the
    // terminator and yields two characters, while 4 takes all four, the zero included.
    const wchar_t wide[] = {L'w', L'\u00e9', L'\0', L'x'};
    const char latin1[] = {'l', '\xe9', '\0'};
    std::vector<LocalizableString> parameters = LocalizableStringVecBuilder(8)
                                                    .AddParameter(orvex_wstring("s"))
                                                    .AddParameter(wide, -3)
                                                    .AddParameter(wide, 4)
                                                    .AddParameter(latin1, -3, ENC_LATIN1)
                                                    .AddParameter(-42)
                                                    .AddParameter(18446744073709551615ull)
                                                    .AddParameter(std::string("n"))
                                                    .AddParameter(std::wstring(L"ws"))
                                                    .AddParameter(1.5)
                                                    .AddParameter(1e20);
    const char* expected[] = {"s", "w\xc3\xa9", "w\xc3\xa9" "\0" "x", "l\xc3\xa9", "-42",
        "18446744073709551615", "n", "ws", "1.5", "1e+020"};
    // Ten parameters arrive although the builder was constructed with 8, so that number is no
    // upper limit.
    ASSERT_EQ(10u, parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const std::string text = Utf8(parameters[i].GetStringForLogging());
        // Building a string from a plain pointer stops at the embedded zero, so entry 2 is made
        // with an explicit length of 5 bytes: w, two for the accented letter, the zero and x.
        const std::string want = (2 == i) ? std::string("w\xc3\xa9\0x", 5) : std::string(expected[i]);
        EXPECT_EQ(want, text) << i;
    }
}

TEST(LocalizableDiagnosticBuilderUse, KeepAndMoveBuilds)
{
    LocalizableDiagnosticBuilder builder(SUPPORT_ERROR, orvex_wstring("InvalidArgument"), 2);
    builder.AddParameter(orvex_wstring("a")).AddParameter(std::int64_t(7));
    EXPECT_EQ(2u, builder.GetNumParameters());
    EXPECT_EQ("7", Utf8(builder.GetParameter(1).GetStringForLogging()));
    // Valid indexes are 0 and 1; the access is checked and throws beyond them.
    EXPECT_THROW(builder.GetParameter(2), std::out_of_range);

    // Passing true leaves the parameters in the builder, so a second build gives an equal
    // diagnostic.
    LocalizableDiagnostic first = builder.Build(true);
    LocalizableDiagnostic second = builder.Build(true);
    EXPECT_EQ(Utf8(first.GetStringForLogging()), Utf8(second.GetStringForLogging()));
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"InvalidArgument\" ComponentID=3 Params=[a, 7])",
        Utf8(first.GetStringForLogging()));

    // Clearing drops the parameters but keeps the component and the key, as the next build shows.
    builder.Clear();
    EXPECT_EQ(0u, builder.GetNumParameters());
    // Passing false hands the contents over to the result, after which the builder cannot be used
    // again.
    LocalizableDiagnostic moved = builder.AddParameter(orvex_wstring("z")).Build(false);
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"InvalidArgument\" ComponentID=3 Params=[z])",
        Utf8(moved.GetStringForLogging()));

    // After a moving build the builder refuses every use.
    struct Misuse
    {
        // The name expected as the first message parameter; it tells which member refused the
        // call.
        const char* m_operation;
        std::function<void()> m_call;
    } misuses[] = {
        {"LocalizableDiagnosticBuilder::AddParameter", [&] { builder.AddParameter(orvex_wstring("x")); }},
        {"LocalizableDiagnosticBuilder::AddParameter", [&] { builder.AddParameter(3); }},
        {"LocalizableDiagnosticBuilder::Build", [&] { builder.Build(true); }},
        {"LocalizableDiagnosticBuilder::LocalizableDiagnosticBuilder",
            [] { LocalizableDiagnosticBuilder(SUPPORT_ERROR, orvex_wstring()); }},
    };
    for (const Misuse& misuse : misuses)
    {
        try
        {
            misuse.m_call();
            // This records the failure without leaving the loop, so the remaining misuses are
            // still tried.
            ADD_FAILURE() << misuse.m_operation << " did not raise";
        }
        catch (const InvalidOperationException& e)
        {
            EXPECT_EQ("InvalidOperation", Utf8(e.GetLocalizableDiagnostic().GetMessageKey()));
            const std::vector<orvex_wstring>& parameters = e.GetMessageParams();
            // The count is asserted first because the lines below index all three entries: the
            // operation, a text that names the builder, and a positive number.
            ASSERT_EQ(3u, parameters.size());
            EXPECT_EQ(misuse.m_operation, Utf8(parameters[0]));
            EXPECT_NE(std::string::npos, Utf8(parameters[1]).find("LocalizableDiagnosticBuilder"));
            EXPECT_LT(0, std::stoi(Utf8(parameters[2])));
        }
    }
}

TEST(MessageParamsToStringText, QuotesAndJoins)
{
    // A quote inside a parameter is doubled, as in SQL literals. A default-constructed string
    // still gives an empty pair of quotes, whereas an empty list gives no text.
    EXPECT_EQ("'a', 'b''c'", MessageParamsToString({orvex_wstring("a"), orvex_wstring("b'c")}));
    EXPECT_EQ("", MessageParamsToString({}));
    EXPECT_EQ("''", MessageParamsToString({orvex_wstring()}));
}
