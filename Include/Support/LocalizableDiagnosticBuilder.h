#pragma once

#include "Support/LocalizableDiagnostic.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Orvex {
namespace Support {

// Builds an unlocalized diagnostic. A builder with a null key (never given one, or emptied by a
// moving Build) refuses every operation with an InvalidOperationException.
class LocalizableDiagnosticBuilder
{
public:
    LocalizableDiagnosticBuilder(
        int in_componentId,
        orvex_wstring in_messageKey,
        unsigned int in_reserve = 0);

    LocalizableDiagnosticBuilder& AddParameter(LocalizableString in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(LocalizableDiagnostic in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(orvex_wstring in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(
        const char* in_buffer,
        int in_length,
        EncodingType in_encoding);
    LocalizableDiagnosticBuilder& AddParameter(const wchar_t* in_buffer, int in_length);
    LocalizableDiagnosticBuilder& AddParameter(std::int64_t in_value);
    LocalizableDiagnosticBuilder& AddParameter(std::uint64_t in_value);
    LocalizableDiagnosticBuilder& AddParameter(double in_value);
    LocalizableDiagnosticBuilder& AddParameter(const std::string& in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(const std::wstring& in_parameter);

    // Other integer types, as decimal text.
    template <typename T>
    typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
            !std::is_same<T, std::int64_t>::value && !std::is_same<T, std::uint64_t>::value,
        LocalizableDiagnosticBuilder&>::type
    AddParameter(T in_value)
    {
        if (std::is_signed<T>::value)
        {
            return AddParameter(static_cast<std::int64_t>(in_value));
        }
        return AddParameter(static_cast<std::uint64_t>(in_value));
    }

    // With in_keep the builder stays usable; without it key and parameters are moved out.
    LocalizableDiagnostic Build(bool in_keep = false);

    // Removes the parameters, keeping key and component.
    void Clear();

    unsigned int GetNumParameters() const;

    // The parameter at an index; std::out_of_range past the end.
    const LocalizableString& GetParameter(unsigned int in_index) const;

    void ReserveParameters(unsigned int in_count);

private:
    void CheckUsable(const char* in_operation, int in_line) const;

    orvex_wstring m_messageKey;
    int m_componentId;
    LocalizableStringVecBuilder m_parameters;
};

} // namespace Support
} // namespace Orvex
