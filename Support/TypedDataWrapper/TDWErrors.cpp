/*
 * Builds and throws the exceptions for typed-data errors, each with three parameters: a name, a
 * shortened source path and a line number. Both throwers get the list from NameFileLine, which
 * shortens the path through SourceName.
 */
#include "TDWErrors.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"

#include <cstring>
#include <string>
#include <vector>

namespace Orvex { namespace Support { namespace TDWErrors {

namespace {

std::vector<orvex_wstring> NameFileLine(const char* in_name, const char* in_file, int in_line)
{
    std::vector<orvex_wstring> parameters;
    parameters.reserve(3);
    parameters.emplace_back(in_name);
    parameters.push_back(SourceName(in_file));
    parameters.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    return parameters;
}

}

// Keeps the path from the first "TypedDataWrapper/" on, or the bare file name when that folder is
// absent, then drops the extension: "/b/TypedDataWrapper/X.cpp" gives "TypedDataWrapper/X".
orvex_wstring SourceName(const char* in_file)
{
    static const char s_folder[] = "TypedDataWrapper/";
    const char* start = std::strstr(in_file, s_folder);
    if (nullptr == start)
    {
        const char* slash = std::strrchr(in_file, '/');
        start = (nullptr == slash) ? in_file : slash + 1;
    }
    std::string name(start);
    const std::string::size_type dot = name.rfind('.');
    // A dot starts an extension only if no slash follows it; otherwise a dotted folder name would
    // be cut.
    if ((std::string::npos != dot) && (std::string::npos == name.find('/', dot)))
    {
        name.erase(dot);
    }
    return orvex_wstring(name);
}

void ThrowInvalidOperation(const char* in_operation, const char* in_file, int in_line)
{
    ORVEX_THROW(InvalidOperationException(
        SupportError(OV_ERR_INVALID_OPR), NameFileLine(in_operation, in_file, in_line)));
}

void ThrowInvalidArgumentParam(const char* in_argument, const char* in_file, int in_line)
{
    ORVEX_THROW(InvalidArgumentException(
        SupportError(OV_ERR_INVALID_ARG_PARAM), NameFileLine(in_argument, in_file, in_line)));
}

}}} // namespace Orvex::Support::TDWErrors
