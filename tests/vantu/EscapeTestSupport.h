#pragma once

// Running statement texts through the escape scanner and reading the errors it raises.

#include "Support/ErrorException.h"
#include "Support/ODBCEscaper.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EscapeTest {

using Orvex::Support::ErrorException;
using Orvex::Support::ODBCEscaper;
using Orvex::Support::orvex_wstring;

inline orvex_wstring W(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// What an escape rewrite gave: the text, or the error's key and parameters.
struct Outcome
{
    bool m_failed = false;
    std::string m_text;
    int m_component = 0;
    std::string m_key;
    std::vector<std::string> m_parameters;
    Orvex::Support::DiagState m_state = Orvex::Support::DIAG_GENERAL_ERROR;
};

inline Outcome Rewrite(ODBCEscaper::IReplacer& in_replacer, const std::string& in_sql)
{
    Outcome outcome;
    ODBCEscaper escaper;
    try
    {
        outcome.m_text = escaper.Apply(in_replacer, W(in_sql)).GetAsUTF8();
    }
    catch (const ErrorException& e)
    {
        outcome.m_failed = true;
        outcome.m_state = e.GetStateKey();
        outcome.m_component = e.GetComponentId();
        outcome.m_key = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const auto& parameter : e.GetLocalizableDiagnostic().GetMessageParameters())
        {
            outcome.m_parameters.push_back(parameter.GetStringForLogging().GetAsUTF8());
        }
    }
    return outcome;
}

inline std::string Describe(const Outcome& in_outcome)
{
    if (!in_outcome.m_failed)
    {
        return "text [" + in_outcome.m_text + "]";
    }
    std::string text = "error " + std::to_string(in_outcome.m_component) + " " + in_outcome.m_key;
    for (const std::string& parameter : in_outcome.m_parameters)
    {
        text += " [" + parameter + "]";
    }
    return text;
}

// A case of a replacer table: the statement and either the text expected or the error key with
// its parameters (component 100, HY000).
struct ReplaceCase
{
    std::string m_sql;
    std::string m_expected;
    std::string m_key;
    std::vector<std::string> m_parameters;
};

inline void Check(ODBCEscaper::IReplacer& in_replacer, const ReplaceCase& in_case)
{
    const Outcome outcome = Rewrite(in_replacer, in_case.m_sql);
    if (in_case.m_key.empty())
    {
        EXPECT_FALSE(outcome.m_failed) << in_case.m_sql << " -> " << Describe(outcome);
        EXPECT_EQ(in_case.m_expected, outcome.m_text) << in_case.m_sql;
        return;
    }
    EXPECT_TRUE(outcome.m_failed) << in_case.m_sql << " -> " << Describe(outcome);
    EXPECT_EQ(in_case.m_key, outcome.m_key) << in_case.m_sql;
    EXPECT_EQ(in_case.m_parameters, outcome.m_parameters) << in_case.m_sql;
    EXPECT_EQ(100, outcome.m_component) << in_case.m_sql;
    EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, outcome.m_state) << in_case.m_sql;
}

} // namespace EscapeTest
