#include "Support/FileHandler.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/FileSystemUtils.h"
#include "Support/ILogger.h"
#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/ProductException.h"
#include "Support/StringHelpers.h"
#include "Support/TextFile.h"
#include "orvextools/strutil.h"

namespace Orvex {
namespace Support {

namespace {

const std::uint32_t MAX_UINT32 = 4294967295u;

std::string ToSystem(const orvex_wstring& in_path)
{
    return in_path.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
}

orvex_wstring ErrorText(int in_errno)
{
    return orvex_wstring(Orvex::orvex_strerror(in_errno).c_str(), ORVEX_NTS, orvex_wstring::s_appCharEncoding);
}

// Inside a catch handler: the exception at trace level 1. Never throws.
void TraceCurrentException(const char* in_function) noexcept
{
    if (!ORVEX_TRACE_ON(1))
    {
        return;
    }
    try
    {
        Impl::TraceError("", in_function, __FILE__, __LINE__, ErrorException::GetCurrentExceptionAsErrorException());
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "ORVEX_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
    }
}

// Whether the name is a regular file itself (not through a link).
bool IsRegularFile(const orvex_wstring& in_path)
{
    struct stat status;
    return 0 == lstat(ToSystem(in_path).c_str(), &status) && S_ISREG(status.st_mode);
}

struct OpenModeInfo
{
    int m_flags;
    bool m_truncate;
    const char* m_streamMode;
};

// Open flags of OPENMODE_WRITE_NEW to OPENMODE_READAPPEND. Truncation waits until the file is
// known to be a regular file.
const OpenModeInfo s_openModes[] = {
    { O_WRONLY | O_CREAT, true, "wb" },
    { O_WRONLY | O_CREAT | O_APPEND, false, "ab" },
    { O_RDWR, false, "r+b" },
    { O_RDWR | O_CREAT, true, "w+b" },
    { O_RDWR | O_CREAT | O_APPEND, false, "a+b" },
};

// The index an entry name gives when it reads <prefix><digits...><suffix>: the decimal digits at
// the start of the middle part, read leniently; 0 for any other name or a value beyond 32 bits.
// Names are generated the same way, so the rule holds with or without an extension.
std::int64_t IndexOfEntry(const char* in_entryName, const std::string& in_prefix, const std::string& in_suffix)
{
    const std::size_t length = std::strlen(in_entryName);
    if (length <= in_prefix.size() + in_suffix.size())
    {
        return 0;
    }
    if (0 != std::memcmp(in_entryName, in_prefix.data(), in_prefix.size()) ||
        0 != std::memcmp(in_entryName + length - in_suffix.size(), in_suffix.data(), in_suffix.size()))
    {
        return 0;
    }
    const std::size_t middleLength = length - in_prefix.size() - in_suffix.size();
    try
    {
        return NumberConverter::ConvertStringToUInt32(
            in_entryName + in_prefix.size(), static_cast<std::uint32_t>(middleLength), false);
    }
    catch (const ErrorException&)
    {
        return 0;
    }
}

// A log path split into its directory (with the last separator; empty when there is none), the
// base name and the extension (with its '.'; possibly empty).
struct NameParts
{
    explicit NameParts(const orvex_wstring& in_path)
    {
        orvex_wstring fileName;
        FileSystemUtils::SplitPath(in_path, m_directory, fileName);
        FileSystemUtils::SplitFilenameExt(fileName, m_base, m_extension);
    }

    orvex_wstring m_directory;
    orvex_wstring m_base;
    orvex_wstring m_extension;
};

class DirectoryCloser
{
public:
    explicit DirectoryCloser(DIR* in_directory) : m_directory(in_directory) {}
    ~DirectoryCloser() { closedir(m_directory); }
    DirectoryCloser(const DirectoryCloser&) = delete;
    DirectoryCloser& operator=(const DirectoryCloser&) = delete;

private:
    DIR* m_directory;
};

bool IsBlank(char in_char)
{
    return ' ' == in_char || (in_char >= 9 && in_char <= 13);
}

} // namespace

FileHandler::FileHandler(const orvex_wstring& in_filePath, std::uint32_t in_maxFileSize, std::uint32_t in_maxFileCount) :
    m_openCalled(false),
    m_maxFileSize(in_maxFileSize),
    m_maxFileCount(in_maxFileCount),
    m_maxFileIndex(-1),
    m_rotateAtSize(in_maxFileSize),
    m_saidUnwritable(false),
    m_lineEnd(-1),
    m_filePath(in_filePath),
    m_stream(nullptr)
{
    if (0 == in_maxFileCount)
    {
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
            std::vector<orvex_wstring>{ orvex_wstring(__FILE__), orvex_wstring(std::to_string(__LINE__)) }));
    }
}

FileHandler::~FileHandler()
{
    CloseFile();
}

void FileHandler::SetFilepath(const orvex_wstring& in_filePath)
{
    CriticalSectionLock lock(m_lock);
    if (!(in_filePath == m_filePath))
    {
        // The numbered files of another path are scanned afresh.
        m_maxFileIndex = -1;
    }
    m_filePath = in_filePath;
    m_openCalled = false;
    m_rotateAtSize = m_maxFileSize;
}

bool FileHandler::NoteUnwritable(orvex_wstring& out_path)
{
    CriticalSectionLock lock(m_lock);
    if (m_saidUnwritable)
    {
        return false;
    }
    m_saidUnwritable = true;
    out_path = m_filePath;
    return true;
}

bool FileHandler::IsOpen()
{
    CriticalSectionLock lock(m_lock);
    return m_openCalled && !m_textFile.IsNull() && m_textFile->IsOpen();
}

bool FileHandler::CanWrite()
{
    CriticalSectionLock lock(m_lock);
    if (!m_openCalled)
    {
        try
        {
            OpenFile(OPENMODE_APPEND, false);
        }
        catch (...)
        {
            TraceCurrentException("CanWrite");
        }
    }
    return IsOpen();
}

bool FileHandler::WriteFormattedLine(const char* in_format, va_list& in_args, bool in_throwOnError)
{
    CriticalSectionLock lock(m_lock);
    if (!m_openCalled && !OpenFile(OPENMODE_APPEND, in_throwOnError))
    {
        return false;
    }
    if (m_textFile.IsNull())
    {
        return false;
    }
    // Kept for measuring the line should the write fail.
    va_list args;
    va_copy(args, in_args);
    try
    {
        m_textFile->WriteFormattedString(in_format, in_args);
        m_textFile->WriteLine();
        m_textFile->Flush();
    }
    catch (...)
    {
        const int length = std::vsnprintf(nullptr, 0, in_format, args);
        va_end(args);
        TakeBackPartialLine(length < 0 ? 0 : static_cast<std::int64_t>(length) + 1);
        throw;
    }
    va_end(args);
    const std::int64_t size = m_textFile->GetSize();
    m_lineEnd = size;
    if (0 != m_maxFileSize && static_cast<std::uint64_t>(size) >= m_rotateAtSize)
    {
        RotateLogFiles();
    }
    return true;
}

void FileHandler::TakeBackPartialLine(std::int64_t in_lineLength) noexcept
{
    if (!m_stream)
    {
        return;
    }
    __fpurge(m_stream);
    clearerr(m_stream);
    const int fd = fileno(m_stream);
    if (fd < 0 || m_lineEnd < 0)
    {
        return;
    }
    struct stat status;
    // More than the line past the last line end was written by someone else, and is kept.
    if (0 == fstat(fd, &status) && status.st_size > m_lineEnd && status.st_size - m_lineEnd <= in_lineLength &&
        0 == ftruncate(fd, m_lineEnd))
    {
        // A stream without O_APPEND would go on past the cut and leave a hole.
        fseeko(m_stream, 0, SEEK_END);
    }
}

bool FileHandler::OpenFile(FileOpenMode in_mode, bool in_throwOnError)
{
    CriticalSectionLock lock(m_lock);
    if (OPENMODE_READONLY == in_mode)
    {
        ORVEX_THROW_ASSERTION("%s", "OPENMODE_READONLY != in_mode");
    }
    if (in_mode < OPENMODE_WRITE_NEW || in_mode > OPENMODE_READAPPEND)
    {
        ORVEX_THROW_ASSERTION("Invalid open mode %d", static_cast<int>(in_mode));
    }
    CloseFile();
    try
    {
        FileSystemUtils::CreatePrivateFileDirectories(m_filePath);
    }
    catch (...)
    {
        if (in_throwOnError)
        {
            ORVEX_RETHROW;
        }
        TraceCurrentException("OpenFile");
        return false;
    }
    if (!OpenStream(in_mode))
    {
        const int error = errno;
        if (in_throwOnError)
        {
            ORVEX_THROW(ProductException(orvex_wstring("CannotOpenFile"), { m_filePath, ErrorText(error) }));
        }
        ORVEX_TRACE(1, "Cannot open the log file \"%s\": %s", m_filePath.GetAsUTF8().c_str(),
            Orvex::orvex_strerror(error).c_str());
        return false;
    }
    try
    {
        m_textFile.Attach(new TextFile(m_filePath, m_stream, nullptr));
        m_textFile->SetErrorMode(IFile::ERRORMODE_THROW);
        m_textFile->SuppressRoutineLogging();
    }
    catch (...)
    {
        CloseFile();
        if (in_throwOnError)
        {
            ORVEX_RETHROW;
        }
        TraceCurrentException("OpenFile");
        return false;
    }
    m_openCalled = true;
    m_saidUnwritable = false;
    struct stat status;
    m_lineEnd = (0 == fstat(fileno(m_stream), &status)) ? static_cast<std::int64_t>(status.st_size) : -1;
    if (!IsOpen())
    {
        ORVEX_THROW_ASSERTION("%s", "IsOpen()");
    }
    return true;
}

bool FileHandler::OpenStream(FileOpenMode in_mode)
{
    const OpenModeInfo& mode = s_openModes[in_mode - OPENMODE_WRITE_NEW];
    // Non-blocking only while opening, so that a FIFO planted under the name cannot stall us.
    const int fd = open(ToSystem(m_filePath).c_str(),
        mode.m_flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        return false;
    }
    int error = 0;
    struct stat status;
    if (0 != fstat(fd, &status))
    {
        error = errno;
    }
    else if (!S_ISREG(status.st_mode))
    {
        error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    else
    {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || 0 != fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) ||
            (mode.m_truncate && 0 != ftruncate(fd, 0)))
        {
            error = errno;
        }
        else
        {
            m_stream = fdopen(fd, mode.m_streamMode);
            if (!m_stream)
            {
                error = errno;
            }
        }
    }
    if (!m_stream)
    {
        close(fd);
        errno = error;
        return false;
    }
    return true;
}

void FileHandler::CloseFile()
{
    CriticalSectionLock lock(m_lock);
    m_textFile = nullptr;
    if (m_stream)
    {
        FILE* stream = m_stream;
        m_stream = nullptr;
        if (0 != std::fclose(stream))
        {
            const int error = errno;
            ORVEX_TRACE(1, "Closing the log file \"%s\" failed: %s", m_filePath.GetAsUTF8().c_str(),
                Orvex::orvex_strerror(error).c_str());
        }
    }
}

orvex_wstring FileHandler::GetFilePath(std::int64_t in_index) const
{
    if (0 == in_index)
    {
        return m_filePath;
    }
    const NameParts parts(m_filePath);
    orvex_wstring path = parts.m_directory;
    path += parts.m_base;
    path += orvex_wstring("." + std::to_string(in_index));
    path += parts.m_extension;
    return path;
}

std::int64_t FileHandler::GetFileIndex(const orvex_wstring& in_filePath, const char* in_entryName)
{
    const NameParts parts(in_filePath);
    return IndexOfEntry(in_entryName, ToSystem(parts.m_base) + ".", ToSystem(parts.m_extension));
}

std::int64_t FileHandler::FindOldestExistingFile() const
{
    if (m_filePath.IsEmpty())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_filePath.IsEmpty()");
    }
    const NameParts parts(m_filePath);
    const std::string prefix = ToSystem(parts.m_base) + ".";
    const std::string suffix = ToSystem(parts.m_extension);
    // A path without a directory part lives in the working directory.
    const std::string systemDirectory =
        parts.m_directory.IsEmpty() ? std::string(".") : ToSystem(parts.m_directory);

    DIR* handle = opendir(systemDirectory.c_str());
    if (!handle)
    {
        const int error = errno;
        ORVEX_THROW(ProductException(orvex_wstring("GetFileErr"), { m_filePath, ErrorText(error) }));
    }
    std::int64_t highest = 0;
    int error = 0;
    {
        DirectoryCloser closer(handle);
        for (;;)
        {
            errno = 0;
            const struct dirent* entry = readdir(handle);
            if (!entry)
            {
                error = errno;
                break;
            }
            const std::int64_t index = IndexOfEntry(entry->d_name, prefix, suffix);
            if (index > highest)
            {
                highest = index;
            }
        }
    }
    if (0 != error)
    {
        ORVEX_THROW(ProductException(orvex_wstring("GetFileErr"), { m_filePath, ErrorText(error) }));
    }
    return highest;
}

void FileHandler::RotateLogFiles()
{
    if (m_textFile.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_textFile.IsNull()");
    }
    CloseFile();

    // The current file is moved away only by the last step; until then every file keeps its name
    // or has moved up one place, so a failure loses nothing.
    bool currentFileMoved = false;
    std::string failure;
    if (1 == m_maxFileCount)
    {
        currentFileMoved = true;
    }
    else
    {
        try
        {
            if (m_maxFileIndex < 0)
            {
                const std::int64_t found = FindOldestExistingFile();
                const std::int64_t last = static_cast<std::int64_t>(m_maxFileCount) - 1;
                m_maxFileIndex = found < last ? found : last;
            }
            if (static_cast<std::int64_t>(m_maxFileCount) - 1 == m_maxFileIndex)
            {
                const orvex_wstring oldest = GetFilePath(m_maxFileIndex);
                if (IsRegularFile(oldest))
                {
                    FileSystemUtils::RemoveFile(oldest);
                }
            }
            else
            {
                ++m_maxFileIndex;
            }
            // A file missing from the chain (or not a regular file) is passed over.
            for (std::int64_t index = m_maxFileIndex; index >= 1; --index)
            {
                const orvex_wstring source = GetFilePath(index - 1);
                if (IsRegularFile(source))
                {
                    FileSystemUtils::RenameFile(source, GetFilePath(index));
                }
            }
            currentFileMoved = true;
        }
        catch (...)
        {
            TraceCurrentException("RotateLogFiles");
            try
            {
                failure = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
            }
            catch (...)
            {
                failure = "unknown error";
            }
        }
    }

    bool reopened = false;
    try
    {
        reopened = OpenFile(currentFileMoved ? OPENMODE_WRITE_NEW : OPENMODE_APPEND, false);
    }
    catch (...)
    {
        TraceCurrentException("RotateLogFiles");
    }
    if (reopened && failure.empty())
    {
        m_rotateAtSize = m_maxFileSize;
        return;
    }
    try
    {
        if (!reopened)
        {
            // The next write tries to open the file again.
            m_openCalled = false;
            if (failure.empty())
            {
                failure = "the new log file could not be opened";
            }
        }
        else
        {
            // Kept the current file: try again once it has grown by another size limit.
            m_rotateAtSize = m_maxFileSize;
            m_rotateAtSize += static_cast<std::uint64_t>(m_textFile->GetSize());
        }
        Platform::LogToStdErr(FormatString("Log file rotation of \"%s\" failed (%s); %s.",
            m_filePath.GetAsUTF8().c_str(), failure.c_str(),
            reopened ? "logging continues in the current file" : "the next line opens it again"));
    }
    catch (...)
    {
        TraceCurrentException("RotateLogFiles");
    }
}

std::uint32_t FileHandler::ConvertStringToMaxFileSize(const std::string& in_text, std::uint32_t in_default)
{
    std::size_t end = in_text.size();
    while (end > 0 && IsBlank(in_text[end - 1]))
    {
        --end;
    }
    if (0 == end)
    {
        return in_default;
    }
    if ('b' == in_text[end - 1] || 'B' == in_text[end - 1])
    {
        if (1 == end)
        {
            return in_default;
        }
        --end;
    }
    std::uint32_t multiplier = 1;
    switch (in_text[end - 1])
    {
    case 'k':
    case 'K':
        multiplier = 1024u;
        break;
    case 'm':
    case 'M':
        multiplier = 1048576u;
        break;
    case 'g':
    case 'G':
        multiplier = 1073741824u;
        break;
    default:
        break;
    }
    if (1 != multiplier)
    {
        if (1 == end)
        {
            return in_default;
        }
        --end;
    }
    while (end > 0 && IsBlank(in_text[end - 1]))
    {
        --end;
    }
    if (0 == end)
    {
        return in_default;
    }
    double value = 0;
    try
    {
        value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text.data(), static_cast<std::uint32_t>(end), true);
    }
    catch (const ErrorException&)
    {
        return in_default;
    }
    if (std::isnan(value) || value < 0)
    {
        return in_default;
    }
    if (std::isinf(value) || value > static_cast<double>(MAX_UINT32 / multiplier))
    {
        return MAX_UINT32;
    }
    return static_cast<std::uint32_t>(value * multiplier);
}

std::uint32_t FileHandler::ConvertStringToMaxFileCount(const std::string& in_text, std::uint32_t in_default)
{
    if (in_text.empty())
    {
        return in_default;
    }
    std::uint32_t count = 0;
    try
    {
        count = NumberConverter::ConvertStringToUInt32(in_text, true);
    }
    catch (...)
    {
        TraceCurrentException("ConvertStringToMaxFileCount");
        return in_default;
    }
    return 0 == count ? in_default : count;
}

} // namespace Support
} // namespace Orvex
