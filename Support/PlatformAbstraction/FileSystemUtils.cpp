#include "Support/FileSystemUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "orvextools/strutil.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

const orvex_wstring FILE_SEPARATOR("/");

const char16_t SEPARATOR_UNIT = u'/';
const char16_t DOT_UNIT = u'.';

std::string ToSystem(const orvex_wstring& in_path)
{
    return in_path.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
}

orvex_wstring FromSystem(const char* in_text)
{
    return orvex_wstring(in_text, ORVEX_NTS, orvex_wstring::s_appCharEncoding);
}

orvex_wstring ErrorText(int in_errno)
{
    const std::string text = Orvex::orvex_strerror(in_errno);
    return FromSystem(text.c_str());
}

// Index of the last unit equal to in_unit, or -1.
int FindLastUnit(const orvex_wstring& in_text, char16_t in_unit)
{
    const char16_t* units = in_text.GetConstBuffer();
    for (int i = in_text.GetLength() - 1; i >= 0; --i)
    {
        if (in_unit == units[i])
        {
            return i;
        }
    }
    return -1;
}

[[noreturn]] void ThrowSubdirectoriesError(const orvex_wstring& in_path, int in_errno)
{
    ORVEX_THROW(ProductException(orvex_wstring("GetSubdirectoriesErr"), { in_path, ErrorText(in_errno) }));
}

class DirCloser
{
public:
    explicit DirCloser(DIR* in_dir) : m_dir(in_dir) {}
    ~DirCloser() { closedir(m_dir); }
    DirCloser(const DirCloser&) = delete;
    DirCloser& operator=(const DirCloser&) = delete;

private:
    DIR* m_dir;
};

}

const orvex_wstring& FileSystemUtils::GetFileSeparator()
{
    return FILE_SEPARATOR;
}

bool FileSystemUtils::IsFileSeparator(wchar_t in_char)
{
    return L'/' == in_char;
}

void FileSystemUtils::SplitPath(const orvex_wstring& in_path, orvex_wstring& out_directory, orvex_wstring& out_fileName)
{
    const int separator = FindLastUnit(in_path, SEPARATOR_UNIT);
    if (separator < 0)
    {
        out_fileName = in_path;
        out_directory.Clear();
        return;
    }
    // Copies first, so that an output may alias the input.
    orvex_wstring directory = in_path.Substr(0, separator + 1);
    orvex_wstring fileName = in_path.Substr(separator + 1);
    out_directory.Swap(directory);
    out_fileName.Swap(fileName);
}

void FileSystemUtils::SplitFilenameExt(
    const orvex_wstring& in_basename, orvex_wstring& out_name, orvex_wstring& out_extension)
{
    if (FindLastUnit(in_basename, SEPARATOR_UNIT) >= 0)
    {
        ORVEX_TRACE(1, "'%s' contained a directory separator!", in_basename.GetAsUTF8().c_str());
        ORVEX_THROW(std::runtime_error(
            "Orvex::Support::FileSystemUtils::SplitFilenameExt(): in_basename contained a directory separator!"));
    }
    const int dot = FindLastUnit(in_basename, DOT_UNIT);
    if (dot < 2)
    {
        out_name = in_basename;
        out_extension.Clear();
        return;
    }
    orvex_wstring name = in_basename.Substr(0, dot);
    orvex_wstring extension = in_basename.Substr(dot);
    out_name.Swap(name);
    out_extension.Swap(extension);
}

bool FileSystemUtils::RemoveFile(const orvex_wstring& in_path)
{
    if (0 == unlink(ToSystem(in_path).c_str()))
    {
        return true;
    }
    const int error = errno;
    if (ENOENT == error)
    {
        return false;
    }
    ORVEX_THROW(ProductException(orvex_wstring("RemoveFileError"), { in_path, ErrorText(error) }));
}

void FileSystemUtils::RenameFile(const orvex_wstring& in_source, const orvex_wstring& in_destination)
{
    if (0 != rename(ToSystem(in_source).c_str(), ToSystem(in_destination).c_str()))
    {
        const int error = errno;
        ORVEX_THROW(ProductException(orvex_wstring("RenameFileError"), { in_source, in_destination, ErrorText(error) }));
    }
}

bool FileSystemUtils::CreateDirectory(const orvex_wstring& in_path)
{
    if (0 == mkdir(ToSystem(in_path).c_str(), 0755))
    {
        return true;
    }
    const int error = errno;
    if (EEXIST == error)
    {
        return false;
    }
    ORVEX_THROW(ProductException(orvex_wstring("CannotOpenFile"), { in_path, orvex_wstring(std::to_string(error)) }));
}

void FileSystemUtils::CreateFileDirectory(const orvex_wstring& in_filePath)
{
    orvex_wstring directory;
    orvex_wstring fileName;
    SplitPath(in_filePath, directory, fileName);
    if (!directory.IsEmpty())
    {
        CreateDirectory(directory);
    }
}

void FileSystemUtils::CreatePrivateFileDirectories(const orvex_wstring& in_filePath)
{
    orvex_wstring directory;
    orvex_wstring fileName;
    SplitPath(in_filePath, directory, fileName);
    const std::string path = ToSystem(directory);
    for (std::size_t end = path.find('/', 1); std::string::npos != end; end = path.find('/', end + 1))
    {
        const std::string level = path.substr(0, end);
        const int error = (0 == mkdir(level.c_str(), 0700)) ? 0 : errno;
        if ((0 != error) && (EEXIST != error))
        {
            ORVEX_THROW(ProductException(orvex_wstring("CannotOpenFile"), { FromSystem(level.c_str()),
                orvex_wstring(std::to_string(error)) }));
        }
    }
}

orvex_wstring FileSystemUtils::GetCurrentWorkingDirectory()
{
    std::string buffer(1024, '\0');
    while (!getcwd(&buffer[0], buffer.size()))
    {
        const int error = errno;
        if (ERANGE != error)
        {
            ORVEX_THROW(std::runtime_error(
                "FileSystemUtils::GetCurrentWorkingDirectory(): getcwd failed: " + Orvex::orvex_strerror(error)));
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
    return FromSystem(buffer.c_str());
}

bool FileSystemUtils::GetSubdirectories(const orvex_wstring& in_root, std::vector<orvex_wstring>& io_names)
{
    const std::string root = ToSystem(in_root);
    DIR* dir = opendir(root.c_str());
    if (!dir)
    {
        const int error = errno;
        if ((ENOENT == error) || (ENOTDIR == error))
        {
            ORVEX_TRACE(2, "\"%s\" is not a directory", in_root.GetAsUTF8().c_str());
            return false;
        }
        ThrowSubdirectoriesError(in_root, error);
    }
    DirCloser closer(dir);
    for (;;)
    {
        errno = 0;
        const struct dirent* entry = readdir(dir);
        if (!entry)
        {
            const int error = errno;
            if (0 != error)
            {
                ThrowSubdirectoriesError(in_root, error);
            }
            return true;
        }
        if ((0 == std::strcmp(entry->d_name, ".")) || (0 == std::strcmp(entry->d_name, "..")))
        {
            continue;
        }
        bool isDirectory = (DT_DIR == entry->d_type);
        if ((DT_UNKNOWN == entry->d_type) || (DT_LNK == entry->d_type))
        {
            const std::string fullName = root + "/" + entry->d_name;
            struct stat64 status;
            if (0 != stat64(fullName.c_str(), &status))
            {
                const int error = errno;
                ThrowSubdirectoriesError(FromSystem(fullName.c_str()), error);
            }
            isDirectory = S_ISDIR(status.st_mode);
        }
        if (isDirectory)
        {
            io_names.push_back(FromSystem(entry->d_name));
        }
    }
}

}}
