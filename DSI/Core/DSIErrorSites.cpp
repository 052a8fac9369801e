/*
 * Builds and throws the shared exceptions, turning the call site's file and line into message
 * parameters where the exception carries them.
 */
#include "DSIErrorSites.h"

#include "DSI/DSIException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {
namespace ErrorSites {

orvex_wstring SourceFileName(const char* in_file)
{
    // "a/b/File.cpp" gives "File.cpp", a path without a slash is returned whole, and one ending in
    // a slash gives an empty string. in_file must not be null because strrchr reads it.
    const char* slash = std::strrchr(in_file, '/');
    return orvex_wstring((nullptr == slash) ? in_file : slash + 1);
}

void ThrowInvalidOperation(const char* in_operation, const char* in_file, int in_line)
{
    std::vector<orvex_wstring> params;
    params.reserve(3);
    // The parameters travel as a plain vector, so position alone tells them apart: operation,
    // file, line.
    params.emplace_back(in_operation);
    params.push_back(SourceFileName(in_file));
    params.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR), params));
}

void ThrowInvalidArgument(const char* in_file, int in_line)
{
    std::vector<orvex_wstring> params;
    params.reserve(2);
    params.push_back(SourceFileName(in_file));
    params.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), params));
}

void Raise(const char* in_key, const std::vector<orvex_wstring>& in_params)
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(in_key), in_params));
}

} // namespace ErrorSites
} // namespace DSI
} // namespace Orvex
