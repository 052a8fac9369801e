// A conversion listener that keeps every outcome as text ("22003 TOO_LARGE", "01S07 ROUNDED_UP",
// "22018"), for the tests of the C-to-SQL text readers and functors.
#ifndef ORVEX_TESTS_CTOSQLPARSERTESTSUPPORT_H
#define ORVEX_TESTS_CTOSQLPARSERTESTSUPPORT_H

#include <string>
#include <vector>

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include "ConversionTestSupport.h"

namespace CToSqlParserTest
{
    inline std::string OutcomeOf(const Orvex::Support::ConversionResult& in_result)
    {
        using namespace Orvex::Support;
        ConversionTest::RecordingWarningListener warnings;
        in_result.Check(warnings, 1, 1, false);
        std::string text = warnings.m_posts.empty() ? std::string("?") : warnings.m_posts.back().sqlState;
        switch (in_result.GetConversionState())
        {
            case CONV_NUMERIC_OUT_OF_RANGE:
            case CONV_INTERVAL_FIELD_OVERFLOW:
            {
                static const char* const names[] = { " TOO_LARGE", " TOO_SMALL", " INVALID" };
                text += names[static_cast<int>(in_result.GetOverflowSpecifier())];
                break;
            }
            case CONV_FRACTIONAL_TRUNCATION:
            {
                static const char* const names[] = { " ROUNDED_UP", " ROUNDED_DOWN", " INVALID" };
                text += names[static_cast<int>(in_result.GetFractionalTruncationSpecifier())];
                break;
            }
            default:
                break;
        }
        return text;
    }

    class Recorder : public Orvex::Support::IConversionListener
    {
    public:
        void Post(const Orvex::Support::ConversionResult& in_result) override { m_posts.push_back(OutcomeOf(in_result)); }

        // The kept outcome (the latest), "" when nothing was posted.
        std::string Last() const { return m_posts.empty() ? std::string() : m_posts.back(); }

        std::vector<std::string> m_posts;
    };
}

#endif
