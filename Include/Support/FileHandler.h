// One log file on disk, shared by the file loggers that write to it: opened lazily for appending,
// one flushed line per write, rotated by size into numbered older files.
//
// For the path /logs/drv.log the files are /logs/drv.log (the current one), /logs/drv.1.log,
// /logs/drv.2.log, ... up to the file count minus one; a higher number is older. A path without
// an extension numbers its files /logs/drv.1, /logs/drv.2, ...
//
// Log files are created with mode 0600, in folders created for their owner alone when missing,
// never opened through a symbolic link, and only regular files are written, moved or deleted. A rotation that fails part-way keeps logging in the
// current file (emptied when it was moved away) after one warning.
#ifndef ORVEX_SUPPORT_FILEHANDLER_H
#define ORVEX_SUPPORT_FILEHANDLER_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/FileOpenMode.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/orvex_wstring.h"
#include "orvextools/defs.h"

namespace Orvex {
namespace Support {

class TextFile;

class FileHandler : public ThreadSafeSharedObject
{
public:
    // Defaults of the settings "LogFileSize" and "LogFileCount".
    static constexpr std::uint32_t DEFAULT_MAX_FILE_SIZE = 20971520;
    static constexpr std::uint32_t DEFAULT_MAX_FILE_COUNT = 50;

    // A size of 0 never rotates; the count includes the current file and must be at least 1
    // (0 raises InvalidArgumentException). Nothing is opened yet.
    FileHandler(const orvex_wstring& in_filePath, std::uint32_t in_maxFileSize, std::uint32_t in_maxFileCount);

    ~FileHandler() override;

    // Moves the handler to another path; the old file stays open until the next open.
    void SetFilepath(const orvex_wstring& in_filePath);

    bool IsOpen();

    // True, with the path, the first time after the handler was made or last opened a file: the
    // caller then says once that nothing is logged.
    bool NoteUnwritable(orvex_wstring& out_path);

    // Opens the file for appending if that has not happened yet (failures are traced, never
    // thrown); whether a file is open.
    bool CanWrite();

    // Writes the formatted text and a line end, flushes, and rotates once the file has reached
    // the size limit. False when no file could be opened (with in_throwOnError false) or none is
    // open. Write failures throw, and leave no part of the line in the file.
    bool WriteFormattedLine(const char* in_format, va_list& in_args, bool in_throwOnError);

    // Opens the path in the mode (OPENMODE_WRITE_NEW to OPENMODE_READAPPEND; others are
    // assertion failures),
    // creating its folders when missing. Without in_throwOnError a failure returns false.
    bool OpenFile(FileOpenMode in_mode, bool in_throwOnError);

    void CloseFile();

    // "LogFileSize": a decimal number with an optional unit k, m or g (powers of 1024) and an
    // optional b, in either case, blanks allowed before each ("20 mb", "1.5m", "7 kb"). Empty or
    // malformed text, a negative value or NaN gives the default; values beyond 32 bits give
    // 4294967295.
    static std::uint32_t ConvertStringToMaxFileSize(const std::string& in_text, std::uint32_t in_default);

    // "LogFileCount": an unsigned 32-bit decimal number; empty, 0, malformed or out-of-range text
    // gives the default.
    static std::uint32_t ConvertStringToMaxFileCount(const std::string& in_text, std::uint32_t in_default);

    // The index that a directory entry name gives for the handler of in_filePath: n for
    // <base>.<n><extension> with the decimal digits at the start of n read leniently ("drv.2x.log"
    // is 2); 0 for any other name (comparisons are case-sensitive) or a value beyond 32 bits.
    static std::int64_t GetFileIndex(const orvex_wstring& in_filePath, const char* in_entryName);

    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;

private:
    // The path of the file with the index (0: the current file).
    orvex_wstring GetFilePath(std::int64_t in_index) const;

    // The highest index among the directory's entries that name a file of this handler; 0 when
    // none does. A directory that cannot be read raises "GetFileErr".
    std::int64_t FindOldestExistingFile() const;

    // Called with the lock held after a write that reached the size limit.
    void RotateLogFiles();

    // Opens the descriptor and the stream; errno and false on failure.
    bool OpenStream(FileOpenMode in_mode);

    // After a failed write of a line of the length (line end included): drops what the stream
    // still holds and cuts the file back to the end of the last whole line, so that the next line
    // does not continue a broken one. Never throws.
    void TakeBackPartialLine(std::int64_t in_lineLength) noexcept;

    bool m_openCalled;
    std::uint32_t m_maxFileSize;
    std::uint32_t m_maxFileCount;
    // The highest numbered file index in use; -1 until the directory has been scanned.
    std::int64_t m_maxFileIndex;
    // The size at which the next rotation is tried; grows past m_maxFileSize after a failed one.
    std::uint64_t m_rotateAtSize;
    bool m_saidUnwritable;
    // The file's size after its last whole line; -1 when not known.
    std::int64_t m_lineEnd;
    CriticalSection m_lock;
    orvex_wstring m_filePath;
    AutoPtr<TextFile> m_textFile;
    // The stream under m_textFile, owned here.
    FILE* m_stream;
};

} // namespace Support
} // namespace Orvex

#endif
