#pragma once

#include <string>

namespace Orvex {
namespace DSI {
class IMessageSource;
}
namespace Support {

class orvex_wstring;

// A message parameter: plain text, or a diagnostic localized in its turn. A small handle over a
// shared, immutable, reference-counted implementation; copies share it, a move leaves the source
// null, and a null implementation yields null strings.
class LocalizableString
{
public:
    class IImpl;
    class Impl;

    // Null implementation.
    LocalizableString() : m_impl(nullptr) {}

    // Plain text.
    explicit LocalizableString(orvex_wstring in_text);

    LocalizableString(const LocalizableString& in_other);

    LocalizableString(LocalizableString&& in_other) noexcept : m_impl(in_other.m_impl)
    {
        in_other.m_impl = nullptr;
    }

    // Assigning a plain string to a diagnostic is refused (ThrowInvalidAssignmentException).
    LocalizableString& operator=(const LocalizableString& in_other);
    LocalizableString& operator=(LocalizableString&& in_other);

    virtual ~LocalizableString();

    virtual bool IsLocalizedDiagnostic() const { return false; }

    // The text for a locale; plain text ignores the source and the locale.
    orvex_wstring GetLocalizedString(DSI::IMessageSource& in_source, const std::string& in_locale) const;

    // The text for logs and traces.
    orvex_wstring GetStringForLogging() const;

    bool IsNull() const { return nullptr == m_impl; }

    // Raises the refusal of a plain string assigned to a diagnostic.
    [[noreturn]] static void ThrowInvalidAssignmentException();

protected:
    // Takes one reference to the implementation (may be null).
    explicit LocalizableString(IImpl* in_impl);

    IImpl* GetImpl() const { return m_impl; }

    // Whether the implementation, not the handle, is a diagnostic.
    bool HoldsDiagnostic() const;

    IImpl* m_impl;
};

} // namespace Support
} // namespace Orvex
