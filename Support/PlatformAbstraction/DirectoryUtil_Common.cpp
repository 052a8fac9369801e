/*
 * Hands out the path, directory and file name of the driver library, which are looked up on first
 * use and then kept in static strings.
 */
#include "Support/DirectoryUtil.h"

#include "Support/CriticalSectionLock.h"
#include "Support/FileSystemUtils.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

// The argument must be one of the static strings: the lookup fills it in place, so the same
// reference then shows the new value. A lookup that fails leaves it null, and the next call tries
// again. The lock is taken a second time further down, in ExtractDriverLibDirPathAndLibFileName,
// so it must allow re-entry by its owner.
const orvex_wstring& DirectoryUtil::GetFound(const orvex_wstring& in_value)
{
    CriticalSectionLock lock(DRIVER_PATH_CRITICAL_SECTION);
    if (in_value.IsNull())
    {
        ReadDriverLibDirPathAndLibFileName();
    }
    return in_value;
}

const orvex_wstring& DirectoryUtil::GetBinaryPath()
{
    return GetFound(s_driverBinaryPath);
}

const orvex_wstring& DirectoryUtil::GetDirectoryPath()
{
    return GetFound(s_driverDirectoryPath);
}

const orvex_wstring& DirectoryUtil::GetDriverLibFileName()
{
    return GetFound(s_driverLibFileName);
}

void DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(const orvex_wstring& in_path)
{
    ORVEX_TRACE(1, "%s", in_path.GetAsUTF8().c_str());
    if (in_path.Find(FileSystemUtils::GetFileSeparator(), 0) < 0)
    {
        return;
    }
    CriticalSectionLock lock(DRIVER_PATH_CRITICAL_SECTION);
    orvex_wstring directory;
    orvex_wstring fileName;
    FileSystemUtils::SplitPath(in_path, directory, fileName);
    s_driverBinaryPath = in_path;
    s_driverDirectoryPath.Swap(directory);
    s_driverLibFileName.Swap(fileName);
}

// An empty path counts as not relative.
bool DirectoryUtil::IsPathRelative(const std::string& in_path)
{
    return !in_path.empty() && ('/' != in_path[0]);
}

bool DirectoryUtil::IsPathRelative(const orvex_wstring& in_path)
{
    return !in_path.IsEmpty() && (u'/' != in_path.GetConstBuffer()[0]);
}

}}
