// Helpers shared by the string and encoding tests.
#ifndef ORVEX_TESTS_STRINGSTESTSUPPORT_H
#define ORVEX_TESTS_STRINGSTESTSUPPORT_H

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// Expects in_call to raise the general support error with message key in_key.
template <class F>
::testing::AssertionResult RaisesSupportError(F in_call, const std::string& in_key)
{
    try
    {
        in_call();
    }
    catch (const std::exception& e)
    {
        const std::string text = e.what();
        if (0 == text.compare(0, in_key.size(), in_key))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "raised '" << text << "', expected key " << in_key;
    }
    return ::testing::AssertionFailure() << "nothing raised, expected key " << in_key;
}

// Expects in_call to fail a thrown assertion whose text ends with in_message.
template <class F>
::testing::AssertionResult FailsAssertion(F in_call, const std::string& in_message)
{
    try
    {
        in_call();
    }
    catch (const std::runtime_error& e)
    {
        const std::string text = e.what();
        if (0 == text.compare(0, 20, "Assertion Failed at ") && text.size() >= in_message.size() &&
            0 == text.compare(text.size() - in_message.size(), in_message.size(), in_message))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "raised '" << text << "', expected assertion " << in_message;
    }
    return ::testing::AssertionFailure() << "no assertion, expected " << in_message;
}

#endif
