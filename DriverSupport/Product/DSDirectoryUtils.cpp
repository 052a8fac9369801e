#include "DriverSupport/Product/DSDirectoryUtils.h"

#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DirectoryUtil.h"

#include <dlfcn.h>

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

namespace {

struct LibraryLocation
{
    Support::CriticalSection m_lock;
    orvex_wstring m_directory;
    orvex_wstring m_fileName;
    orvex_wstring m_binaryPath;
};

LibraryLocation& Location()
{
    static LibraryLocation* s_location = new LibraryLocation();
    return *s_location;
}

// Asks the dynamic linker for the file holding this function; stores nothing when it cannot tell.
void LocateLibrary(LibraryLocation& io_location)
{
    if (!io_location.m_directory.IsNull() && !io_location.m_fileName.IsNull())
    {
        return;
    }
    Dl_info info;
    if (0 == dladdr(reinterpret_cast<void*>(&LocateLibrary), &info) || nullptr == info.dli_fname)
    {
        return;
    }
    const std::string path(info.dli_fname);
    const std::string::size_type slash = path.rfind('/');
    if (std::string::npos == slash)
    {
        return;
    }
    io_location.m_directory.SetFromUTF8(path.substr(0, slash + 1));
    io_location.m_fileName.SetFromUTF8(path.substr(slash + 1));
}

} // namespace

const orvex_wstring& DSDirectoryUtils::GetDirectoryPath()
{
    LibraryLocation& location = Location();
    Support::CriticalSectionLock lock(location.m_lock);
    LocateLibrary(location);
    return location.m_directory;
}

const orvex_wstring& DSDirectoryUtils::GetDirectoryPath(std::uint32_t&)
{
    return GetDirectoryPath();
}

const orvex_wstring& DSDirectoryUtils::GetDriverLibFileName()
{
    LibraryLocation& location = Location();
    Support::CriticalSectionLock lock(location.m_lock);
    LocateLibrary(location);
    return location.m_fileName;
}

const orvex_wstring& DSDirectoryUtils::GetBinaryPath()
{
    LibraryLocation& location = Location();
    Support::CriticalSectionLock lock(location.m_lock);
    if (location.m_binaryPath.IsNull())
    {
        LocateLibrary(location);
        if (!location.m_directory.IsNull() && !location.m_fileName.IsNull())
        {
            location.m_binaryPath = location.m_directory + location.m_fileName;
        }
    }
    return location.m_binaryPath;
}

const orvex_wstring& DSDirectoryUtils::GetBinaryPath(std::uint32_t&)
{
    return GetBinaryPath();
}

bool DSDirectoryUtils::IsValidPath(const std::string& in_path)
{
    return !Support::DirectoryUtil::IsPathRelative(in_path) && std::string::npos == in_path.find("../");
}

} // namespace DriverSupport
} // namespace Orvex
