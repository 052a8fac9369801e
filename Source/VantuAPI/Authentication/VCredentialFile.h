// Reading a credential file or text as one JSON document, with the checks every builder applies.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VCredentialFile
{
public:
    // The whole text as one JSON document; a parse error raises JsonParsingException (28000).
    static void ParseText(const std::string& in_text, VJsonDocument& out_document);

    // Missing file: "File does not exist."; then the path check; an extension other than exactly
    // ".json": the extension text; unopened or no regular file: the open text; then ParseText of
    // the content.
    static void ReadFile(const boost::filesystem::path& in_path, const std::string& in_extensionText,
                         const std::string& in_openText, VJsonDocument& out_document);

    // The whole content of the file at the path; false, with nothing read, when the path names no
    // regular file (a FIFO would hold the read forever, a device might never end it) or the file
    // cannot be read.
    static bool ReadRegularFile(const std::string& in_path, std::string& out_text);
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
