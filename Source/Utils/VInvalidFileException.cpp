/*
 * Reports a rejected file as a general error under the message key VInvalidFile.
 */
#include "VInvalidFileException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VInvalidFileException::VInvalidFileException(const std::string& in_fileName, const std::string& in_reason) :
    ErrorException(
        DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidFile"),
        std::vector<orvex_wstring>{orvex_wstring(in_fileName), orvex_wstring(in_reason)})
{
}

// On POSIX platforms native() is a std::string, so this delegates to the overload above and does
// not call itself.
VInvalidFileException::VInvalidFileException(const boost::filesystem::path& in_file, const std::string& in_reason) :
    VInvalidFileException(in_file.native(), in_reason)
{
}

} // namespace Vantu
} // namespace Orvex
