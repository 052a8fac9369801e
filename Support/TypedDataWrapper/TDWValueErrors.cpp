/*
 * Builds the exceptions for failed value operations and throws them. The narrow-text overload
 * decodes its parameter as UTF-8 and forwards to the wide one, so both raise the same kind of
 * SupportException.
 */
#include "TDWValueErrors.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include "TDWErrors.h"

#include <vector>

namespace Orvex { namespace Support { namespace TDWValueErrors {

void Throw(SupportErrorType in_error)
{
    ORVEX_THROW(SupportException(SupportError(in_error)));
}

void Throw(SupportErrorType in_error, const std::string& in_parameter)
{
    // The size is passed along, so the read is bounded by the string's own length.
    Throw(in_error, orvex_wstring(in_parameter.data(), static_cast<int>(in_parameter.size()), ENC_UTF8));
}

void Throw(SupportErrorType in_error, const orvex_wstring& in_parameter)
{
    ORVEX_THROW(SupportException(SupportError(in_error), std::vector<orvex_wstring>{ in_parameter }));
}

void ThrowInvalidArgument(const char* in_file, int in_line)
{
    std::vector<orvex_wstring> parameters;
    // Parameters are positional: source name first, then line.
    parameters.push_back(TDWErrors::SourceName(in_file));
    parameters.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), parameters));
}

}}} // namespace Orvex::Support::TDWValueErrors
