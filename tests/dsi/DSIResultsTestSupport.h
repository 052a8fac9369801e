#pragma once

// Checks of the errors the data-store results raise.

#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvexTest {

// The key (or text) and parameters of an error, as "key(p1,p2)".
inline std::string Describe(const Orvex::Support::ErrorException& in_error)
{
    std::string text = in_error.GetMessageKeyOrText().GetAsUTF8();
    const std::vector<Orvex::Support::orvex_wstring>& params = in_error.GetMessageParams();
    if (!params.empty())
    {
        text += "(";
        for (std::size_t i = 0; i < params.size(); ++i)
        {
            text += (i ? "," : "") + params[i].GetAsUTF8();
        }
        text += ")";
    }
    return text;
}

// What the call throws: "key(params)" with " [state, component]" for an ErrorException,
// "assert: <message>" for an assertion failure, "" when it returns.
inline std::string Thrown(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        return Describe(e) + " [" + Orvex::Support::GetSQLStateText(e.GetStateKey()) + "," +
            std::to_string(e.GetComponentId()) + "]";
    }
    catch (const std::runtime_error& e)
    {
        const std::string text = e.what();
        const std::size_t colon = text.find(": ", text.find("Assertion Failed at "));
        return "assert: " + ((std::string::npos == colon) ? text : text.substr(colon + 2));
    }
    return "";
}

// The failed check of a number-cast error, "" when the call returns.
inline std::string CastCheck(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ("NumberCastError", e.GetMessageKeyOrText().GetAsUTF8());
        return e.GetMessageParams().at(3).GetAsUTF8();
    }
    return "";
}

} // namespace OrvexTest
