#include "Source/VantuAPI/Authentication/VCredentialFile.h"

#include "Support/OrvexThrow.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/JsonParsingException.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iterator>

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
    std::ifstream stream(in_path.string(), std::ios::in | std::ios::binary);
    if (!stream.is_open() || boost::filesystem::is_directory(status))
    {
        refuse(in_openText);
    }
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    stream.close();
    ParseText(text, out_document);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
