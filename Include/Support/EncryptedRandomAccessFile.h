// A file of plain bytes at any position whose inner file holds only encrypted records of 4096-byte
// blocks (EncryptedBlockIOSingleCache) under a key that exists only in this object: what it
// writes can be read back only through it. The logical size lives only here.
#ifndef ORVEX_SUPPORT_ENCRYPTEDRANDOMACCESSFILE_H
#define ORVEX_SUPPORT_ENCRYPTEDRANDOMACCESSFILE_H

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/IBlockEncryption.h"
#include "Support/IEncryptedBlockInputOutput.h"
#include "Support/IFile.h"

namespace Orvex { namespace Support {

class ILogger;

class EncryptedRandomAccessFile : public IFile
{
public:
    // Takes over the inner file; without one, makes a swap file in the current folder.
    EncryptedRandomAccessFile(AutoPtr<IFile> in_file, ILogger* in_logger);

    // A changed cached block is not written.
    ~EncryptedRandomAccessFile() override;

    using IFile::Read;
    using IFile::ReadFully;
    using IFile::Write;

    bool IsOpen() override;
    void Flush() override;
    ErrorMode GetErrorMode() const override;
    const orvex_wstring& GetName() const override;
    std::int64_t GetPosition() override { return m_logicalPosition; }
    std::int64_t Read(ByteSpan in_readBuffer) override;
    bool ReOpen(FileOpenMode in_mode) override;
    // From the end (DIRECTION_FROM_END) the offset counts back: the result is the size minus it.
    std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) override;
    void SetErrorMode(ErrorMode in_errorMode) override;
    std::int64_t Write(ConstByteSpan in_writeBuffer) override;
    // Grows the file with zero bytes and leaves the position at the new end.
    std::int64_t Extend(std::int64_t in_size) override;
    void Clear() override;
    void Close() override;

    // The plaintext bytes of the file.
    std::int64_t GetLogicalSize() const { return m_logicalFileSize; }

    EncryptedRandomAccessFile(const EncryptedRandomAccessFile&) = delete;
    EncryptedRandomAccessFile& operator=(const EncryptedRandomAccessFile&) = delete;

private:
    // Runs a block operation: a failure passes on in ERRORMODE_THROW, else it is logged and
    // false is returned.
    template <class TBody>
    bool RunBlockOperation(const char* in_function, TBody in_body);

    // Gives the blocks between the end of the file and block in_blockNumber zero records, so
    // that every block below the end can be read.
    void FillSkippedBlocks(std::int64_t in_blockNumber);

    AutoPtr<IFile> m_file;
    AutoPtr<IBlockEncryption> m_encryption;
    AutoPtr<IEncryptedBlockInputOutput> m_blockIO;
    std::int64_t m_logicalFileSize;
    std::int64_t m_logicalPosition;
    std::int64_t m_blockSize;
    AutoArrayPtr<unsigned char> m_scratchBlock;
    ILogger* m_logger;
};

}}

#endif
