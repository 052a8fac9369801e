/*
 * Collects message parameters of many types into one vector, in call order. The raw buffer,
 * standard string and number overloads first turn their input into orvex_wstring and end in the
 * orvex_wstring overload, while ready LocalizableString values are pushed directly. Each call
 * returns the builder itself, so calls can be chained.
 */
#include "Support/LocalizableStringVecBuilder.h"

#include "Support/orvex_wstring.h"

#include "ParameterText.h"

namespace Orvex {
namespace Support {

LocalizableStringVecBuilder::LocalizableStringVecBuilder(unsigned int in_reserve)
{
    // Zero means no size hint; the vector then grows as parameters arrive.
    if (in_reserve)
    {
        m_parameters.reserve(in_reserve);
    }
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(LocalizableString in_parameter)
{
    m_parameters.push_back(std::move(in_parameter));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(orvex_wstring in_parameter)
{
    // The element is built in place from the moved text, so no separate LocalizableString is
    // needed here.
    m_parameters.emplace_back(std::move(in_parameter));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(
    const char* in_buffer,
    int in_length,
    EncodingType in_encoding)
{
    return AddParameter(orvex_wstring(in_buffer, in_length, in_encoding));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const wchar_t* in_buffer, int in_length)
{
    return AddParameter(orvex_wstring(in_buffer, in_length));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(double in_value)
{
    // ParameterText fixes the spelling of numbers, so 1e20 is added as 1e+020. The result is an
    // orvex_wstring, which selects the text overload and ends the chain.
    return AddParameter(ParameterText::FromDouble(in_value));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const std::string& in_parameter)
{
    return AddParameter(orvex_wstring(in_parameter));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const std::wstring& in_parameter)
{
    return AddParameter(orvex_wstring(in_parameter));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::DoAddParameter(std::int64_t in_value)
{
    return AddParameter(ParameterText::FromInt64(in_value));
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::DoAddParameter(std::uint64_t in_value)
{
    return AddParameter(ParameterText::FromUInt64(in_value));
}

} // namespace Support
} // namespace Orvex
