// A file path the driver was given failed its checks: parameters the path and the reason.
#pragma once

#include "Support/ErrorException.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace Orvex {
namespace Vantu {

class VInvalidFileException : public Support::ErrorException
{
public:
    VInvalidFileException(const std::string& in_fileName, const std::string& in_reason);
    VInvalidFileException(const boost::filesystem::path& in_file, const std::string& in_reason);
};

} // namespace Vantu
} // namespace Orvex
