#include "Support/SwapFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ICUUtils.h"
#include "Support/InvalidArgumentException.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "Support/StringHelpers.h"
#include "orvextools/strutil.h"

#include "PlatformLog.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_swapNamespace = "Orvex::Support";
const char* const s_swapClass = "SwapFile";
const int SWAP_NAME_ATTEMPTS = 100;

// Guards the account and every change of a file's share.
CriticalSection s_criticalSection;
std::uint64_t s_usedSwapDiskSize = 0;
std::uint64_t s_maximumSwapDiskSize = 0;
std::atomic<std::uint32_t> g_tempFileIndex(0);

orvex_wstring SwapDecimal(long long in_value)
{
    return orvex_wstring(std::to_string(in_value));
}

// Creates "<directory>/swp<pid>-<n>.tmp" exclusively, owner-only and closed on exec, and removes
// its name at once; the name and the stream.
std::pair<orvex_wstring, FILE*> OpenSwapFile(const orvex_wstring& in_directory)
{
    const int pid = static_cast<int>(getpid());
    const EncodingType encoding = ICUUtils::GetDefaultAnsiEncoding();
    const std::string directory = in_directory.GetAsAnsiString(encoding);
    if (directory.empty())
    {
        ORVEX_THROW_ASSERTION("%s", "!directory.empty()");
    }
    for (int attempt = 0; attempt < SWAP_NAME_ATTEMPTS; ++attempt)
    {
        const std::uint32_t number = g_tempFileIndex.fetch_add(1);
        const std::string name = FormatString("%s/swp%d-%u.tmp", directory.c_str(), pid, number);
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = errno;
        ORVEX_TRACE(2, "\"%s\" -> %d, %d", name.c_str(), fd, error);
        if (fd < 0)
        {
            if (EEXIST == error)
            {
                continue;
            }
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("CannotGenerateTempFileName"),
                std::vector<orvex_wstring>{ in_directory, orvex_wstring(Orvex::orvex_strerror(error)) }));
        }
        const orvex_wstring wideName(name.c_str(), ORVEX_NTS, encoding);
        if (0 != unlink(name.c_str()))
        {
            const int unlinkError = errno;
            ORVEX_TRACE(1, "Failed to delete swap file \"%s\": %s", name.c_str(), Orvex::orvex_strerror(unlinkError).c_str());
            close(fd);
            ORVEX_THROW(ProductException(orvex_wstring("CannotOpenFile"),
                std::vector<orvex_wstring>{ wideName, orvex_wstring("Failed to delete swap file after creation.") }));
        }
        FILE* stream = fdopen(fd, "w+b");
        if (!stream)
        {
            const int streamError = errno;
            close(fd);
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("CannotGenerateTempFileName"),
                std::vector<orvex_wstring>{ in_directory, orvex_wstring(Orvex::orvex_strerror(streamError)) }));
        }
        return std::make_pair(wideName, stream);
    }
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("CannotGenerateTempFileNoError"),
        std::vector<orvex_wstring>{ in_directory }));
}

// The count of the base operation; when it throws, the bytes charged for it are given back.
template <class TCall>
std::int64_t GiveBackOnThrow(SwapFile& io_file, std::uint64_t in_charged, TCall in_call)
{
    try
    {
        return in_call();
    }
    catch (...)
    {
        io_file.FreeSpace(static_cast<std::int64_t>(in_charged));
        ORVEX_RETHROW;
    }
}

} // namespace

// The share of the account ----------------------------------------------------------------------

void SwapFile::SetSwapFileLimit(std::uint64_t in_limit)
{
    CriticalSectionLock lock(s_criticalSection);
    if ((0 != in_limit) && (in_limit < s_usedSwapDiskSize))
    {
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
            std::vector<orvex_wstring>{ orvex_wstring("PlatformAbstraction/SwapFile_Common"), SwapDecimal(__LINE__) }));
    }
    s_maximumSwapDiskSize = in_limit;
}

std::uint64_t SwapFile::GetSwapFileLimit()
{
    CriticalSectionLock lock(s_criticalSection);
    return s_maximumSwapDiskSize;
}

std::uint64_t SwapFile::GetUsedSwapDiskSize()
{
    CriticalSectionLock lock(s_criticalSection);
    return s_usedSwapDiskSize;
}

void SwapFile::ReserveSpace(std::int64_t in_size)
{
    CriticalSectionLock lock(s_criticalSection);
    try
    {
        std::uint64_t limit = UINT64_MAX;
        if (0 != s_maximumSwapDiskSize)
        {
            limit = s_maximumSwapDiskSize;
            if (s_usedSwapDiskSize > limit)
            {
                ORVEX_THROW_ASSERTION("%s", "s_usedSwapDiskSize <= limit");
            }
        }
        const std::uint64_t size = orvex_number_cast_release<std::uint64_t>(in_size, __func__, __FILE__, __LINE__);
        const std::uint64_t available = limit - s_usedSwapDiskSize;
        if (available < size)
        {
            PLATFORM_LOG(GetLogger(), LOG_ERROR, s_swapNamespace, s_swapClass, "ReserveSpace",
                "availableToReserve = (limit [= %llu] - s_usedSwapDiskSize [= %llu]) = %llu < in_size = %llu",
                static_cast<unsigned long long>(limit), static_cast<unsigned long long>(s_usedSwapDiskSize),
                static_cast<unsigned long long>(available), static_cast<unsigned long long>(size));
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("SwapLimitErr")));
        }
        s_usedSwapDiskSize += size;
        m_fileSize += size;
        PLATFORM_LOG(GetLogger(), LOG_DEBUG, s_swapNamespace, s_swapClass, "ReserveSpace", "in_size=%lld m_fileSize=%llu s_usedSwapDiskSize=%llu",
            static_cast<long long>(in_size), static_cast<unsigned long long>(m_fileSize),
            static_cast<unsigned long long>(s_usedSwapDiskSize));
    }
    catch (...)
    {
        PLATFORM_LOG(GetLogger(), LOG_ERROR, s_swapNamespace, s_swapClass, "ReserveSpace",
            "Failed to reserve %lld on \"%s\" (m_fileSize=%lld, s_usedSwapDiskSize=%lld, s_maximumSwapDiskSize=%lld)",
            static_cast<long long>(in_size), GetName().GetAsUTF8().c_str(), static_cast<long long>(m_fileSize),
            static_cast<long long>(s_usedSwapDiskSize), static_cast<long long>(s_maximumSwapDiskSize));
        ORVEX_RETHROW;
    }
}

void SwapFile::FreeSpace(std::int64_t in_size)
{
    CriticalSectionLock lock(s_criticalSection);
    PLATFORM_LOG(GetLogger(), LOG_DEBUG, s_swapNamespace, s_swapClass, "FreeSpace", "in_size=%lld m_fileSize=%llu s_usedSwapDiskSize=%llu",
        static_cast<long long>(in_size), static_cast<unsigned long long>(m_fileSize),
        static_cast<unsigned long long>(s_usedSwapDiskSize));
    if (in_size < 0)
    {
        ORVEX_THROW_ASSERTION("in_size(%lld) < 0", static_cast<long long>(in_size));
    }
    const std::uint64_t size = static_cast<std::uint64_t>(in_size);
    if (size > m_fileSize)
    {
        ORVEX_THROW_ASSERTION("in_size(%lld) > m_fileSize(%llu)", static_cast<long long>(in_size),
            static_cast<unsigned long long>(m_fileSize));
    }
    if (s_usedSwapDiskSize < m_fileSize)
    {
        ORVEX_THROW_ASSERTION("s_usedSwapDiskSize(%llu) < m_fileSize(%llu)",
            static_cast<unsigned long long>(s_usedSwapDiskSize), static_cast<unsigned long long>(m_fileSize));
    }
    s_usedSwapDiskSize -= size;
    m_fileSize -= size;
}

void SwapFile::FreeSpace()
{
    CriticalSectionLock lock(s_criticalSection);
    FreeSpace(static_cast<std::int64_t>(m_fileSize));
}

bool SwapFile::TryReserve(std::int64_t in_size, const char* in_function)
{
    try
    {
        ReserveSpace(in_size);
        return true;
    }
    catch (...)
    {
        if (ERRORMODE_THROW == GetErrorMode())
        {
            ORVEX_RETHROW;
        }
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(GetLogger(), s_swapNamespace, s_swapClass, in_function);
        return false;
    }
}

// The file --------------------------------------------------------------------------------------

SwapFile::SwapFile(const orvex_wstring& in_directory, ILogger* in_logger) :
    BinaryFile(OpenSwapFile(in_directory), in_logger),
    m_fileSize(0),
    m_currentPosition(0)
{
}

SwapFile::SwapFile(ILogger* in_logger) : SwapFile(orvex_wstring("."), in_logger) {}

SwapFile::~SwapFile()
{
    FreeSpace();
}

std::int64_t SwapFile::GetPosition()
{
    const std::int64_t position = BinaryFile::GetPosition();
    if (position >= 0)
    {
        m_currentPosition = position;
    }
    return position;
}

std::int64_t SwapFile::Seek(std::int64_t in_position, SeekDirection in_direction)
{
    const std::int64_t position = BinaryFile::Seek(in_position, in_direction);
    if (position >= 0)
    {
        m_currentPosition = position;
    }
    return position;
}

#define SWAPFILE_CHECK_POSITION()                                                                          \
    do                                                                                                     \
    {                                                                                                      \
        if (m_currentPosition < 0)                                                                         \
        {                                                                                                  \
            ORVEX_THROW_ASSERTION("Invalid current position %lld!", static_cast<long long>(m_currentPosition)); \
        }                                                                                                  \
        if (static_cast<std::uint64_t>(m_currentPosition) > m_fileSize)                                    \
        {                                                                                                  \
            ORVEX_THROW_ASSERTION("m_currentPosition = %lld > %llu = m_fileSize",                          \
                static_cast<long long>(m_currentPosition), static_cast<unsigned long long>(m_fileSize));   \
        }                                                                                                  \
    } while (0)

std::int64_t SwapFile::Write(ConstByteSpan in_writeBuffer)
{
    const std::uint64_t length = in_writeBuffer.size();
    if (!DoRWParamChecks(in_writeBuffer.data(), static_cast<std::int64_t>(length), false, s_swapNamespace, s_swapClass))
    {
        return -1;
    }
    SWAPFILE_CHECK_POSITION();
    const std::uint64_t room = m_fileSize - static_cast<std::uint64_t>(m_currentPosition);
    const std::uint64_t grown = (length > room) ? length - room : 0;
    if ((0 != grown) && !TryReserve(static_cast<std::int64_t>(grown), "Write"))
    {
        return -1;
    }
    const std::int64_t written = GiveBackOnThrow(*this, grown, [&] { return BinaryFile::Write(in_writeBuffer); });
    if (written < 0)
    {
        FreeSpace(static_cast<std::int64_t>(grown));
        return written;
    }
    if (static_cast<std::uint64_t>(written) > length)
    {
        ORVEX_THROW_ASSERTION("%s", "static_cast<orvex_uint64>(writtenSize) <= in_writeBuffer.size()");
    }
    if (written > INT64_MAX - m_currentPosition)
    {
        ORVEX_THROW_ASSERTION("Overflow: m_currentPosition=%lld writtenSize=%lld Sum is >%lld = ORVEX_INT64_MAX",
            static_cast<long long>(m_currentPosition), static_cast<long long>(written), static_cast<long long>(INT64_MAX));
    }
    m_currentPosition += written;
    const std::uint64_t count = static_cast<std::uint64_t>(written);
    if (count != length)
    {
        // Only what was written stays charged.
        FreeSpace(static_cast<std::int64_t>((count >= room) ? length - count : grown));
    }
    return written;
}

std::int64_t SwapFile::Read(ByteSpan in_readBuffer)
{
    const std::uint64_t length = in_readBuffer.size();
    if (!DoRWParamChecks(in_readBuffer.data(), static_cast<std::int64_t>(length), true, s_swapNamespace, s_swapClass))
    {
        return -1;
    }
    SWAPFILE_CHECK_POSITION();
    const std::uint64_t position = static_cast<std::uint64_t>(m_currentPosition);
    std::uint64_t excess = 0;
    if (position + length > m_fileSize)
    {
        PLATFORM_LOG(GetLogger(), LOG_WARNING, s_swapNamespace, s_swapClass, "Read",
            "Attempting to read %zu bytes from \"%s\", even though there should only be %llu bytes to read "
            "(CurrentPos=%lld FileSize=%llu).",
            in_readBuffer.size(), GetName().GetAsUTF8().c_str(), static_cast<unsigned long long>(m_fileSize - position),
            static_cast<long long>(m_currentPosition), static_cast<unsigned long long>(m_fileSize));
        // A read near a full account fails as a write there would.
        excess = position + length - m_fileSize;
        if (!TryReserve(static_cast<std::int64_t>(excess), "Read"))
        {
            return -1;
        }
    }
    const std::int64_t count = GiveBackOnThrow(*this, excess, [&] { return BinaryFile::Read(in_readBuffer); });
    if (count <= 0)
    {
        FreeSpace(static_cast<std::int64_t>(excess));
        return count;
    }
    if (count > INT64_MAX - m_currentPosition)
    {
        ORVEX_THROW_ASSERTION("Overflow: m_currentPosition=%lld readSize=%lld Sum is >%lld = ORVEX_INT64_MAX",
            static_cast<long long>(m_currentPosition), static_cast<long long>(count), static_cast<long long>(INT64_MAX));
    }
    m_currentPosition += count;
    FreeSpace(static_cast<std::int64_t>(excess));
    return count;
}

#undef SWAPFILE_CHECK_POSITION

std::int64_t SwapFile::Extend(std::int64_t in_size)
{
    const std::string name = GetName().GetAsUTF8();
    if (in_size < 0)
    {
        if (ERRORMODE_THROW == GetErrorMode())
        {
            ORVEX_THROW(ProductException(orvex_wstring("BinaryFileNegSize"),
                std::vector<orvex_wstring>{ orvex_wstring(s_swapNamespace), orvex_wstring(s_swapClass), orvex_wstring("Extend"),
                    GetName(), SwapDecimal(in_size) }));
        }
        PLATFORM_LOG(GetLogger(), LOG_ERROR, s_swapNamespace, s_swapClass, "Extend", "File=\"%s\" in_size == %lld < 0", name.c_str(),
            static_cast<long long>(in_size));
        return -1;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(in_size);
    if (size == m_fileSize)
    {
        PLATFORM_LOG(GetLogger(), LOG_DEBUG, s_swapNamespace, s_swapClass, "Extend", "File=\"%s\" m_fileSize == in_size == %lld",
            name.c_str(), static_cast<long long>(in_size));
        return in_size;
    }
    if (size < m_fileSize)
    {
        if (ERRORMODE_THROW == GetErrorMode())
        {
            ORVEX_THROW(ProductException(orvex_wstring("BinaryFileExtendTooSmall"),
                std::vector<orvex_wstring>{ orvex_wstring("Orvex::Support::SwapFile"), SwapDecimal(in_size), GetName(),
                    orvex_wstring(std::to_string(static_cast<unsigned long long>(m_fileSize))) }));
        }
        PLATFORM_LOG(GetLogger(), LOG_ERROR, s_swapNamespace, s_swapClass, "Extend", "File=\"%s\" in_size == %lld < %lld == m_fileSize",
            name.c_str(), static_cast<long long>(in_size), static_cast<long long>(m_fileSize));
        return -1;
    }
    const std::int64_t grown = static_cast<std::int64_t>(size - m_fileSize);
    if (!TryReserve(grown, "Extend"))
    {
        return -1;
    }
    const std::int64_t result =
        GiveBackOnThrow(*this, static_cast<std::uint64_t>(grown), [&] { return BinaryFile::Extend(in_size); });
    if (result != in_size)
    {
        FreeSpace(grown);
        return -1;
    }
    GetPosition();
    return in_size;
}

void SwapFile::Clear()
{
    BinaryFile::Clear();
    FreeSpace();
}

void SwapFile::Close()
{
    m_currentPosition = -1;
    BinaryFile::Close();
    FreeSpace();
}

void SwapFile::Delete()
{
    Close();
}

bool SwapFile::ReOpen(FileOpenMode)
{
    if (ERRORMODE_THROW == GetErrorMode())
    {
        ORVEX_THROW(ProductException(orvex_wstring("CannotReopenSwapFile"), std::vector<orvex_wstring>{ GetName() }));
    }
    PLATFORM_LOG(GetLogger(), LOG_ERROR, s_swapNamespace, s_swapClass, "ReOpen", "Can't reopen \"%s\" since this is a swap file.",
        GetName().GetAsUTF8().c_str());
    return false;
}

}}
