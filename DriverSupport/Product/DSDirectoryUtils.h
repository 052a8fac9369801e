#pragma once

#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace DriverSupport {

// Where the loaded driver library lies (asked of the dynamic linker on first use).
class DSDirectoryUtils
{
public:
    // With the trailing "/"; null when the linker cannot tell.
    static const Support::orvex_wstring& GetDirectoryPath();
    static const Support::orvex_wstring& GetDirectoryPath(std::uint32_t& io_ignored);
    static const Support::orvex_wstring& GetDriverLibFileName();
    static const Support::orvex_wstring& GetBinaryPath();
    static const Support::orvex_wstring& GetBinaryPath(std::uint32_t& io_ignored);
    // Absolute and without "../".
    static bool IsValidPath(const std::string& in_path);
};

} // namespace DriverSupport
} // namespace Orvex
