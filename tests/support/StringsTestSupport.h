// Helpers shared by the string and encoding tests.
#ifndef ORVEX_TESTS_STRINGSTESTSUPPORT_H
#define ORVEX_TESTS_STRINGSTESTSUPPORT_H

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

// Expects in_call to raise ErrorException: general error, support component, message key in_key.
template <class F>
::testing::AssertionResult RaisesSupportError(F in_call, const std::string& in_key)
{
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        const std::string key = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        if (key == in_key && Orvex::Support::DIAG_GENERAL_ERROR == e.GetStateKey() &&
            Orvex::Support::SUPPORT_ERROR == e.GetComponentId())
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "raised key " << key << " state " << e.GetStateKey()
                                             << " component " << e.GetComponentId() << ", expected key " << in_key;
    }
    catch (const std::exception& e)
    {
        return ::testing::AssertionFailure() << "raised '" << e.what() << "', expected key " << in_key;
    }
    return ::testing::AssertionFailure() << "nothing raised, expected key " << in_key;
}

// The plain-text parameters of the ErrorException that in_call raises.
template <class F>
std::vector<std::string> RaisedParameters(F in_call)
{
    std::vector<std::string> parameters;
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        for (const Orvex::Support::orvex_wstring& parameter : e.GetMessageParams())
        {
            parameters.push_back(parameter.GetAsUTF8());
        }
    }
    return parameters;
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
