#include "Source/VantuAPI/Authentication/VCredentialFile.h"

#include "Support/OrvexThrow.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/JsonParsingException.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"

#include <boost/filesystem/operations.hpp>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {

void VCredentialFile::ParseText(const std::string& in_text, VJsonDocument& out_document)
{
    out_document.Parse<rapidjson::kParseDefaultFlags>(in_text.c_str(), in_text.size());
    if (out_document.HasParseError())
    {
        ORVEX_THROW(JsonParsingException(static_cast<int>(out_document.GetParseError()), DIAG_INVALID_AUTH_SPEC));
    }
}

void VCredentialFile::ReadFile(const boost::filesystem::path& in_path, const std::string& in_extensionText,
                               const std::string& in_openText, VJsonDocument& out_document)
{
    const auto refuse = [&in_path](const std::string& in_text) {
        ORVEX_THROW(VantuOAuthExceptions::VOAuthKeyOpenFailException(
            orvex_wstring().SetFromUTF8(in_path.string()), orvex_wstring().SetFromUTF8(in_text)));
    };
    boost::system::error_code error;
    const boost::filesystem::file_status status = boost::filesystem::status(in_path, error);
    if (error || !boost::filesystem::exists(status))
    {
        refuse("File does not exist.");
    }
    VUtilities::ValidateFilePath(in_path);
    if (in_path.extension().string() != ".json")
    {
        refuse(in_extensionText);
    }
    std::string text;
    if (!ReadRegularFile(in_path.string(), text))
    {
        refuse(in_openText);
    }
    ParseText(text, out_document);
}

bool VCredentialFile::ReadRegularFile(const std::string& in_path, std::string& out_text)
{
    out_text.clear();
    // Not blocking while it opens, so that a FIFO under the name cannot hold the open.
    const int fd = open(in_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        return false;
    }
    struct stat status;
    const int flags = fcntl(fd, F_GETFL);
    bool read = (0 == fstat(fd, &status)) && S_ISREG(status.st_mode) && (flags >= 0) &&
        (0 == fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
    char buffer[8192];
    while (read)
    {
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count > 0)
        {
            out_text.append(buffer, static_cast<std::size_t>(count));
        }
        else if ((0 == count) || (EINTR != errno))
        {
            read = (0 == count);
            break;
        }
    }
    close(fd);
    if (!read)
    {
        out_text.clear();
    }
    return read;
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
