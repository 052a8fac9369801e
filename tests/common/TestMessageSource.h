#pragma once

// A message source for tests: renders "[locale|component] key" with the parameters in
// parentheses, and gives the native code 1000 + component. Counts its calls.

#include "DSI/IMessageSource.h"
#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace OrvexTest {

using Orvex::Support::orvex_wstring;

class TestMessageSource : public Orvex::DSI::IMessageSource
{
public:
    std::int32_t GetNativeErrorCode(const orvex_wstring&, std::int32_t in_componentId) override
    {
        ++m_nativeCodeCalls;
        return 1000 + in_componentId;
    }

    void LoadMessage(
        const std::string& in_locale,
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        orvex_wstring& out_message) override
    {
        std::int32_t native = 0;
        LoadMessage(in_locale, in_key, in_componentId, out_message, native);
    }

    void LoadMessage(
        const std::string& in_locale,
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        orvex_wstring& out_message,
        std::int32_t& out_native) override
    {
        LoadMessage(in_locale, in_key, in_componentId, std::vector<orvex_wstring>(), out_message, out_native);
    }

    void LoadMessage(
        const std::string& in_locale,
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        const std::vector<orvex_wstring>& in_params,
        orvex_wstring& out_message) override
    {
        std::int32_t native = 0;
        LoadMessage(in_locale, in_key, in_componentId, in_params, out_message, native);
    }

    void LoadMessage(
        const std::string& in_locale,
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        const std::vector<orvex_wstring>& in_params,
        orvex_wstring& out_message,
        std::int32_t& out_native) override
    {
        ++m_loadCalls;
        m_lastParams = in_params;
        std::string text = "[" + in_locale + "|" + std::to_string(in_componentId) + "] " + in_key.GetAsUTF8();
        if (!in_params.empty())
        {
            text += "(";
            for (std::size_t i = 0; i < in_params.size(); ++i)
            {
                text += (i ? "," : "") + in_params[i].GetAsUTF8();
            }
            text += ")";
        }
        out_message.SetFromUTF8(text);
        out_native = 1000 + in_componentId;
    }

    int m_loadCalls = 0;
    int m_nativeCodeCalls = 0;
    std::vector<orvex_wstring> m_lastParams;
};

} // namespace OrvexTest
