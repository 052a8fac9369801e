#pragma once

#include "Support/ComponentId.h"
#include "Support/LocalizableString.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Support {

// What a diagnostic message says: either {component id, message key, parameters}, resolved
// through a message source when it is reported, or a preformatted {text, native error code}.
// A null implementation behaves as the default: component 0, null key, no parameters,
// preformatted, null text.
class LocalizableDiagnostic : public LocalizableString
{
public:
    class Impl;
    class UnlocalizedDiagnostic;
    class PreFormattedDiagnostic;

    LocalizableDiagnostic() {}

    LocalizableDiagnostic(int in_componentId, orvex_wstring in_messageKey);

    LocalizableDiagnostic(
        int in_componentId,
        orvex_wstring in_messageKey,
        std::vector<LocalizableString> in_parameters);

    LocalizableDiagnostic(
        int in_componentId,
        orvex_wstring in_messageKey,
        const std::vector<orvex_wstring>& in_parameters);

    // Preformatted.
    LocalizableDiagnostic(orvex_wstring in_text, int in_nativeErrorCode);

    LocalizableDiagnostic(const LocalizableDiagnostic& in_other) = default;
    LocalizableDiagnostic(LocalizableDiagnostic&& in_other) noexcept = default;
    LocalizableDiagnostic& operator=(const LocalizableDiagnostic& in_other) = default;
    LocalizableDiagnostic& operator=(LocalizableDiagnostic&& in_other) = default;
    using LocalizableString::operator=;

    ~LocalizableDiagnostic() override = default;

    bool IsLocalizedDiagnostic() const override { return true; }

    using LocalizableString::GetLocalizedString;

    // The text for a locale and its native error code.
    orvex_wstring GetLocalizedString(
        DSI::IMessageSource& in_source,
        const std::string& in_locale,
        int& out_nativeErrorCode) const;

    int GetComponentID() const;

    // The key, or the text of a preformatted diagnostic.
    const orvex_wstring& GetMessageKey() const;

    const std::vector<LocalizableString>& GetMessageParameters() const;

    // The message source's native code for the key, or the stored code when preformatted.
    int GetNativeErrorCode(DSI::IMessageSource& in_source) const;

    // The stored code; an assertion failure when the diagnostic is not preformatted.
    int GetNativeErrorCode() const;

    bool IsPreFormatted() const;

    // The process-wide default implementation, used in place of a null one.
    static const Impl& GetDefaultImpl();

private:
    const Impl& GetDiagImpl() const;
};

} // namespace Support
} // namespace Orvex
