/*
 * Wraps a stdio stream together with its file name, logger and error mode, and offers opening,
 * positioning, reading, writing, resizing and locking on it. A stream is either opened by name or
 * handed in by the caller, and m_file is null while none is held. Many operations report a failure
 * according to the error mode, by raising an exception or by logging and returning -1 or false,
 * while others, such as Flush, GetSize and the lock calls, raise in either mode. Resizing works on
 * the descriptor beneath the stream, so buffered output has to be flushed before it.
 */
#include "Support/BinaryFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Support/DirectoryUtil.h"
#include "Support/FileSystemUtils.h"
#include "Support/FileUtils.h"
#include "Support/ICUUtils.h"
#include "Support/InvalidArgumentException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "orvextools/filelock.h"
#include "orvextools/strutil.h"

#include "PlatformLog.h"

namespace Orvex { namespace Support {

namespace {

typedef std::vector<orvex_wstring> Params;

// NAMESPACE and CLASS label what the members log and raise; the LOCAL_ pair labels lines from the
// helpers below and from DoDelete.
const char* const NAMESPACE = "Orvex::Support";
const char* const CLASS = "BinaryFile";
const char* const LOCAL_NAMESPACE = "<ANONYMOUS NAMESPACE BinaryFile>";
const char* const LOCAL_CLASS = "<NAMESPACE SCOPE>";

// The decimal text of the smallest 64-bit value, built when the library loads.
const std::string INT64_MIN_TEXT = std::to_string(INT64_MIN);

// Narrow text of the application's encoding.
orvex_wstring Narrow(const char* in_text)
{
    return orvex_wstring(in_text, ORVEX_NTS, orvex_wstring::s_appCharEncoding);
}

orvex_wstring Narrow(const std::string& in_text)
{
    return Narrow(in_text.c_str());
}

orvex_wstring Decimal(long long in_value)
{
    return orvex_wstring(std::to_string(in_value));
}

std::string ErrorText(int in_errno)
{
    return Orvex::orvex_strerror(in_errno);
}

// The name as the system sees it.
std::string SystemName(const orvex_wstring& in_name)
{
    return in_name.GetAsAnsiString(ICUUtils::GetDefaultAnsiEncoding());
}

// Being noreturn, it lets helpers such as StreamFD end their failure branch here without returning
// a value.
[[noreturn]] void Raise(const char* in_key, const Params& in_parameters)
{
    ORVEX_THROW(ProductException(orvex_wstring(in_key), in_parameters));
}

// "Current working directory: %s" for a relative name; never throws.
void LogCWD(ILogger* in_logger, const orvex_wstring& in_name)
{
    // The directory matters only for a relative name, and the level check saves looking it up for
    // a line that would not be written.
    if (!DirectoryUtil::IsPathRelative(in_name) || !PlatformLog::WillWrite(in_logger, LOG_ERROR))
    {
        return;
    }
    try
    {
        const std::string directory = FileSystemUtils::GetCurrentWorkingDirectory().GetAsUTF8();
        PLATFORM_LOG(in_logger, LOG_ERROR, LOCAL_NAMESPACE, LOCAL_CLASS, "LogCWD", "Current working directory: %s",
            directory.c_str());
    }
    catch (...)
    {
        // OpenByName calls this from a catch block just before it rethrows. An exception escaping
        // from here would replace the one the caller is meant to see.
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(in_logger, LOCAL_NAMESPACE, LOCAL_CLASS, "LogCWD");
    }
}

// Asks about the open descriptor rather than the name, so the answer holds for the file actually
// opened even if the name has since come to mean another one. The check is needed because opening
// a directory for reading can succeed.
bool IsDirectory(int in_fd, const orvex_wstring& in_name, ILogger* in_logger)
{
    struct stat64 status;
    if (0 != fstat64(in_fd, &status))
    {
        // errno is copied before anything else runs, since logging and string building may
        // overwrite it. The other failure branches do the same.
        const int error = errno;
        PLATFORM_LOG(in_logger, LOG_ERROR, LOCAL_NAMESPACE, LOCAL_CLASS, "IsDirectory",
            "fstat failed on fd %d (file \"%s\"): %s", in_fd, in_name.GetAsUTF8().c_str(), ErrorText(error).c_str());
        Raise("CannotOpenFile", { in_name, Narrow("fstat() failed: " + ErrorText(error)) });
    }
    return S_ISDIR(status.st_mode);
}

int StreamFD(FILE* in_stream, const orvex_wstring& in_name, ILogger* in_logger)
{
    const int fd = fileno(in_stream);
    if (fd < 0)
    {
        const int error = errno;
        PLATFORM_LOG(in_logger, LOG_ERROR, LOCAL_NAMESPACE, LOCAL_CLASS, "GetFD", "fileno() failed on \"%s\": %s",
            in_name.GetAsUTF8().c_str(), ErrorText(error).c_str());
        Raise("IOErrorWContext", { in_name, Narrow("fileno"), Narrow(ErrorText(error)) });
    }
    return fd;
}

// Reads the flags first so that other descriptor flags survive the update. If either fcntl call
// fails, the descriptor is left as it was and nothing is reported.
void SetCloseOnExec(int in_fd)
{
    const int flags = fcntl(in_fd, F_GETFD);
    if ((flags >= 0) && (0 == (flags & FD_CLOEXEC)))
    {
        fcntl(in_fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

const char* WhenceName(int in_whence)
{
    switch (in_whence)
    {
    case SEEK_SET: return "SEEK_SET";
    case SEEK_CUR: return "SEEK_CUR";
    default: return "SEEK_END";
    }
}

}

// In ERRORMODE_THROW raises the key with the parameters (given in parentheses); otherwise writes
// the error line and falls through to the caller's failure return.
#define BINARYFILE_REPORT(mode, function, key, parameters, ...)                                            \
    do                                                                                                     \
    {                                                                                                      \
        if (ERRORMODE_THROW == (mode))                                                                     \
        {                                                                                                  \
            Raise((key), parameters);                                                                      \
        }                                                                                                  \
        PLATFORM_LOG(m_logger, LOG_ERROR, NAMESPACE, CLASS, (function), __VA_ARGS__);                      \
    } while (0)

// Uses m_logger, so it works only inside non-static members.
#define BINARYFILE_LOG(level, function, ...) PLATFORM_LOG(m_logger, (level), NAMESPACE, CLASS, (function), __VA_ARGS__)

// Construction ------------------------------------------------------------------------------------

BinaryFile::BinaryFile(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger,
    bool in_throwOnFailure, bool in_ownerOnly) :
    m_openedForWrite(IsOpenedForWrite(in_mode) ? 1 : 0),
    m_fileName(in_filename),
    m_ownsFile(true),
    m_file(nullptr),
    m_logger(in_logger),
    m_errorMode(ERRORMODE_NOTHROW),
    m_shouldDeleteOnClose(OPENMODE_SWAP == in_mode),
    m_suppressRoutineLogging(false)
{
    // With in_throwOnFailure false a failed open still yields a constructed object, whose m_file
    // is null.
    OpenByName(in_mode, in_throwOnFailure, in_ownerOnly);
}

// Borrows a stream that stays the caller's: with m_ownsFile false, Close only drops the pointer.
// The value 2 in m_openedForWrite means that it is not known whether the stream can be written;
// Flush and Write change it to 0 when the stream fails with EBADF.
BinaryFile::BinaryFile(const orvex_wstring& in_filename, FILE* in_handle, ILogger* in_logger) :
    m_openedForWrite(2),
    m_fileName(in_filename),
    m_ownsFile(false),
    m_file(nullptr),
    m_logger(in_logger),
    m_errorMode(ERRORMODE_NOTHROW),
    m_shouldDeleteOnClose(false),
    m_suppressRoutineLogging(false)
{
    BINARYFILE_LOG(LOG_DEBUG, "BinaryFile", "Opening file \"%s\" (from handle)", m_fileName.GetAsUTF8().c_str());
    if (!in_handle)
    {
        Raise("CannotOpenFile", { m_fileName, Narrow("in_handle was NULL.") });
    }
    if (IsDirectory(StreamFD(in_handle, m_fileName, m_logger), m_fileName, m_logger))
    {
        Raise("CannotOpenFileIsDir", { m_fileName });
    }
    // Set only after the checks have passed, so m_file never refers to a rejected stream.
    m_file = in_handle;
}

// Takes over the stream, which Close will then fclose. With m_shouldDeleteOnClose set, ReOpen
// refuses the file and Delete closes it without unlinking the name.
BinaryFile::BinaryFile(const std::pair<orvex_wstring, FILE*>& in_fileNameAndHandle, ILogger* in_logger) :
    m_openedForWrite(2),
    m_fileName(in_fileNameAndHandle.first),
    m_ownsFile(true),
    m_file(in_fileNameAndHandle.second),
    m_logger(in_logger),
    m_errorMode(ERRORMODE_NOTHROW),
    m_shouldDeleteOnClose(true),
    m_suppressRoutineLogging(false)
{
    if (!m_file)
    {
        Raise("CannotOpenFile", { m_fileName, Narrow("in_fileNameAndHandle.second was NULL.") });
    }
}

// Uses a temporary BinaryFile for the whole opening sequence and then takes the stream out of it.
// The caller owns the result and has to fclose it; it is null if opening failed and
// in_throwOnFailure is false.
FILE* BinaryFile::Open(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger,
    bool in_throwOnFailure, bool in_ownerOnly)
{
    BinaryFile file(in_filename, in_mode, in_logger, in_throwOnFailure, in_ownerOnly);
    FILE* stream = file.m_file;
    // Without this the temporary's destructor would close the stream that is about to be returned.
    file.m_file = nullptr;
    return stream;
}

// in_throwOnFailure covers a failed open and the checks in FinishOpen. An empty name raises in
// either case, and so does an exception from creating the directory. The inner try block closes
// the stream on failure; the outer one adds the working directory to the log before passing the
// exception on.
void BinaryFile::OpenByName(FileOpenMode in_mode, bool in_throwOnFailure, bool in_ownerOnly)
{
    BINARYFILE_LOG(LOG_DEBUG, "BinaryFile", "opening file \"%s\" with openmode=%s", m_fileName.GetAsUTF8().c_str(),
        FileUtils::GetModeName(in_mode));
    if (m_fileName.IsEmpty())
    {
        ORVEX_THROW(ProductException(orvex_wstring("InvalidFileName")));
    }
    try
    {
        // A read-only open cannot create the file, so it does not create the directory either.
        if (OPENMODE_READONLY != in_mode)
        {
            FileSystemUtils::CreateFileDirectory(m_fileName);
        }
        char modeString[4];
        FileUtils::GetModeString(in_mode, modeString);
        // Setting O_CLOEXEC in the open call itself leaves no moment in which another thread could
        // fork and exec a program that inherits the descriptor.
        int flags = GetOpenFlags(in_mode) | O_CLOEXEC;
        // The process umask still removes bits from this value: 0666 under a umask of 022 creates
        // a file with 0644.
        mode_t permissions = in_ownerOnly ? 0600 : 0666;
        if (OPENMODE_SWAP == in_mode)
        {
            // Swap data stays with the process: never written through a planted link, never
            // readable by others.
            flags |= O_NOFOLLOW;
            permissions = 0600;
        }
        const std::string systemName = SystemName(m_fileName);
        int error = 0;
        const int fd = open64(systemName.c_str(), flags, permissions);
        if (fd < 0)
        {
            error = errno;
        }
        else
        {
            m_file = fdopen(fd, modeString);
            if (!m_file)
            {
                // A failed fdopen leaves the descriptor open, so it must be closed here. The error
                // is saved first because close may change errno.
                error = errno;
                close(fd);
            }
        }
        if (!m_file)
        {
            if (in_throwOnFailure)
            {
                Raise("CannotOpenFile", { m_fileName, Narrow(ErrorText(error)) });
            }
            LogFailedOpen(ErrorText(error).c_str());
            return;
        }
        try
        {
            FinishOpen(in_mode);
        }
        catch (...)
        {
            // An exception leaving the constructor means that the destructor will not run, so the
            // stream has to be closed here. Where the failure is only logged, the null pointer
            // keeps a later Close from closing the stream a second time.
            std::fclose(m_file);
            m_file = nullptr;
            if (in_throwOnFailure)
            {
                ORVEX_RETHROW;
            }
            const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
            LogFailedOpen(message.c_str());
        }
    }
    catch (...)
    {
        // Serves the failures that leave as exceptions; for those that are only logged,
        // LogFailedOpen writes this line.
        LogCWD(m_logger, m_fileName);
        ORVEX_RETHROW;
    }
}

// Runs the steps that need an open stream. It reports trouble by raising, and OpenByName then
// closes the stream.
void BinaryFile::FinishOpen(FileOpenMode in_mode)
{
    const int fd = GetFD();
    if (IsDirectory(fd, m_fileName, m_logger))
    {
        Raise("CannotOpenFileIsDir", { m_fileName });
    }
    // The descriptor was opened with O_CLOEXEC, so this normally finds the flag set and changes
    // nothing.
    SetCloseOnExec(fd);
    if (OPENMODE_SWAP == in_mode)
    {
        // Removing the name while the file is open leaves the data reachable through this stream
        // alone. The system frees the space once the last descriptor is closed, even if the
        // process ends abnormally.
        DoDelete();
    }
}

void BinaryFile::LogFailedOpen(const char* in_reason)
{
    BINARYFILE_LOG(LOG_ERROR, "BinaryFile", "Failed to open file \"%s\": %s", m_fileName.GetAsUTF8().c_str(), in_reason);
    LogCWD(m_logger, m_fileName);
}

BinaryFile::~BinaryFile()
{
    Close();
}

// Closing and removal -----------------------------------------------------------------------------

void BinaryFile::Close()
{
    // Close may run more than once, for instance through Delete and then the destructor; later
    // calls end here.
    if (!m_file)
    {
        return;
    }
    if (m_ownsFile)
    {
        // Goes to the global logger, so neither Close nor the destructor uses m_logger.
        PLATFORM_LOG(ILogger::GetGlobalLogger(), LOG_DEBUG, NAMESPACE, CLASS, "Close", "Closing file \"%s\"",
            m_fileName.GetAsUTF8().c_str());
        std::fclose(m_file);
    }
    // A borrowed stream is left open for its owner and merely forgotten here.
    m_file = nullptr;
}

// A failed unlink is logged but not passed on, so FinishOpen and Delete carry on regardless.
void BinaryFile::DoDelete()
{
    if (0 != unlink(SystemName(m_fileName).c_str()))
    {
        const int error = errno;
        PLATFORM_LOG(m_logger, LOG_ERROR, LOCAL_NAMESPACE, LOCAL_CLASS, "DoDelete", "unlink(\"%s\") failed: %s",
            m_fileName.GetAsUTF8().c_str(), ErrorText(error).c_str());
    }
}

// Skips the unlink when m_shouldDeleteOnClose is set. A swap file already lost its name in
// FinishOpen, and a second unlink could remove an unrelated file created under that name since.
void BinaryFile::Delete()
{
    if (!m_shouldDeleteOnClose)
    {
        DoDelete();
    }
    Close();
}

// Flushing and reopening --------------------------------------------------------------------------

void BinaryFile::Flush()
{
    // A closed file raises here even in ERRORMODE_NOTHROW, as the method has no return value to
    // signal failure with.
    if (!m_file)
    {
        Raise("BinaryFileNotOpen", { Narrow(NAMESPACE), Narrow(CLASS), Narrow("Flush"), m_fileName });
    }
    if (0 == m_openedForWrite)
    {
        ORVEX_TRACE(2, "%s", "No need to flush read-only file...");
        return;
    }
    if (0 == std::fflush(m_file))
    {
        return;
    }
    const int error = errno;
    // The error flag of a stream stays set until cleared and would otherwise make a later ferror
    // check report this old failure.
    clearerr(m_file);
    // Only a stream of unknown access gets this leniency. After EBADF it counts as read-only, so
    // the next Flush returns early; a file known to be open for writing raises instead.
    if ((EBADF == error) && (2 == m_openedForWrite))
    {
        BINARYFILE_LOG(LOG_WARNING, "Flush",
            "fflush failed with EBADF on \"%s\", but assume error was simply due to stream being read-only.",
            m_fileName.GetAsUTF8().c_str());
        m_openedForWrite = 0;
        return;
    }
    BINARYFILE_LOG(LOG_ERROR, "Flush", "fflush failed on \"%s\": %s", m_fileName.GetAsUTF8().c_str(),
        ErrorText(error).c_str());
    Raise("IOErrorWContext", { m_fileName, Narrow("fflush"), Narrow(ErrorText(error)) });
}

bool BinaryFile::ReOpen(FileOpenMode in_mode)
{
    if (!m_file)
    {
        BINARYFILE_REPORT(GetErrorMode(), "ReOpen", "BinaryFileNotOpen",
            (Params{ Narrow(NAMESPACE), Narrow(CLASS), Narrow("ReOpen"), m_fileName }), "File \"%s\" is not open!",
            m_fileName.GetAsUTF8().c_str());
        return false;
    }
    // freopen goes by name, and a swap file's name has already been unlinked, so it would find no
    // file or a different one.
    if (m_shouldDeleteOnClose)
    {
        BINARYFILE_REPORT(GetErrorMode(), "ReOpen", "BinaryFileReOpenSwapFile", (Params{ m_fileName }),
            "m_shouldDeleteOnClose on \"%s\"", m_fileName.GetAsUTF8().c_str());
        return false;
    }
    char modeString[4];
    FileUtils::GetModeString(in_mode, modeString);
    FILE* newHandle = freopen(SystemName(m_fileName).c_str(), modeString, m_file);
    if (newHandle)
    {
        // On success freopen returns the very stream it was given, so m_file remains valid and
        // needs no update.
        ORVEX_ASSERT_THROW(newHandle == m_file);
        // The file has been opened anew by freopen, so the flag has to be applied again.
        SetCloseOnExec(GetFD());
        // This also replaces the unknown state 2 of a stream that was handed in.
        m_openedForWrite = IsOpenedForWrite(in_mode) ? 1 : 0;
        return true;
    }
    const int error = errno;
    clearerr(m_file);
    BINARYFILE_REPORT(GetErrorMode(), "ReOpen", "FreopenFailed",
        (Params{ m_fileName, Narrow(modeString), Narrow(ErrorText(error)) }), "freopen(\"%s\", \"%s\") failed: %s",
        m_fileName.GetAsUTF8().c_str(), modeString, ErrorText(error).c_str());
    return false;
}

// Positions ---------------------------------------------------------------------------------------

std::int64_t BinaryFile::Seek(std::int64_t in_position, SeekDirection in_direction)
{
    if (!m_file)
    {
        BINARYFILE_REPORT(GetErrorMode(), "Seek", "BinaryFileNotOpen",
            (Params{ Narrow(NAMESPACE), Narrow(CLASS), Narrow("Seek"), m_fileName }), "File \"%s\" is not open!",
            m_fileName.GetAsUTF8().c_str());
        return -1;
    }
    // The direction is translated into an offset and a base for fseeko64. Moving back by 10
    // becomes offset -10 from SEEK_CUR, so position 100 turns into 90.
    std::int64_t offset = in_position;
    int whence = SEEK_SET;
    switch (in_direction)
    {
    case DIRECTION_FORWARD:
        whence = SEEK_CUR;
        break;
    case DIRECTION_BACKWARD:
        // The smallest value is -9223372036854775808, while the largest is 9223372036854775807, so
        // its negation would overflow. It is rejected before the minus sign below is applied.
        if (INT64_MIN == in_position)
        {
            BINARYFILE_REPORT(GetErrorMode(), "Seek", "BinaryFileSeekCannotNegateINT64MIN",
                (Params{ Narrow("Orvex::Support::BinaryFile"), Narrow(INT64_MIN_TEXT) }),
                "BinaryFile::Seek( %lld, DIRECTION_BACKWARD) (called on file \"%s\") is not supported, as the "
                "negation of %lld is not a valid orvex_int64",
                static_cast<long long>(in_position), m_fileName.GetAsUTF8().c_str(),
                static_cast<long long>(in_position));
            return -1;
        }
        offset = -in_position;
        whence = SEEK_CUR;
        break;
    case DIRECTION_FROM_START:
        whence = SEEK_SET;
        break;
    case DIRECTION_FROM_END:
        whence = SEEK_END;
        break;
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_direction));
    }
    if (-1 == DoFSeekO(offset, whence, "Seek", GetErrorMode()))
    {
        return -1;
    }
    // The result is the new absolute position, not the distance moved: going forward by 5 from 20
    // returns 25.
    return GetPosition();
}

// Returns 0 or -1, never a position. The caller must already have checked m_file, and it passes
// its own name and error mode so that the report refers to the public operation.
std::int64_t BinaryFile::DoFSeekO(std::int64_t in_offset, int in_whence, const char* in_callingMethod,
    ErrorMode in_errorMode)
{
    if (0 == fseeko64(m_file, in_offset, in_whence))
    {
        return 0;
    }
    const int error = errno;
    clearerr(m_file);
    BINARYFILE_REPORT(in_errorMode, in_callingMethod, "BinaryFileSeekError",
        (Params{ Narrow(in_callingMethod), m_fileName, Decimal(in_offset), Narrow(WhenceName(in_whence)),
            Narrow(ErrorText(error)) }),
        "fseeko(%lld, %s) on \"%s\" failed: %s", static_cast<long long>(in_offset), WhenceName(in_whence),
        m_fileName.GetAsUTF8().c_str(), ErrorText(error).c_str());
    return -1;
}

std::int64_t BinaryFile::GetPosition()
{
    if (!m_file)
    {
        BINARYFILE_REPORT(GetErrorMode(), "GetPosition", "BinaryFileNotOpen",
            (Params{ Narrow(NAMESPACE), Narrow(CLASS), Narrow("GetPosition"), m_fileName }),
            "File \"%s\" is not open!", m_fileName.GetAsUTF8().c_str());
        return -1;
    }
    const std::int64_t position = ftello64(m_file);
    if (position >= 0)
    {
        return position;
    }
    const int error = errno;
    clearerr(m_file);
    BINARYFILE_REPORT(GetErrorMode(), "GetPosition", "BinaryFileGetPosError",
        (Params{ m_fileName, Narrow(ErrorText(error)) }), "ftello() failed on \"%s\": %s",
        m_fileName.GetAsUTF8().c_str(), ErrorText(error).c_str());
    return -1;
}

bool BinaryFile::PositionAtEndOfFile()
{
    // Seek returns the position reached, so an empty file gives 0 and still counts as success;
    // only -1 is a failure.
    return -1 != Seek(0, DIRECTION_FROM_END);
}

// Reading and writing -----------------------------------------------------------------------------

bool BinaryFile::DoRWParamChecks(const void* in_buffer, std::int64_t in_size, bool in_isForRead,
    const char* in_nameSpace, const char* in_className)
{
    return DoRWParamChecks(*this, m_logger, m_suppressRoutineLogging, in_buffer, in_size, in_isForRead, in_nameSpace,
        in_className);
}

// Needs nothing but the IFile interface, so it can check requests for other file classes too, with
// the messages carrying the names passed in. True means that the request may go ahead, but size 0
// also passes, and the caller has to handle it.
bool BinaryFile::DoRWParamChecks(IFile& in_file, ILogger* in_logger, bool in_suppressRoutineLogging,
    const void* in_buffer, std::int64_t in_size, bool in_isForRead, const char* in_nameSpace, const char* in_className)
{
    const char* const operation = in_isForRead ? "Read" : "Write";
    const orvex_wstring& name = in_file.GetName();
    const ErrorMode mode = in_file.GetErrorMode();
    if (!in_suppressRoutineLogging)
    {
        ORVEX_TRACE(3, "Caller is %s::%s", in_nameSpace, in_className);
        // The character completes the parameter name in the message: 'o' gives "io_buffer" for a
        // read, 'n' gives "in_buffer" for a write.
        PLATFORM_LOG(in_logger, LOG_TRACE, in_nameSpace, in_className, operation, "i%c_buffer=%p in_size=%lld on \"%s\"",
            in_isForRead ? 'o' : 'n', in_buffer, static_cast<long long>(in_size), name.GetAsUTF8().c_str());
    }

    // Reports a failure by the file's mode; false afterwards.
#define RWCHECK_REPORT(key, parameters, ...)                                                                \
    do                                                                                                      \
    {                                                                                                       \
        if (ERRORMODE_THROW == mode)                                                                        \
        {                                                                                                   \
            Raise((key), parameters);                                                                       \
        }                                                                                                   \
        PLATFORM_LOG(in_logger, LOG_ERROR, in_nameSpace, in_className, operation, __VA_ARGS__);             \
        return false;                                                                                       \
    } while (0)

    // Tested before the size, so a null buffer is refused even for a request of 0 bytes.
    if (!in_buffer)
    {
        RWCHECK_REPORT("BinaryFileRWNullBuffer",
            (Params{ Narrow(in_nameSpace), Narrow(in_className), Narrow(operation), name }), "!in_buffer on \"%s\"",
            name.GetAsUTF8().c_str());
    }
    if (in_size > 0)
    {
        // This can trigger only where size_t is narrower than 64 bits. With a 32-bit size_t the
        // limit is 4294967295, so a request of 5000000000 bytes is refused instead of being cut
        // down silently.
        if (static_cast<std::uint64_t>(in_size) > SIZE_MAX)
        {
            RWCHECK_REPORT("BinaryFileRWSizeTooLarge",
                (Params{ Narrow(in_nameSpace), Narrow(in_className), Narrow(operation), name, Decimal(in_size),
                    orvex_wstring(std::to_string(static_cast<unsigned long long>(SIZE_MAX))) }),
                "in_size(%lld) > ORVEX_SIZE_MAX on \"%s\"", static_cast<long long>(in_size), name.GetAsUTF8().c_str());
        }
        // Checked for positive sizes only; a request of 0 bytes on a closed file gets through.
        if (!in_file.IsOpen())
        {
            RWCHECK_REPORT("BinaryFileNotOpen",
                (Params{ Narrow(in_nameSpace), Narrow(in_className), Narrow(operation), name }),
                "File \"%s\" is not open!", name.GetAsUTF8().c_str());
        }
        return true;
    }
    if (in_size < 0)
    {
        RWCHECK_REPORT("BinaryFileNegSize",
            (Params{ Narrow(in_nameSpace), Narrow(in_className), Narrow(operation), name, Decimal(in_size) }),
            "in_size(%lld) <= 0 on \"%s\"", static_cast<long long>(in_size), name.GetAsUTF8().c_str());
    }
#undef RWCHECK_REPORT
    // Only size 0 arrives here. It is logged but never raised, and Read and Write then return 0
    // without touching the stream.
    PLATFORM_LOG(in_logger, LOG_ERROR, in_nameSpace, in_className, operation, "in_size(%lld) <= 0 on \"%s\"",
        static_cast<long long>(in_size), name.GetAsUTF8().c_str());
    return true;
}

// Returns the number of bytes read, which is smaller than the buffer near the end of the file.
// With 30 bytes left and a buffer of 100, the first call returns 30 and the next returns 0.
std::int64_t BinaryFile::Read(ByteSpan in_readBuffer)
{
    const std::int64_t size = static_cast<std::int64_t>(in_readBuffer.size());
    if (!DoRWParamChecks(in_readBuffer.data(), size, true, NAMESPACE, CLASS))
    {
        return -1;
    }
    if (0 == size)
    {
        return 0;
    }
    // With an element size of 1 the result counts bytes, so a partial read is measured exactly.
    const std::size_t count = std::fread(in_readBuffer.data(), 1, in_readBuffer.size(), m_file);
    if (count < in_readBuffer.size())
    {
        // A short count has two possible causes, an error or the end of the file, and only the
        // stream flags tell them apart. They must be examined before clearerr resets both.
        if (ferror(m_file))
        {
            const int error = errno;
            clearerr(m_file);
            // A failed read returns -1, so that it is never taken for the end of the file.
            BINARYFILE_REPORT(GetErrorMode(), "Read", "BinaryFileRWError",
                (Params{ Narrow("Read"), Decimal(size), m_fileName, Narrow(ErrorText(error)) }),
                "fread(%zu) returned %zu on \"%s\": %s", in_readBuffer.size(), count, m_fileName.GetAsUTF8().c_str(),
                ErrorText(error).c_str());
            return -1;
        }
        ORVEX_ASSERT_THROW(feof(m_file));
        // A later read sees data appended meanwhile.
        clearerr(m_file);
        if (!m_suppressRoutineLogging)
        {
            ORVEX_TRACE(4, "EOF on \"%s\"", m_fileName.GetAsUTF8().c_str());
        }
    }
    if (!m_suppressRoutineLogging)
    {
        ORVEX_TRACE(3, "ret=%zu on \"%s\"", count, m_fileName.GetAsUTF8().c_str());
    }
    return static_cast<std::int64_t>(count);
}

// Returns the number of bytes stdio accepted. They may still sit in the stream's buffer, so an
// error of the device can surface as late as Flush.
std::int64_t BinaryFile::Write(ConstByteSpan in_writeBuffer)
{
    const std::int64_t size = static_cast<std::int64_t>(in_writeBuffer.size());
    if (!DoRWParamChecks(in_writeBuffer.data(), size, false, NAMESPACE, CLASS))
    {
        return -1;
    }
    if (0 == size)
    {
        return 0;
    }
    const std::size_t count = std::fwrite(in_writeBuffer.data(), 1, in_writeBuffer.size(), m_file);
    if (count < in_writeBuffer.size())
    {
        ORVEX_ASSERT_THROW(ferror(m_file));
        const int error = errno;
        clearerr(m_file);
        // As in Flush, the stream is marked read-only from now on, but here the failure is still
        // reported below because data was lost.
        if ((EBADF == error) && (2 == m_openedForWrite))
        {
            BINARYFILE_LOG(LOG_WARNING, "Write", "%s", "Assume error was simply due to stream being read-only.");
            m_openedForWrite = 0;
        }
        BINARYFILE_REPORT(GetErrorMode(), "Write", "BinaryFileRWError",
            (Params{ Narrow("Write"), Decimal(size), m_fileName, Narrow(ErrorText(error)) }),
            "fwrite(%zu) returned %zu on \"%s\": %s", in_writeBuffer.size(), count, m_fileName.GetAsUTF8().c_str(),
            ErrorText(error).c_str());
    }
    if (!m_suppressRoutineLogging)
    {
        ORVEX_TRACE(3, "ret=%zu on \"%s\"", count, m_fileName.GetAsUTF8().c_str());
    }
    // In ERRORMODE_NOTHROW a failed write also ends here with its short count, for example 40 out
    // of 100, so callers must compare the result with the size. -1 is returned only when the
    // parameter checks fail.
    return static_cast<std::int64_t>(count);
}

// Size and truncation -----------------------------------------------------------------------------

void BinaryFile::SetErrorMode(ErrorMode in_errorMode)
{
    // Rejects values cast from outside the enumeration. The reporting macros test only for
    // ERRORMODE_THROW, so any other value would silently act as the non-throwing mode.
    if (static_cast<int>(in_errorMode) > ERRORMODE_THROW || static_cast<int>(in_errorMode) < ERRORMODE_NOTHROW)
    {
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
            std::vector<orvex_wstring>{ orvex_wstring(Impl::SourceFileName(__FILE__)), orvex_wstring(std::to_string(__LINE__)) }));
    }
    m_errorMode = in_errorMode;
}

// Raises whatever the error mode is, which makes GetFD, and the methods that rely on it, raise on
// a closed file.
void BinaryFile::CheckOpenForThrowingOperation(const char* in_operation) const
{
    if (!m_file)
    {
        Raise("BinaryFileNotOpen", { Narrow(NAMESPACE), Narrow(CLASS), Narrow(in_operation), m_fileName });
    }
}

int BinaryFile::GetFD() const
{
    CheckOpenForThrowingOperation("GetFD");
    return StreamFD(m_file, m_fileName, m_logger);
}

// The size comes from the system, so bytes still held in the stream's buffer are not included
// until they are flushed.
std::int64_t BinaryFile::GetSize()
{
    CheckOpenForThrowingOperation("GetSize");
    struct stat64 status;
    if (0 != fstat64(GetFD(), &status))
    {
        const int error = errno;
        Raise("BinaryFileGetSizeError", { m_fileName, Narrow(ErrorText(error)) });
    }
    return static_cast<std::int64_t>(status.st_size);
}

// Changes the length through the descriptor, unknown to stdio, so callers flush first. The stream
// position is not moved. ftruncate64 can grow a file as well as shrink it, and the added bytes
// read as zero. in_errorMode governs only a failing ftruncate64; GetFD raises by itself.
bool BinaryFile::DoTruncate(std::int64_t in_size, const char* in_callingMethod, ErrorMode in_errorMode)
{
    if (0 == ftruncate64(GetFD(), in_size))
    {
        return true;
    }
    const int error = errno;
    BINARYFILE_REPORT(in_errorMode, "DoTruncate", "BinaryFileFTruncateError",
        (Params{ m_fileName, Decimal(in_size), Narrow(in_callingMethod), Narrow(ErrorText(error)) }),
        "ftruncate(%lld) (called by %s) failed on \"%s\": %s", static_cast<long long>(in_size), in_callingMethod,
        m_fileName.GetAsUTF8().c_str(), ErrorText(error).c_str());
    return false;
}

void BinaryFile::TruncateAtCurrent()
{
    ORVEX_ASSERT_THROW(IsOpen());
    // Output still buffered would otherwise be written after the cut and could lengthen the file
    // again.
    Flush();
    ExceptionEnabler enabler(*this);
    // The non-throwing mode makes DoTruncate log the details and return false, so that the caller
    // gets the CannotClearFile error instead.
    if (!DoTruncate(GetPosition(), "TruncateAtCurrent", ERRORMODE_NOTHROW))
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("CannotClearFile"), -1, -1));
    }
}

void BinaryFile::Clear()
{
    ExceptionEnabler enabler(*this);
    // TruncateAtCurrent cuts at the current position, so the seek to 0 must come first for the
    // file to end up empty.
    Seek(0, DIRECTION_FROM_START);
    TruncateAtCurrent();
}

// Grows the file to in_size bytes and returns that size, or -1 on a reported failure. It never
// shrinks a file: asking for 50 on a file of 80 bytes is an error. On success the position is at
// the start of the file, wherever it was before.
std::int64_t BinaryFile::Extend(std::int64_t in_size)
{
    if (in_size < 0)
    {
        BINARYFILE_REPORT(GetErrorMode(), "Extend", "BinaryFileNegSize",
            (Params{ Narrow(NAMESPACE), Narrow(CLASS), Narrow("Extend"), m_fileName, Decimal(in_size) }),
            "in_size = %lld < 0 on \"%s\"", static_cast<long long>(in_size), m_fileName.GetAsUTF8().c_str());
        return -1;
    }
    if (!m_file)
    {
        BINARYFILE_REPORT(GetErrorMode(), "Extend", "BinaryFileNotOpen",
            (Params{ Narrow(NAMESPACE), Narrow(CLASS), Narrow("Extend"), m_fileName }), "File \"%s\" is not open!",
            m_fileName.GetAsUTF8().c_str());
        return -1;
    }
    // Buffered output has to reach the file first so that it counts towards the size measured
    // below. A failing Flush raises even in ERRORMODE_NOTHROW.
    Flush();
    if (-1 == DoFSeekO(0, SEEK_END, "Extend", m_errorMode))
    {
        return -1;
    }
    // Right after the seek to the end, the position equals the current file size.
    const std::int64_t currentSize = GetPosition();
    if (-1 == currentSize)
    {
        return -1;
    }
    if (in_size < currentSize)
    {
        BINARYFILE_REPORT(m_errorMode, "Extend", "BinaryFileExtendTooSmall",
            (Params{ Narrow("Orvex::Support::BinaryFile"), Decimal(in_size), m_fileName, Decimal(currentSize) }),
            "in_size(%lld) < size(%lld) for file \"%s\"", static_cast<long long>(in_size),
            static_cast<long long>(currentSize), m_fileName.GetAsUTF8().c_str());
        return -1;
    }
    // Done before the resize, so the position is the same whether or not the file has to grow.
    if (-1 == DoFSeekO(0, SEEK_SET, "Extend", m_errorMode))
    {
        return -1;
    }
    if (in_size == currentSize)
    {
        return in_size;
    }
    return DoTruncate(in_size, "Extend", m_errorMode) ? in_size : -1;
}

// Locks -------------------------------------------------------------------------------------------

void BinaryFile::Lock(bool in_exclusive)
{
    Lock(GetFD(), in_exclusive, m_fileName);
}

void BinaryFile::Unlock(bool in_inDestructor)
{
    Unlock(GetFD(), in_inDestructor, m_fileName);
}

// Turns whatever the locking call throws into an IOErrorWContext exception that names the file. No
// error mode is consulted, so a failed lock cannot go unnoticed as a mere return value.
void BinaryFile::Lock(int in_fd, bool in_exclusive, const orvex_wstring& in_filename)
{
    try
    {
        Orvex::LockEntireFile(in_fd, in_exclusive, false);
    }
    catch (...)
    {
        // The message has to be fetched inside the handler, while the exception is still the
        // current one.
        const orvex_wstring message = ErrorException::GetCurrentExceptionMessage();
        Raise("IOErrorWContext", { in_filename, Narrow("Orvex::LockEntireFile"), message });
    }
}

void BinaryFile::Unlock(int in_fd, bool in_inDestructor, const orvex_wstring& in_filename)
{
    try
    {
        Orvex::UnlockEntireFile(in_fd, false);
    }
    catch (...)
    {
        const orvex_wstring message = ErrorException::GetCurrentExceptionMessage();
        // An exception leaving a destructor would normally terminate the program without this
        // context, so a caller that passes true gets an abort that states the file and the reason.
        if (in_inDestructor)
        {
            ORVEX_ABORT("Orvex::Support::BinaryFile::UnlockEntireFile() on \"%s\" failed in the context of a "
                        "destructor: %s",
                in_filename.GetAsUTF8().c_str(), message.GetAsUTF8().c_str());
        }
        Raise("IOErrorWContext", { in_filename, Narrow("Orvex::UnlockEntireFile"), message });
    }
}

// There is no default label, so a compiler can warn when a new mode is not handled. A value
// outside the enumeration drops out of the switch and hits the assertion.
bool BinaryFile::IsOpenedForWrite(FileOpenMode in_mode)
{
    switch (in_mode)
    {
    case OPENMODE_READONLY: return false;
    case OPENMODE_WRITE_NEW:
    case OPENMODE_APPEND:
    case OPENMODE_READWRITE:
    case OPENMODE_READWRITE_NEW:
    case OPENMODE_READAPPEND:
    case OPENMODE_SWAP: return true;
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_mode));
}

}}
