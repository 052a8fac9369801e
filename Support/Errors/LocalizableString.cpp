/*
 * Manages a shared, reference-counted implementation pointer behind a copyable string value.
 * Construction and copying retain the implementation, moving takes over the existing count, and
 * destruction releases it. A null implementation is a valid state that reads as empty text. Both
 * text getters forward to the implementation, which produces the actual string.
 */
#include "Support/LocalizableString.h"

#include "LocalizableImpl.h"
#include "Support/ErrorException.h"

namespace Orvex {
namespace Support {

LocalizableString::LocalizableString(orvex_wstring in_text) : m_impl(nullptr)
{
    IImpl* impl = new Impl(std::move(in_text));
    impl->Retain();
    m_impl = impl;
}

LocalizableString::LocalizableString(IImpl* in_impl) : m_impl(in_impl)
{
    if (m_impl)
    {
        m_impl->Retain();
    }
}

LocalizableString::LocalizableString(const LocalizableString& in_other) : m_impl(in_other.m_impl)
{
    if (m_impl)
    {
        m_impl->Retain();
    }
}

LocalizableString& LocalizableString::operator=(const LocalizableString& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    // A target that is a localized diagnostic takes only a source that is one itself or whose
    // implementation is one. The check runs before any count changes, so a throw leaves both
    // objects as they were.
    if (IsLocalizedDiagnostic() && !in_other.IsLocalizedDiagnostic() && !in_other.HoldsDiagnostic())
    {
        ThrowInvalidAssignmentException();
    }
    // Retain before release: both may be the same implementation.
    if (in_other.m_impl)
    {
        in_other.m_impl->Retain();
    }
    // The new pointer is stored before the old one is released, so m_impl never points at an
    // implementation this object has given up.
    IImpl* old = m_impl;
    m_impl = in_other.m_impl;
    if (old)
    {
        old->Release();
    }
    return *this;
}

LocalizableString& LocalizableString::operator=(LocalizableString&& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    if (IsLocalizedDiagnostic() && !in_other.IsLocalizedDiagnostic() && !in_other.HoldsDiagnostic())
    {
        ThrowInvalidAssignmentException();
    }
    IImpl* old = m_impl;
    m_impl = in_other.m_impl;
    // The source's count now belongs to this object. Without the null, the source's destructor
    // would release it a second time.
    in_other.m_impl = nullptr;
    if (old)
    {
        old->Release();
    }
    return *this;
}

LocalizableString::~LocalizableString()
{
    if (m_impl)
    {
        m_impl->Release();
    }
}

orvex_wstring LocalizableString::GetLocalizedString(
    DSI::IMessageSource& in_source,
    const std::string& in_locale) const
{
    if (!m_impl)
    {
        return orvex_wstring();
    }
    return m_impl->GetLocalizedString(in_source, in_locale);
}

orvex_wstring LocalizableString::GetStringForLogging() const
{
    if (!m_impl)
    {
        return orvex_wstring();
    }
    return m_impl->GetStringForLogging();
}

bool LocalizableString::HoldsDiagnostic() const
{
    return m_impl && m_impl->IsLocalizedDiagnostic();
}

void LocalizableString::ThrowInvalidAssignmentException()
{
    ORVEX_THROW(ErrorException(
        DIAG_GENERAL_ERROR,
        SUPPORT_ERROR,
        orvex_wstring("CannotAssignLocalizableStringToLocalizableDiagnostic")));
}

} // namespace Support
} // namespace Orvex
