/*
 * Checks how support exceptions carry key, component, state and parameters and which handler types
 * catch them, and how the checked number casts report a value that does not fit. The cast tests
 * run their calls through CastErrorParameters, which turns the raised error into a list of texts
 * that are then compared by position. The release form of the cast ends the process instead of
 * raising an error, so it is tested by the death of a child process.
 */
#include "Support/NumberCast.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/StartupInitException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Orvex::Support;

namespace {

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// The table of failing casts compares these texts with the fourth error parameter as whole
// strings, so the wording has to match that of the cast macros down to the full stop.
const char* const NEGATIVE_CHECK = "trying to assign a negative number to an unsigned type.";
const char* const MINIMUM_CHECK = "due to being outside the minimum bound of the new type.";
const char* const MAXIMUM_CHECK = "due to being outside the maximum bound of the new type.";
const char* const BOUND_CHECK = "due to being outside the bound of the new type.";

// The parameters of the number-cast error raised by the call, or an empty list.
template <typename Call>
std::vector<std::string> CastErrorParameters(Call in_call)
{
    // Stays empty when the call raises nothing, so a caller that asserts seven parameters also
    // catches a cast that went through.
    std::vector<std::string> texts;
    try
    {
        in_call();
    }
    catch (const NumberConversionException&)
    {
        // Handlers are tried in order. Standing first, this one reports a number-conversion
        // exception before the ErrorException handler can take it.
        ADD_FAILURE() << "a number-cast error is not a number-conversion exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
        EXPECT_EQ("NumberCastError", Utf8(e.GetLocalizableDiagnostic().GetMessageKey()));
        for (const orvex_wstring& parameter : e.GetMessageParams())
        {
            texts.push_back(Utf8(parameter));
        }
    }
    return texts;
}

} // namespace

TEST(ProductExceptionFamily, KeyFormsAndDiagnosticForm)
{
    // With just a key and parameters given, the exception fills in state 63 and the support
    // component itself, and row and column read -1.
    ProductException e(orvex_wstring("BinaryFileNotOpen"),
        {orvex_wstring("p1"), orvex_wstring("p2"), orvex_wstring("p3"), orvex_wstring("p4")});
    EXPECT_EQ(63, e.GetStateKey());
    EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
    EXPECT_EQ(-1, e.GetRowNumber());
    EXPECT_EQ(-1, e.GetColumnNumber());
    EXPECT_FALSE(e.HasCustomState());
    // The backslashes belong to the expected text: ToString writes one before each quote around
    // the key, and joins the parameters with commas inside square brackets.
    EXPECT_NE(std::string::npos,
        Utf8(e.ToString()).find("MessageKey=\\\"BinaryFileNotOpen\\\" ComponentID=3 Params=[p1, p2, p3, p4]"));

    // Built from a diagnostic, the exception takes its component from there (DSI_ERROR), and its
    // state is the general error instead of 63.
    ProductException fromDiagnostic(LocalizableDiagnostic(DSI_ERROR, orvex_wstring("K")));
    EXPECT_EQ(DSI_ERROR, fromDiagnostic.GetComponentId());
    EXPECT_EQ(DIAG_GENERAL_ERROR, fromDiagnostic.GetStateKey());

    NumberConversionInvalidDataException invalid(orvex_wstring("StrToNumConvFailed"));
    EXPECT_EQ(SUPPORT_ERROR, invalid.GetComponentId());
    EXPECT_FALSE(invalid.HasMessageParams());
}

TEST(ProductExceptionFamily, HandlersCatchByType)
{
    // EXPECT_THROW accepts a type derived from the one named, so these lines check the base
    // classes of each exception.
    EXPECT_THROW(ORVEX_THROW(NumberConversionOutOfRangeException(orvex_wstring("StrToNumConvFailedOverflow"))),
        NumberConversionException);
    EXPECT_THROW(ORVEX_THROW(NumberConversionOutOfRangeException(orvex_wstring("x"))), ProductException);
    EXPECT_THROW(ORVEX_THROW(NumberConversionInvalidDataException(orvex_wstring("x"))), ErrorException);
    EXPECT_THROW(ORVEX_THROW(StartupInitException(orvex_wstring("x"))), ProductException);

    // The inner handler must not match: the startup exception has to pass it and reach the outer
    // one, leaving the flag false.
    bool caughtAsConversion = false;
    try
    {
        try
        {
            ORVEX_THROW(StartupInitException(orvex_wstring("x")));
        }
        catch (const NumberConversionException&)
        {
            caughtAsConversion = true;
        }
    }
    catch (const StartupInitException&)
    {
    }
    EXPECT_FALSE(caughtAsConversion);
}

TEST(NumberCastBehaviour, ThrowBehaviourReportsTheFailedCheck)
{
    // A true first argument means that the check held, so the call has to return without raising
    // anything.
    Impl::ThrowErrorBehavior<int, int>(true, "F", 10, -5, "file.cpp", NEGATIVE_CHECK);

    std::vector<std::string> parameters =
        CastErrorParameters([] { Impl::ThrowErrorBehavior<int, int>(false, "F", 10, -5, "file.cpp", NEGATIVE_CHECK); });
    // The order is value, source type, destination type, failed check, and then the name, line and
    // file handed in. The letter i is the ABI's short type name for int.
    EXPECT_EQ((std::vector<std::string>{"-5", "i", "i", NEGATIVE_CHECK, "F", "10", "file.cpp"}), parameters);

    // Two different types show which is which: the first template argument is the destination, yet
    // it is listed after the source, giving d and then f. The double 1.5 is printed with six
    // decimals.
    parameters = CastErrorParameters(
        [] { Impl::ThrowErrorBehavior<float, double>(false, "G", 3, 1.5, "f.cpp", MAXIMUM_CHECK); });
    ASSERT_EQ(7u, parameters.size());
    EXPECT_EQ("1.500000", parameters[0]);
    EXPECT_EQ("d", parameters[1]);
    EXPECT_EQ("f", parameters[2]);
}

TEST(NumberCastBehaviour, CheckedCastsPassFittingValues)
{
    EXPECT_EQ(5, ORVEX_NUMBER_CAST(int, 5ull));
    EXPECT_EQ(-3, ORVEX_NUMBER_CAST(short, -3));
    EXPECT_EQ(4294967295u, ORVEX_NUMBER_CAST(unsigned int, 4294967295ll));
    EXPECT_EQ(-128, ORVEX_NUMBER_CAST(std::int8_t, -128));
    // The value lies above the largest int but loses its fraction in the cast and becomes
    // 2147483647, so the upper bound must let it through.
    EXPECT_EQ(2147483647, ORVEX_NUMBER_CAST(int, 2147483647.9));
    EXPECT_EQ(1.5f, ORVEX_NUMBER_CAST(float, 1.5));
    // Infinity has a counterpart in float and passes, whereas the finite 1e300 is rejected in the
    // next test.
    EXPECT_TRUE(std::isinf(ORVEX_NUMBER_CAST(float, std::numeric_limits<double>::infinity())));
    EXPECT_EQ(18446744073709551615ull, ORVEX_NUMBER_CAST(unsigned long long, 18446744073709551615ull));
}

TEST(NumberCastBehaviour, CheckedCastsRejectValuesOutsideTheTarget)
{
    // A negative source for an unsigned target gets its own text, not the minimum one. NaN lies
    // neither below nor above a bound, so its text names no side.
    struct Case
    {
        const char* m_name;
        std::function<void()> m_cast;
        // Null leaves the value text unchecked, as for 1e300, which would print 301 digits before
        // the decimal point.
        const char* m_value;
        const char* m_check;
    } cases[] = {
        {"negative into unsigned", [] { ORVEX_NUMBER_CAST(unsigned int, -1); }, "-1", NEGATIVE_CHECK},
        {"below int8", [] { ORVEX_NUMBER_CAST(std::int8_t, -129); }, "-129", MINIMUM_CHECK},
        {"above int16", [] { ORVEX_NUMBER_CAST(short, 40000); }, "40000", MAXIMUM_CHECK},
        {"above int32", [] { ORVEX_NUMBER_CAST(int, 2147483648ull); }, "2147483648", MAXIMUM_CHECK},
        {"double above int32", [] { ORVEX_NUMBER_CAST(int, 2147483648.0); }, "2147483648.000000", MAXIMUM_CHECK},
        {"double above float", [] { ORVEX_NUMBER_CAST(float, 1e300); }, nullptr, MAXIMUM_CHECK},
        {"NaN into int", [] { ORVEX_NUMBER_CAST(int, std::nan("")); }, nullptr, BOUND_CHECK},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> parameters = CastErrorParameters(c.m_cast);
        // Has to be an ASSERT: the lines below index up to element 6, which a shorter list does
        // not have.
        ASSERT_EQ(7u, parameters.size()) << c.m_name;
        if (c.m_value)
        {
            EXPECT_EQ(c.m_value, parameters[0]) << c.m_name;
        }
        EXPECT_EQ(c.m_check, parameters[3]) << c.m_name;
        // The source file without its folders: a diagnostic shows no path of the build.
        EXPECT_EQ("ProductExceptionTest.cpp", parameters[6]) << c.m_name;
    }
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(NumberCastBehaviourDeathTest, ReleaseBehaviourEndsTheProcess)
{
    Impl::ReleaseErrorBehavior<unsigned int, int>(true, "F", 1, -5, "f.cpp", NEGATIVE_CHECK);
    // The pointer keeps the comma of the template argument list out of EXPECT_DEATH, where the
    // preprocessor would split the macro argument at it.
    typedef void (*Behaviour)(bool, const char*, long, int, const char*, const char*);
    Behaviour release = &Impl::ReleaseErrorBehavior<unsigned int, int>;
    // The expected text is a regular expression matched against the error output of the child,
    // hence the escaped brackets and full stops.
    EXPECT_DEATH(release(false, "F", 1, -5, "f.cpp", NEGATIVE_CHECK),
        "The cast failed: source value: \\(-5\\), source type: \\(i\\), destination type: \\(j\\)\\. "
        "Failed Check: \\(trying to assign a negative number to an unsigned type\\.\\)\\.");
    EXPECT_DEATH(ORVEX_NUMBER_CAST_RELEASE(std::uint8_t, 256), "due to being outside the maximum bound");
}
