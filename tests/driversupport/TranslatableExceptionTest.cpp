#include "CoreTestSupport.h"

#include "DriverSupport/Core/AbstractTranslatableException.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Orvex::DriverSupport::AbstractTranslatableException;

namespace {

// A translatable error whose English text is built on demand, counting the builds.
class CountingError : public AbstractTranslatableException<std::runtime_error>
{
public:
    explicit CountingError(bool in_fail) : m_fail(in_fail) {}

    [[noreturn]] void ThrowAsErrorException() const override
    {
        throw Orvex::Support::ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 110, DsCoreTest::W("DSConfigValTest"),
                                             {DsCoreTest::W("Key"), DsCoreTest::W("Value")});
    }

    std::string GetErrorMessage() const override
    {
        ++m_builds;
        if (m_fail)
        {
            throw std::runtime_error("no text");
        }
        return "the English text";
    }

    mutable int m_builds = 0;

private:
    bool m_fail;
};

TEST(DSTranslatableExceptionTest, WhatIsBuiltOnceAndCached)
{
    CountingError error(false);
    const std::exception& asStd = error;
    EXPECT_STREQ("the English text", asStd.what());
    EXPECT_STREQ("the English text", error.what());
    EXPECT_EQ(1, error.m_builds);

    const DsCoreTest::Raised raised = DsCoreTest::Catch([&] { error.ThrowAsErrorException(); });
    EXPECT_EQ("DSConfigValTest", raised.m_key);
    EXPECT_EQ(110, raised.m_component);
    EXPECT_EQ((std::vector<std::string>{"Key", "Value"}), raised.m_parameters);
}

TEST(DSTranslatableExceptionTest, FailingTextGivesTheFixedMessageAndIsRetried)
{
    CountingError error(true);
    EXPECT_STREQ("Failed to generate message for std::exception::what().", error.what());
    EXPECT_STREQ("Failed to generate message for std::exception::what().", error.what());
    EXPECT_EQ(2, error.m_builds);
}

TEST(DSTranslatableExceptionTest, TextOfTheExceptionPartWins)
{
    class Texted : public AbstractTranslatableException<std::runtime_error>
    {
    public:
        Texted() : AbstractTranslatableException<std::runtime_error>("own text") {}
        [[noreturn]] void ThrowAsErrorException() const override { throw std::logic_error("unused"); }
        std::string GetErrorMessage() const override { return "unused"; }
    };
    Texted error;
    EXPECT_STREQ("own text", error.what());
}

} // namespace
