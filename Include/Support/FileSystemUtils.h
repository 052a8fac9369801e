// Path splitting and file-system calls on wide-string paths. Paths go to the system in the
// application's narrow encoding; names read from it come back the same way.
#ifndef ORVEX_SUPPORT_FILESYSTEMUTILS_H
#define ORVEX_SUPPORT_FILESYSTEMUTILS_H

#include <vector>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class FileSystemUtils
{
public:
    // "/".
    static const orvex_wstring& GetFileSeparator();
    static bool IsFileSeparator(wchar_t in_char);

    // Directory up to and including the last "/", and the rest. Without a "/" the directory is
    // cleared (null) and the file name is the whole path.
    static void SplitPath(const orvex_wstring& in_path, orvex_wstring& out_directory, orvex_wstring& out_fileName);

    // Name and extension (with its "."), split at the last "." when it stands at index 2 or
    // later; otherwise the extension is cleared. A name holding "/" throws std::runtime_error.
    static void SplitFilenameExt(const orvex_wstring& in_basename, orvex_wstring& out_name, orvex_wstring& out_extension);

    // True when removed, false when there was no such file; other failures raise "RemoveFileError".
    static bool RemoveFile(const orvex_wstring& in_path);

    // Replaces an existing destination; a failure raises "RenameFileError".
    static void RenameFile(const orvex_wstring& in_source, const orvex_wstring& in_destination);

    // Creates the last level (mode 0755): true when created, false when it existed; other failures
    // raise "CannotOpenFile" with the errno number.
    static bool CreateDirectory(const orvex_wstring& in_path);

    // Creates the directory part of a file path, when it has one.
    static void CreateFileDirectory(const orvex_wstring& in_filePath);

    // Creates every missing directory of a file path's directory part, each for its owner alone
    // (mode 0700); existing ones stay as they are. A failure raises "CannotOpenFile" with the
    // directory and the errno number.
    static void CreatePrivateFileDirectories(const orvex_wstring& in_filePath);

    // Throws std::runtime_error when getcwd fails other than for a short buffer.
    static orvex_wstring GetCurrentWorkingDirectory();

    // Appends the names of the directories in in_root (symbolic links followed) in directory
    // order; false when in_root is missing or not a directory.
    static bool GetSubdirectories(const orvex_wstring& in_root, std::vector<orvex_wstring>& io_names);
};

}}

#endif
