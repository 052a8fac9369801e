#pragma once

// The shared implementations behind LocalizableString and LocalizableDiagnostic.

#include "DSI/IMessageSource.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Support {

class LocalizableString::IImpl : public ThreadSafeSharedObject
{
public:
    virtual orvex_wstring GetLocalizedString(
        DSI::IMessageSource& in_source,
        const std::string& in_locale) const = 0;

    virtual orvex_wstring GetStringForLogging() const = 0;

    virtual bool IsLocalizedDiagnostic() const { return false; }
};

class LocalizableString::Impl : public LocalizableString::IImpl
{
public:
    explicit Impl(orvex_wstring in_text) : m_text(std::move(in_text)) {}

    orvex_wstring GetLocalizedString(DSI::IMessageSource&, const std::string&) const override
    {
        return m_text;
    }

    orvex_wstring GetStringForLogging() const override { return m_text; }

private:
    const orvex_wstring m_text;
};

class LocalizableDiagnostic::Impl : public LocalizableString::IImpl
{
public:
    using LocalizableString::IImpl::GetLocalizedString;

    bool IsLocalizedDiagnostic() const override { return true; }

    virtual orvex_wstring GetLocalizedString(
        DSI::IMessageSource& in_source,
        const std::string& in_locale,
        int& out_nativeErrorCode) const = 0;

    virtual int GetComponentID() const = 0;

    virtual const orvex_wstring& GetMessageKey() const = 0;

    virtual const std::vector<LocalizableString>& GetMessageParameters() const = 0;

    virtual int GetNativeErrorCode(DSI::IMessageSource& in_source) const = 0;

    // Only preformatted implementations hold a native code.
    virtual int GetNativeErrorCode() const;

    virtual bool IsPreFormatted() const = 0;
};

class LocalizableDiagnostic::UnlocalizedDiagnostic : public LocalizableDiagnostic::Impl
{
public:
    UnlocalizedDiagnostic(
        orvex_wstring in_messageKey,
        std::vector<LocalizableString> in_parameters,
        int in_componentId);

    orvex_wstring GetLocalizedString(
        DSI::IMessageSource& in_source,
        const std::string& in_locale) const override;

    orvex_wstring GetLocalizedString(
        DSI::IMessageSource& in_source,
        const std::string& in_locale,
        int& out_nativeErrorCode) const override;

    orvex_wstring GetStringForLogging() const override;

    int GetComponentID() const override { return m_componentId; }

    const orvex_wstring& GetMessageKey() const override { return m_messageKey; }

    const std::vector<LocalizableString>& GetMessageParameters() const override
    {
        return m_parameters;
    }

    int GetNativeErrorCode(DSI::IMessageSource& in_source) const override;

    bool IsPreFormatted() const override { return false; }

private:
    const orvex_wstring m_messageKey;
    const std::vector<LocalizableString> m_parameters;
    const int m_componentId;
};

class LocalizableDiagnostic::PreFormattedDiagnostic : public LocalizableDiagnostic::Impl
{
public:
    PreFormattedDiagnostic(orvex_wstring in_text, int in_nativeErrorCode)
        : m_text(std::move(in_text)), m_nativeErrorCode(in_nativeErrorCode)
    {
    }

    orvex_wstring GetLocalizedString(DSI::IMessageSource&, const std::string&) const override
    {
        return m_text;
    }

    orvex_wstring GetLocalizedString(
        DSI::IMessageSource&,
        const std::string&,
        int& out_nativeErrorCode) const override
    {
        out_nativeErrorCode = m_nativeErrorCode;
        return m_text;
    }

    orvex_wstring GetStringForLogging() const override { return m_text; }

    int GetComponentID() const override { return 0; }

    const orvex_wstring& GetMessageKey() const override { return m_text; }

    const std::vector<LocalizableString>& GetMessageParameters() const override;

    int GetNativeErrorCode(DSI::IMessageSource&) const override { return m_nativeErrorCode; }

    int GetNativeErrorCode() const override { return m_nativeErrorCode; }

    bool IsPreFormatted() const override { return true; }

private:
    const orvex_wstring m_text;
    const int m_nativeErrorCode;
};

namespace ErrorText {

// Wraps a text in double quotes, escaping the double quotes inside it with a backslash.
orvex_wstring QuoteForLogging(const orvex_wstring& in_text);

// A null string and an empty parameter list, shared by the default and preformatted forms.
const orvex_wstring& NullString();
const std::vector<LocalizableString>& EmptyParameters();

} // namespace ErrorText

} // namespace Support
} // namespace Orvex
