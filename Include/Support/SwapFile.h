// A private scratch file: created under a fresh name "<directory>/swp<pid>-<n>.tmp", exclusively
// and readable by its owner only, and unlinked at once, so that it vanishes when it is closed or
// the process ends. Every swap file charges the bytes it grows by to one process-wide account,
// which a limit can cap; a write, read or extension past the limit fails with "SwapLimitErr".
// One swap file is used by one thread at a time; the account has a lock of its own.
#ifndef ORVEX_SUPPORT_SWAPFILE_H
#define ORVEX_SUPPORT_SWAPFILE_H

#include <cstdint>

#include "Support/BinaryFile.h"

namespace Orvex { namespace Support {

class SwapFile : public BinaryFile
{
public:
    // Creates and opens the file in the folder (the name is appended after a "/").
    SwapFile(const orvex_wstring& in_directory, ILogger* in_logger);

    // The same in the current folder.
    explicit SwapFile(ILogger* in_logger);

    // Gives the file's share back and closes it.
    ~SwapFile() override;

    // The limit of the account in bytes, 0 for none. A limit below what the live swap files
    // hold raises the invalid-argument error and keeps the old one.
    static void SetSwapFileLimit(std::uint64_t in_limit);
    static std::uint64_t GetSwapFileLimit();

    // The bytes that all live swap files hold.
    static std::uint64_t GetUsedSwapDiskSize();

    // Charges in_size more bytes to this file and to the account, or raises "SwapLimitErr".
    void ReserveSpace(std::int64_t in_size);

    // Gives in_size bytes, or the whole share, back.
    void FreeSpace(std::int64_t in_size);
    void FreeSpace();

    // The bytes this file holds of the account.
    std::uint64_t GetFileSize() const { return m_fileSize; }

    using IFile::Read;
    using IFile::ReadFully;
    using IFile::Write;

    std::int64_t GetPosition() override;
    std::int64_t Read(ByteSpan in_readBuffer) override;
    // A swap file has no name to reopen by.
    bool ReOpen(FileOpenMode in_mode) override;
    std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) override;
    std::int64_t Write(ConstByteSpan in_writeBuffer) override;
    // Grows the file (never shrinks it) and leaves the position at 0.
    std::int64_t Extend(std::int64_t in_size) override;
    void Clear() override;
    void Close() override;
    void Delete() override;

private:
    // A failed reservation: raised in ERRORMODE_THROW, else logged; false then.
    bool TryReserve(std::int64_t in_size, const char* in_function);

    std::uint64_t m_fileSize;
    std::int64_t m_currentPosition;
};

}}

#endif
