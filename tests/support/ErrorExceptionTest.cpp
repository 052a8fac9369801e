/*
 * Checks how an ErrorException turns a message key and its parameters into text, and how any
 * caught exception is converted into one. The first request for a message or native code resolves
 * the key through the source it is given; the object keeps that result, and copies made afterwards
 * share it. Several tests therefore compare the text before and after resolution, and the order of
 * their calls matters. The conversion functions read the exception being handled, so they are
 * called inside a catch block, which InHandler provides. The logging tests use the same conversion
 * and look at what reached RecordingLogger.
 */
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include "TestMessageSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>

using namespace Orvex::Support;
using OrvexTest::TestMessageSource;

namespace {

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// An exception with a key and two parameters but no finished text, so its message has to come from
// a source. No row or column is given.
ErrorException Unlocalized()
{
    return ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("InvalidArgument"),
        std::vector<orvex_wstring>{"a", "b"});
}

// What such an exception shows while it has no resolved message. The diagnostic's own text stands
// inside a quoted field, so its quotes are escaped by a backslash, and an unset row or column
// reads UNKNOWN.
const char* const UNFORMATTED_AB =
    "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"InvalidArgument\\\" "
    "ComponentID=3 Params=[a, b])\" ComponentID=3 RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}";

} // namespace

TEST(ErrorExceptionResolution, NullSourceIsCachedForGood)
{
    ErrorException e = Unlocalized();
    EXPECT_FALSE(e.HasPreformattedMessage());
    // Asking without a source is not an error to be tried again: the substitute text and the
    // native code -1 become the object's result.
    EXPECT_EQ("Cannot create a message with a NULL message source.", Utf8(e.GetMessageText(nullptr, "en-US")));
    EXPECT_EQ(-1, e.GetNativeErrorCode(nullptr, "en-US"));

    TestMessageSource source;
    EXPECT_EQ("Cannot create a message with a NULL message source.", Utf8(e.GetMessageText(source, "en-US")));
    EXPECT_EQ(-1, e.GetNativeErrorCode(source, "en-US"));
    // The real source was passed twice above but never asked, because the earlier result already
    // answers.
    EXPECT_EQ(0, source.m_loadCalls);
    EXPECT_TRUE(e.HasPreformattedMessage());
}

TEST(ErrorExceptionResolution, SourceResolvesOncePerObject)
{
    TestMessageSource source;
    ErrorException e = Unlocalized();
    // Copied while the key is still unresolved, so it does not take part in the resolution of e
    // below.
    ErrorException before(e);

    // Asking for the native code resolves the text as well, here in de-DE. The next call wants
    // en-US and still gets the German-tagged text, with one load in total: the locale of the first
    // request wins.
    EXPECT_EQ(1003, e.GetNativeErrorCode(source, "de-DE"));
    EXPECT_EQ("[de-DE|3] InvalidArgument(a,b)", Utf8(e.GetMessageText(source, "en-US")));
    EXPECT_EQ(1, source.m_loadCalls);
    EXPECT_EQ("[de-DE|3] InvalidArgument(a,b)", Utf8(e.GetMessageKeyOrText()));

    // Copies made before resolve on their own; copies made after share the result.
    EXPECT_FALSE(before.HasPreformattedMessage());
    EXPECT_EQ(UNFORMATTED_AB, std::string(before.what()));
    ErrorException after(e);
    // Neither a source nor a locale is needed here, since the copy already carries the result.
    EXPECT_EQ("[de-DE|3] InvalidArgument(a,b)", Utf8(after.GetMessageText(nullptr, "")));
    EXPECT_EQ(1, source.m_loadCalls);

    SharedPtr<Orvex::DSI::IMessageSource> shared(new TestMessageSource());
    // The early copy makes its own first request, so it can resolve in another locale and from
    // another source.
    EXPECT_EQ("[fr|3] InvalidArgument(a,b)", Utf8(before.GetMessageText(shared, "fr")));
}

TEST(ErrorExceptionResolution, PreformattedNeverAsksTheSource)
{
    TestMessageSource source;
    // The leading true marks the string as the final text. The text and the native code 7 are then
    // returned as given, and neither a source nor a locale has any influence.
    ErrorException e(true, DIAG_GENERAL_WARNING, 7, orvex_wstring("abc"));
    EXPECT_EQ("abc", Utf8(e.GetMessageText(source, "en-US")));
    EXPECT_EQ(7, e.GetNativeErrorCode(source, "en-US"));
    EXPECT_EQ("abc", Utf8(e.ToString()));
    EXPECT_STREQ("abc", e.what());
    EXPECT_EQ(0, source.m_loadCalls);
    EXPECT_EQ(0, e.GetComponentId());
    EXPECT_FALSE(e.HasMessageParams());

    ErrorException general = ErrorException::CreateGeneralException(orvex_wstring("g"), 12);
    EXPECT_EQ(DIAG_GENERAL_ERROR, general.GetStateKey());
    EXPECT_EQ(12, general.GetNativeErrorCode(nullptr, ""));
    EXPECT_EQ(-1, general.GetRowNumber());
}

TEST(ErrorExceptionWhat, RenderingBeforeAndMessageAfterResolution)
{
    TestMessageSource source;
    ErrorException e = Unlocalized();
    // This pointer is kept across the resolution and the assignment below. Both replace what the
    // object shows, so the earlier text must live on beside the new one.
    const char* rendering = e.what();
    EXPECT_STREQ(UNFORMATTED_AB, rendering);
    EXPECT_EQ(UNFORMATTED_AB, Utf8(e.ToString()));

    e.GetMessageText(source, "en-US");
    const char* message = e.what();
    EXPECT_STREQ("[en-US|3] InvalidArgument(a,b)", message);

    // Texts handed out earlier stay valid for the object's lifetime (checked under ASan).
    const std::vector<orvex_wstring>& params = e.GetMessageParams();
    EXPECT_STREQ(UNFORMATTED_AB, rendering);
    EXPECT_STREQ("[en-US|3] InvalidArgument(a,b)", message);
    ASSERT_EQ(2u, params.size());
    EXPECT_EQ("a", Utf8(params[0]));
    // Assignment gives the object a new message but must not free texts it handed out before, or
    // the next line would read freed memory.
    e = ErrorException(true, DIAG_GENERAL_ERROR, 1, orvex_wstring("other"));
    EXPECT_STREQ(UNFORMATTED_AB, rendering);
    EXPECT_STREQ("other", e.what());
}

TEST(ErrorExceptionWhat, OneObjectReadFromTwoThreads)
{
    TestMessageSource source;
    for (int round = 0; round < 20; ++round)
    {
        // A new object each round, because resolution happens only once per object and the two
        // threads are to meet at that moment.
        ErrorException e = Unlocalized();
        std::thread reader([&] {
            for (int i = 0; i < 50; ++i)
            {
                const char* text = e.what();
                // The reader may come before or after the resolution, so either full text is
                // right; a mixture or a half-written one is not.
                EXPECT_TRUE(0 == std::strcmp(text, UNFORMATTED_AB) ||
                    0 == std::strcmp(text, "[en-US|3] InvalidArgument(a,b)"));
                e.GetMessageParams();
            }
        });
        e.GetMessageText(&source, "en-US");
        // The thread uses e by reference, so it has to end before e goes out of scope. After the
        // join the resolved text is the only valid answer.
        reader.join();
        EXPECT_STREQ("[en-US|3] InvalidArgument(a,b)", e.what());
    }
}

TEST(ErrorExceptionRendering, RowColumnAndCustomState)
{
    // Row -1 means unset and prints UNKNOWN, while column 5 prints as a number. Without parameters
    // the Params part is left out altogether.
    ErrorException e(DIAG_GENERAL_ERROR, DSI_ERROR, orvex_wstring("K"), -1, 5);
    EXPECT_EQ("Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"K\\\" "
              "ComponentID=2)\" ComponentID=2 RowNumber=UNKNOWN ColumnNumber=5 DiagState=63}",
        Utf8(e.ToString()));

    // The second argument says whether a number already set may be replaced. The row goes from
    // unset to 3, stays 3 when 4 is offered with false, and becomes 4 with true.
    EXPECT_EQ(3, e.SetRowNumber(3, false).GetRowNumber());
    EXPECT_EQ(3, e.SetRowNumber(4, false).GetRowNumber());
    EXPECT_EQ(4, e.SetRowNumber(4, true).GetRowNumber());
    // Without the second argument a set number is kept, so the column remains 5.
    EXPECT_EQ(5, e.SetColumnNumber(9).GetColumnNumber());
    EXPECT_EQ(9, e.SetColumnNumber(9, true).GetColumnNumber());

    // Given only a SQLSTATE text, the exception still has a state key, DIAG_GENERAL_ERROR, and
    // prints the custom state in front of it.
    ErrorException custom(SQLState("HY000"), SUPPORT_ERROR, orvex_wstring("K"));
    EXPECT_EQ(DIAG_GENERAL_ERROR, custom.GetStateKey());
    EXPECT_TRUE(custom.HasCustomState());
    EXPECT_STREQ("HY000", custom.GetCustomState().c_str());
    EXPECT_NE(std::string::npos, Utf8(custom.ToString()).find(" CustomState=\"HY000\" DiagState=63}"));
    EXPECT_FALSE(e.HasCustomState());
}

TEST(ErrorExceptionConstruction, FormsAndCopies)
{
    LocalizableDiagnostic diagnostic(ODBC_ERROR, orvex_wstring("K"));
    ErrorException both(DIAG_OPER_CANCELED, SQLState("HY008"), diagnostic, 2, 3);
    EXPECT_EQ(DIAG_OPER_CANCELED, both.GetStateKey());
    EXPECT_EQ(ODBC_ERROR, both.GetComponentId());

    // Takes the state key, custom state, row and column from the first argument and only the
    // message from the second.
    ErrorException rebased(both, LocalizableDiagnostic(orvex_wstring("t"), 4));
    EXPECT_EQ(DIAG_OPER_CANCELED, rebased.GetStateKey());
    EXPECT_STREQ("HY008", rebased.GetCustomState().c_str());
    EXPECT_EQ(2, rebased.GetRowNumber());
    EXPECT_EQ(3, rebased.GetColumnNumber());
    EXPECT_EQ("t", Utf8(rebased.GetMessageKeyOrText()));

    ErrorException preformatted(DIAG_GENERAL_WARNING, SQLState("01000"), 9, orvex_wstring("w"));
    EXPECT_EQ(9, preformatted.GetNativeErrorCode(nullptr, ""));

    ErrorException assigned = Unlocalized();
    assigned = both;
    EXPECT_EQ(DIAG_OPER_CANCELED, assigned.GetStateKey());
    ErrorException& same = assigned;
    // Assigning an object to itself must leave its key and component intact.
    assigned = same;
    EXPECT_EQ("K", Utf8(assigned.GetMessageKeyOrText()));
    EXPECT_EQ(ODBC_ERROR, assigned.GetComponentId());
}

namespace {

// Runs the conversions inside a handler for what the thrower throws.
template <typename Thrower>
void InHandler(Thrower in_thrower, const std::function<void()>& in_check)
{
    try
    {
        in_thrower();
    }
    catch (...)
    {
        in_check();
    }
}

} // namespace

TEST(ErrorExceptionCurrent, ConversionsByCaughtType)
{
    TestMessageSource source;
    struct Case
    {
        const char* m_name;
        std::function<void()> m_throw;
        // True for types that carry only text, or none that can be read: the text is final. False
        // where a message key is kept or wrapped and a source can still supply the message.
        bool m_preformatted;
        const char* m_text;        // message without a source, and the preformatted text
        const char* m_withSource;  // message with the test source
    } cases[] = {
        {"ErrorException", [] { throw Unlocalized(); }, false, UNFORMATTED_AB, "[en-US|3] InvalidArgument(a,b)"},
        {"LocalizableDiagnostic", [] { throw LocalizableDiagnostic(DSI_ERROR, orvex_wstring("D")); }, false,
            "LocalizableDiagnostic(MessageKey=\"D\" ComponentID=2)", "[en-US|2] D"},
        {"LocalizableString", [] { throw LocalizableString(orvex_wstring("plain")); }, false, "plain", "plain"},
        {"std::exception", [] { throw std::logic_error("logic"); }, true, "logic", "logic"},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }, true, "std::bad_alloc", "std::bad_alloc"},
        {"std::string", [] { throw std::string("narrow"); }, true, "narrow", "narrow"},
        {"std::wstring", [] { throw std::wstring(L"wide"); }, true, "wide", "wide"},
        {"orvex_wstring", [] { throw orvex_wstring("ow"); }, true, "ow", "ow"},
        {"const char*", [] { throw "chars"; }, true, "chars", "chars"},
        {"const wchar_t*", [] { throw L"wchars"; }, true, "wchars", "wchars"},
        {"int", [] { throw 42; }, true, "Unknown exception type.", "Unknown exception type."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        InHandler(c.m_throw, [&] {
            // The 5 is a native code for exceptions that have none of their own, so it is checked
            // only for the preformatted cases.
            LocalizableDiagnostic diagnostic = ErrorException::GetCurrentExceptionLocalizableDiagnostic(5);
            EXPECT_EQ(c.m_preformatted, diagnostic.IsPreFormatted());
            if (c.m_preformatted)
            {
                EXPECT_EQ(c.m_text, Utf8(diagnostic.GetMessageKey()));
                EXPECT_EQ(5, diagnostic.GetNativeErrorCode());
            }

            ErrorException asError = ErrorException::GetCurrentExceptionAsErrorException(0);
            EXPECT_EQ(DIAG_GENERAL_ERROR, asError.GetStateKey());
            EXPECT_EQ(-1, asError.GetRowNumber());
            EXPECT_EQ(-1, asError.GetColumnNumber());

            EXPECT_EQ(c.m_text, Utf8(ErrorException::GetCurrentExceptionMessage()));
        });
        // Thrown anew, so that a message resolved in the first handler cannot answer for the test
        // source here.
        InHandler(c.m_throw, [&] {
            EXPECT_EQ(c.m_withSource, Utf8(ErrorException::GetCurrentExceptionMessage(&source, "en-US")));
        });
    }

    // A string parameter is wrapped into a diagnostic of its own.
    InHandler([] { throw LocalizableString(orvex_wstring("plain")); }, [] {
        // The diagnostic wraps the string as a parameter of the key WrapperMessage, whereas
        // GetCurrentExceptionMessage returned the plain string in the table above.
        LocalizableDiagnostic wrapped = ErrorException::GetCurrentExceptionLocalizableDiagnostic(0);
        EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"WrapperMessage\" ComponentID=3 Params=[plain])",
            Utf8(wrapped.GetStringForLogging()));
    });

    // An int gives the preformatted unknown-type text with the given native code.
    InHandler([] { throw 42; }, [] {
        ErrorException e = ErrorException::GetCurrentExceptionAsErrorException(0);
        // The same number that UNFORMATTED_AB shows as DiagState for DIAG_GENERAL_ERROR.
        EXPECT_EQ(63, e.GetStateKey());
        EXPECT_EQ("Unknown exception type.", Utf8(e.GetMessageText(nullptr, "")));
        EXPECT_EQ(0, e.GetNativeErrorCode(nullptr, ""));
    });

    // A caught ErrorException keeps its state, row and column and shares its diagnostic.
    InHandler([] { throw ErrorException(DIAG_DIV_BY_ZERO, SUPPORT_ERROR, orvex_wstring("K"), 4, 5); }, [] {
        ErrorException e = ErrorException::GetCurrentExceptionAsErrorException(0);
        EXPECT_EQ(DIAG_DIV_BY_ZERO, e.GetStateKey());
        EXPECT_EQ(4, e.GetRowNumber());
        EXPECT_EQ(5, e.GetColumnNumber());
    });
}

namespace {

// Records only the LogError overload that takes an exception; the other logging calls do nothing.
// A new error overwrites the place and text of the last one, while the count goes on.
class RecordingLogger : public ILogger
{
public:
    explicit RecordingLogger(LogLevel in_level) : m_level(in_level) {}

    const std::string& GetLocale() override { return m_locale; }
    LogLevel GetLogLevel() override { return m_level; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char* in_namespace, const char* in_class, const char* in_function,
        const ErrorException& in_exception) override
    {
        m_where = std::string(in_namespace) + "::" + in_class + "::" + in_function;
        // Stored as a string of its own, because the exception is only lent for the length of the
        // call.
        m_text = in_exception.ToString().GetAsUTF8();
        ++m_errors;
    }
    void LogError(const char*, const char*, const char*, const char*, ...) override {}
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
    void Log(LogLevel, const char*, const char*, const char*, const char*, ...) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(LogLevel in_level) override { m_level = in_level; }

    LogLevel m_level;
    std::string m_locale = "en-US";
    std::string m_where;
    std::string m_text;
    int m_errors = 0;
};

} // namespace

TEST(ErrorExceptionLogging, LogCurrentExceptionAndSwallowingHandlers)
{
    RecordingLogger logger(LOG_ERROR);
    try
    {
        throw std::runtime_error("boom");
    }
    // The macro supplies the catch block for the try above. The conversion treats the text of a
    // standard exception as final, so the log shows just "boom".
    CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(&logger, "Orvex::Test", "Logging", "Run")
    EXPECT_EQ(1, logger.m_errors);
    EXPECT_EQ("Orvex::Test::Logging::Run", logger.m_where);
    EXPECT_EQ("boom", logger.m_text);

    // A logger at the fatal level only is not asked; a null logger is allowed.
    RecordingLogger quiet(LOG_FATAL);
    try
    {
        throw 1;
    }
    catch (...)
    {
        // This form is used inside a handler that already exists. Reaching the check below shows
        // that neither call let the exception out.
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(&quiet, "Orvex::Test", "Logging", "Run");
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(nullptr, "Orvex::Test", "Logging", "Run");
    }
    EXPECT_EQ(0, quiet.m_errors);
}
