#pragma once

#include "Support/EncodingType.h"
#include "Support/LocalizableString.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvex {
namespace Support {

// Builds a parameter vector for a diagnostic, one parameter at a time:
//     LocalizableStringVecBuilder(2).AddParameter(name).AddParameter(count).GetParameters()
class LocalizableStringVecBuilder
{
public:
    explicit LocalizableStringVecBuilder(unsigned int in_reserve = 0);

    LocalizableStringVecBuilder& AddParameter(LocalizableString in_parameter);

    LocalizableStringVecBuilder& AddParameter(orvex_wstring in_parameter);

    // Narrow text in the given encoding; a length of -3 means null-terminated.
    LocalizableStringVecBuilder& AddParameter(
        const char* in_buffer,
        int in_length,
        EncodingType in_encoding);

    // Platform wide text; a length of -3 means null-terminated.
    LocalizableStringVecBuilder& AddParameter(const wchar_t* in_buffer, int in_length);

    LocalizableStringVecBuilder& AddParameter(double in_value);

    // Narrow text in the application encoding.
    LocalizableStringVecBuilder& AddParameter(const std::string& in_parameter);

    LocalizableStringVecBuilder& AddParameter(const std::wstring& in_parameter);

    // Any integer type, as decimal text.
    template <typename T>
    typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value,
        LocalizableStringVecBuilder&>::type
    AddParameter(T in_value)
    {
        if (std::is_signed<T>::value)
        {
            return DoAddParameter(static_cast<std::int64_t>(in_value));
        }
        return DoAddParameter(static_cast<std::uint64_t>(in_value));
    }

    LocalizableStringVecBuilder& DoAddParameter(std::int64_t in_value);
    LocalizableStringVecBuilder& DoAddParameter(std::uint64_t in_value);

    const std::vector<LocalizableString>& GetParameters() const { return m_parameters; }

    // The finished vector (its elements share their implementations).
    operator std::vector<LocalizableString>() const { return m_parameters; }

    std::vector<LocalizableString>& GetParametersRef() { return m_parameters; }

private:
    std::vector<LocalizableString> m_parameters;
};

} // namespace Support
} // namespace Orvex
