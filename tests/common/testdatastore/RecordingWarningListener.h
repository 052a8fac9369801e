#pragma once

// A warning listener for tests that records each post as "<KIND> <key or text>".

#include "Support/IWarningListener.h"

#include <string>
#include <vector>

namespace OrvexTest {

class RecordingWarningListener : public Orvex::Support::IWarningListener
{
public:
    typedef Orvex::Support::orvex_wstring wstr;
    typedef std::vector<wstr> Params;

    const std::string& GetLocale() const override { return m_locale; }

    void PostError(Orvex::Support::DiagState, std::int32_t, const wstr& in_key, const Params&, std::int32_t,
        std::int32_t) override
    {
        Add("ERROR", in_key);
    }
    void PostError(Orvex::Support::DiagState, std::int32_t, const wstr& in_key, std::int32_t, std::int32_t) override
    {
        Add("ERROR", in_key);
    }
    void PostError(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_key, const Params&, std::int32_t,
        std::int32_t) override
    {
        Add("ERROR", in_key);
    }
    void PostError(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_key, std::int32_t,
        std::int32_t) override
    {
        Add("ERROR", in_key);
    }
    void PostError(const Orvex::Support::ErrorException& in_exception) override
    {
        Add("ERROR", in_exception.GetMessageKeyOrText());
    }
    void PostPreformattedError(Orvex::Support::DiagState, std::int32_t, const wstr& in_text, std::int32_t,
        std::int32_t) override
    {
        Add("ERROR", in_text);
    }
    void PostPreformattedError(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_text, std::int32_t,
        std::int32_t) override
    {
        Add("ERROR", in_text);
    }
    void PostPreformattedWarning(Orvex::Support::DiagState, std::int32_t, const wstr& in_text, std::int32_t,
        std::int32_t) override
    {
        Add("WARNING", in_text);
    }
    void PostPreformattedWarning(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_text, std::int32_t,
        std::int32_t) override
    {
        Add("WARNING", in_text);
    }
    void PostWarning(Orvex::Support::DiagState, std::int32_t, const wstr& in_key, std::int32_t, std::int32_t) override
    {
        Add("WARNING", in_key);
    }
    void PostWarning(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_key, std::int32_t,
        std::int32_t) override
    {
        Add("WARNING", in_key);
    }
    void PostWarning(Orvex::Support::DiagState, std::int32_t, const wstr& in_key, const Params&, std::int32_t,
        std::int32_t) override
    {
        Add("WARNING", in_key);
    }
    void PostWarning(const Orvex::Support::SQLState&, std::int32_t, const wstr& in_key, const Params&, std::int32_t,
        std::int32_t) override
    {
        Add("WARNING", in_key);
    }
    void PostWarning(const Orvex::Support::ErrorException& in_exception, Orvex::Support::DiagState) override
    {
        Add("WARNING", in_exception.GetMessageKeyOrText());
    }
    void PostWarning(const Orvex::Support::ErrorException& in_exception, const Orvex::Support::SQLState&) override
    {
        Add("WARNING", in_exception.GetMessageKeyOrText());
    }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

    std::string m_locale = "en-US";
    std::vector<std::string> m_posts;

private:
    void Add(const char* in_kind, const wstr& in_text) { m_posts.push_back(std::string(in_kind) + " " + in_text.GetAsUTF8()); }
};

} // namespace OrvexTest
