// The floating-point guard of the exported calls: with every exception masked it leaves the
// environment alone; with one unmasked and a flag raised on entry it runs its scope in non-stop
// mode and gives the caller back exactly its environment.
#include "CInterface/FPExceptionDisabler.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

using Orvex::ODBC::FPExceptionDisabler;

namespace {

// Each test starts from the default environment and leaves it behind.
class FPExceptionDisablerTest : public ::testing::Test
{
protected:
    void SetUp() override { std::fesetenv(FE_DFL_ENV); }
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }

    static double Divide(double in_numerator)
    {
        volatile double zero = 0.0;
        volatile double result = in_numerator / zero;
        return result;
    }
};

TEST_F(FPExceptionDisablerTest, WithEveryExceptionMaskedAPendingFlagAndTheScopesOwnFlagsStay)
{
    ASSERT_FALSE(FPExceptionDisabler::AnyExceptionUnmasked());
    std::feraiseexcept(FE_INEXACT);
    {
        FPExceptionDisabler guard;
        EXPECT_EQ(FE_INEXACT, std::fetestexcept(FE_ALL_EXCEPT)) << "the guard cleared the caller's flag";
        Divide(1.0);
    }
    EXPECT_EQ(FE_INEXACT | FE_DIVBYZERO, std::fetestexcept(FE_ALL_EXCEPT));
}

TEST_F(FPExceptionDisablerTest, WithAnExceptionUnmaskedAPendingFlagRunsTheScopeNonStopAndRestoresTheEnvironment)
{
    // Unmasked through the C library (both units), or in the SSE control register alone.
    struct Case
    {
        const char* m_name;
        void (*m_unmask)();
    };
    const Case cases[] = {
        {"feenableexcept", [] { feenableexcept(FE_DIVBYZERO); }},
#if defined(__SSE__)
        {"MXCSR only", [] { _mm_setcsr(_mm_getcsr() & ~_MM_MASK_DIV_ZERO); }},
#endif
    };
    for (const Case& c : cases)
    {
        std::fesetenv(FE_DFL_ENV);
        c.m_unmask();
        ASSERT_TRUE(FPExceptionDisabler::AnyExceptionUnmasked()) << c.m_name;
        std::feraiseexcept(FE_INEXACT);
        std::fenv_t before;
        std::fegetenv(&before);
        {
            FPExceptionDisabler guard;
            EXPECT_EQ(0, std::fetestexcept(FE_ALL_EXCEPT)) << c.m_name;
            EXPECT_FALSE(FPExceptionDisabler::AnyExceptionUnmasked()) << c.m_name;
            // Would end the program with SIGFPE outside non-stop mode.
            Divide(1.0);
        }
        EXPECT_EQ(FE_INEXACT, std::fetestexcept(FE_ALL_EXCEPT)) << c.m_name;
        EXPECT_TRUE(FPExceptionDisabler::AnyExceptionUnmasked()) << c.m_name;
        std::fenv_t after;
        std::fegetenv(&after);
        EXPECT_EQ(0, std::memcmp(&before, &after, sizeof(before))) << c.m_name << ": the environment changed";
    }
}

} // namespace
