/*
 * Presents a file of encrypted blocks as a plain byte stream with its own size and position, both
 * counted in decrypted bytes. Read and Write cut a request into pieces that each stay within one
 * block and pass them to the block layer, which encrypts them and talks to the inner file. Blocks
 * up to the logical size have a record or sit in the cache, and gaps are filled with zero blocks
 * before anything is written beyond them. One scratch block serves Read, Write and the gap
 * filling, so its contents do not last across calls. Failures in block work are thrown or logged
 * according to the inner file's error mode.
 */
#include "Support/EncryptedRandomAccessFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Support/BinaryFile.h"
#include "Support/BlockEncryptionFactory.h"
#include "Support/EncryptedBlockIOSingleCache.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "Support/SupportException.h"
#include "Support/SwapFile.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_encryptedNamespace = "Orvex::Support";
const char* const s_encryptedClass = "EncryptedRandomAccessFile";

orvex_wstring DecimalText(std::int64_t in_value)
{
    return orvex_wstring(std::to_string(static_cast<long long>(in_value)));
}

// Without a file from the caller, the data goes to a new SwapFile.
AutoPtr<IFile> InnerFile(AutoPtr<IFile> in_file, ILogger* in_logger)
{
    if (in_file.IsNull())
    {
        return AutoPtr<IFile>(new SwapFile(in_logger));
    }
    return in_file;
}

} // namespace

EncryptedRandomAccessFile::EncryptedRandomAccessFile(AutoPtr<IFile> in_file, ILogger* in_logger) :
    m_file(InnerFile(std::move(in_file), in_logger)),
    m_encryption(BlockEncryptionFactory::CreateDefaultBlockEncryption(in_logger)),
    m_logicalFileSize(0),
    m_logicalPosition(0),
    m_blockSize(0),
    m_logger(in_logger)
{
    if (m_encryption.IsNull())
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
            std::vector<orvex_wstring>{ orvex_wstring("EncryptedRandomAccessFile::EncryptedRandomAccessFile"),
                orvex_wstring("No instance of default block encryption returned by factory") }));
    }
    // The block layer is given references to the file and the encryption, so both must exist
    // first, and it must not be used after either is gone.
    m_blockIO = AutoPtr<IEncryptedBlockInputOutput>(new EncryptedBlockIOSingleCache(*m_file, *m_encryption));
    m_blockSize = m_blockIO->GetBlockSize();
    m_scratchBlock.Attach(new unsigned char[m_blockSize], static_cast<std::uint32_t>(m_blockSize));
}

EncryptedRandomAccessFile::~EncryptedRandomAccessFile() {}

// Runs a piece of block work and turns an exception into false unless the error mode is to throw.
// Nothing is rolled back: blocks that Write finished before the failure remain counted in the
// position and size, although the call returns -1.
template <class TBody>
bool EncryptedRandomAccessFile::RunBlockOperation(const char* in_function, TBody in_body)
{
    try
    {
        in_body();
        return true;
    }
    catch (...)
    {
        if (ERRORMODE_THROW == GetErrorMode())
        {
            ORVEX_RETHROW;
        }
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(m_logger, s_encryptedNamespace, s_encryptedClass, in_function);
        return false;
    }
}

bool EncryptedRandomAccessFile::IsOpen()
{
    return m_file->IsOpen();
}

void EncryptedRandomAccessFile::Flush()
{
    m_blockIO->Flush();
}

IFile::ErrorMode EncryptedRandomAccessFile::GetErrorMode() const
{
    return m_file->GetErrorMode();
}

void EncryptedRandomAccessFile::SetErrorMode(ErrorMode in_errorMode)
{
    m_file->SetErrorMode(in_errorMode);
}

const orvex_wstring& EncryptedRandomAccessFile::GetName() const
{
    return m_file->GetName();
}

// The block arithmetic below divides the position and size and relies on neither being negative.
#define ENCRYPTEDFILE_CHECK_STATE()                                                         \
    do                                                                                      \
    {                                                                                       \
        if (m_logicalPosition < 0)                                                          \
        {                                                                                   \
            ORVEX_THROW_ASSERTION("%s", "0 <= m_logicalPosition");                          \
        }                                                                                   \
        if (m_logicalFileSize < 0)                                                          \
        {                                                                                   \
            ORVEX_THROW_ASSERTION("%s", "0 <= m_logicalFileSize");                          \
        }                                                                                   \
    } while (0)

// Writes zero blocks between the present end of the data and in_blockNumber, since a block without
// a record could not be decrypted later. It overwrites the scratch block, so callers must fill
// that afterwards.
void EncryptedRandomAccessFile::FillSkippedBlocks(std::int64_t in_blockNumber)
{
    // Rounds up, as a partly used last block already exists. With a size of 10 and blocks of 4
    // bytes this gives 3, so a write to block 5 first creates blocks 3 and 4.
    const std::int64_t firstWithoutRecord = (m_logicalFileSize + m_blockSize - 1) / m_blockSize;
    if (firstWithoutRecord < in_blockNumber)
    {
        std::memset(m_scratchBlock.Get(), 0, static_cast<std::size_t>(m_blockSize));
    }
    for (std::int64_t block = firstWithoutRecord; block < in_blockNumber; ++block)
    {
        m_blockIO->WriteBlock(block, m_scratchBlock.Get(), false);
    }
}

std::int64_t EncryptedRandomAccessFile::Write(ConstByteSpan in_writeBuffer)
{
    ENCRYPTEDFILE_CHECK_STATE();
    const std::int64_t length = static_cast<std::int64_t>(in_writeBuffer.size());
    if (!BinaryFile::DoRWParamChecks(*this, m_logger, false, in_writeBuffer.data(), length, false, s_encryptedNamespace,
            s_encryptedClass))
    {
        return -1;
    }
    if (0 == length)
    {
        return 0;
    }
    const std::int64_t initialFilePosition = m_logicalPosition;
    const bool written = RunBlockOperation("Write", [&] {
        const unsigned char* data = in_writeBuffer.data();
        std::int64_t remaining = length;
        const std::int64_t firstBlockIndex = m_logicalPosition / m_blockSize;
        // Uses the last byte written, not the one after it; otherwise a write that ends on a block
        // boundary would touch one block too many. The length is at least 1 here.
        const std::int64_t lastBlockIndex = (m_logicalPosition + length - 1) / m_blockSize;
        if (firstBlockIndex > lastBlockIndex)
        {
            ORVEX_THROW_ASSERTION("%s", "firstBlockIndex <= lastBlockIndex");
        }
        for (std::int64_t block = firstBlockIndex; block <= lastBlockIndex; ++block)
        {
            const std::int64_t blockFileOffset = block * m_blockSize;
            const std::int64_t inBlockOffset = m_logicalPosition - blockFileOffset;
            if ((blockFileOffset > m_logicalPosition) || (inBlockOffset >= m_blockSize))
            {
                ORVEX_THROW_ASSERTION("%s", "(0 <= inBlockOffset) && (inBlockOffset < m_blockSize)");
            }
            // With blocks of 8 bytes, writing 10 bytes at position 10 puts 6 into block 1 from
            // offset 2 and the other 4 into block 2.
            const std::int64_t count = std::min(remaining, m_blockSize - inBlockOffset);
            // A block that starts below the logical size already exists. It can be replaced
            // without being read when it is fully covered, but a partial change must keep its
            // other bytes and goes through UpdateBlock.
            if (blockFileOffset < m_logicalFileSize)
            {
                if (count == m_blockSize)
                {
                    m_blockIO->WriteBlock(block, data, false);
                }
                else
                {
                    m_blockIO->UpdateBlock(block, data, inBlockOffset, count);
                }
            }
            else
            {
                FillSkippedBlocks(block);
                if (count == m_blockSize)
                {
                    m_blockIO->WriteBlock(block, data, false);
                }
                else
                {
                    // The rest of a new block reads as zeros.
                    std::memset(m_scratchBlock.Get(), 0, static_cast<std::size_t>(m_blockSize));
                    std::memcpy(m_scratchBlock.Get() + inBlockOffset, data, static_cast<std::size_t>(count));
                    // The new block stays in the cache, so that small appends gather there and it
                    // need not be encrypted again for each of them.
                    m_blockIO->WriteBlock(block, m_scratchBlock.Get(), true);
                }
            }
            data += count;
            remaining -= count;
            m_logicalPosition += count;
            // Must be updated within the loop: the next block's call to FillSkippedBlocks starts
            // from this size and would otherwise put zeros over blocks just written. Taking the
            // maximum keeps an overwrite in the middle from shrinking the file.
            m_logicalFileSize = std::max(m_logicalFileSize, m_logicalPosition);
        }
    });
    if (!written)
    {
        return -1;
    }
    if ((m_logicalPosition < 0) || (initialFilePosition > m_logicalPosition))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= m_logicalPosition && initialFilePosition <= m_logicalPosition");
    }
    return m_logicalPosition - initialFilePosition;
}

std::int64_t EncryptedRandomAccessFile::Read(ByteSpan in_readBuffer)
{
    ENCRYPTEDFILE_CHECK_STATE();
    const std::int64_t length = static_cast<std::int64_t>(in_readBuffer.size());
    if (!BinaryFile::DoRWParamChecks(*this, m_logger, false, in_readBuffer.data(), length, true, s_encryptedNamespace,
            s_encryptedClass))
    {
        return -1;
    }
    // A seek may have left the position beyond the end, which reads as the end of the file and not
    // as an error.
    if ((0 == length) || (m_logicalPosition >= m_logicalFileSize))
    {
        return 0;
    }
    const std::int64_t initialFilePosition = m_logicalPosition;
    const bool read = RunBlockOperation("Read", [&] {
        unsigned char* data = in_readBuffer.data();
        std::int64_t wanted = length;
        std::int64_t available = m_logicalFileSize - m_logicalPosition;
        std::int64_t block = m_logicalPosition / m_blockSize;
        std::int64_t inBlockOffset = m_logicalPosition % m_blockSize;
        const std::int64_t lastBlockIndex = (m_logicalPosition + length - 1) / m_blockSize;
        if (block > lastBlockIndex)
        {
            ORVEX_THROW_ASSERTION("%s", "firstBlockIndex <= lastBlockIndex");
        }
        for (;;)
        {
            // The piece is limited by the request, the block and the logical end. With a size of
            // 10 and blocks of 4 bytes, asking for 100 bytes at position 6 copies 2 from block 1
            // and 2 from block 2, and returns 4.
            const std::int64_t count = std::min(std::min(wanted, m_blockSize - inBlockOffset), available);
            if (count == m_blockSize)
            {
                m_blockIO->ReadBlock(block, data);
            }
            else
            {
                // ReadBlock delivers a whole block, which could overrun the caller's buffer, so a
                // partial piece passes through the scratch block. This also keeps the zero padding
                // after the logical end out of the result.
                m_blockIO->ReadBlock(block, m_scratchBlock.Get());
                std::memcpy(data, m_scratchBlock.Get() + inBlockOffset, static_cast<std::size_t>(count));
            }
            data += count;
            wanted -= count;
            available -= count;
            m_logicalPosition += count;
            if (m_logicalPosition > m_logicalFileSize)
            {
                ORVEX_THROW_ASSERTION("%s", "m_logicalPosition <= m_logicalFileSize");
            }
            // Reaching the logical end has to stop the loop as well, because lastBlockIndex comes
            // from the requested length and may lie beyond the blocks that exist.
            if ((block + 1 > lastBlockIndex) || (available <= 0))
            {
                break;
            }
            ++block;
            inBlockOffset = 0;
        }
    });
    if (!read)
    {
        return -1;
    }
    if ((m_logicalPosition < 0) || (initialFilePosition > m_logicalPosition))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= m_logicalPosition && initialFilePosition <= m_logicalPosition");
    }
    return m_logicalPosition - initialFilePosition;
}

#undef ENCRYPTEDFILE_CHECK_STATE

// Moves the logical position after saving the cached block. The target may lie past the end: the
// size does not change here, and a later Write fills the gap.
std::int64_t EncryptedRandomAccessFile::Seek(std::int64_t in_position, SeekDirection in_direction)
{
    // A seek to where the file is already changes nothing, so that bytes appended after it keep
    // gathering in the cached block and each block is still encrypted once.
    const bool stays = (DIRECTION_FROM_START == in_direction) ? (in_position == m_logicalPosition)
        : ((DIRECTION_FORWARD == in_direction) || (DIRECTION_BACKWARD == in_direction)) && (0 == in_position);
    if (stays && (m_logicalPosition >= 0))
    {
        return m_logicalPosition;
    }
    if (!RunBlockOperation("Seek", [&] { m_blockIO->Flush(); }))
    {
        return -1;
    }
    // The inner file does the arithmetic; every record access positions it anew.
    const bool fromEnd = (DIRECTION_FROM_END == in_direction);
    // The inner file's own end is measured in encrypted records, so a seek from the end starts at
    // the logical size and goes backward. With a size of 100, seeking 30 from the end places the
    // inner file at 100 and then moves it back by 30.
    const std::int64_t base = m_file->Seek(fromEnd ? m_logicalFileSize : m_logicalPosition, DIRECTION_FROM_START);
    if (base < 0)
    {
        return base;
    }
    const std::int64_t result = m_file->Seek(in_position, fromEnd ? DIRECTION_BACKWARD : in_direction);
    if (result >= 0)
    {
        m_logicalPosition = result;
    }
    return result;
}

// Grows the file by writing one zero byte at the last position, which makes Write create the
// blocks in between. Going from 10 to 20 writes at 19 and leaves the position at 20. Asking for
// the present size succeeds without moving the position, and a smaller size is refused.
std::int64_t EncryptedRandomAccessFile::Extend(std::int64_t in_size)
{
    const bool throwing = (ERRORMODE_THROW == GetErrorMode());
    if (in_size < 0)
    {
        if (throwing)
        {
            ORVEX_THROW(ProductException(orvex_wstring("BinaryFileNegSize"),
                std::vector<orvex_wstring>{ orvex_wstring(s_encryptedNamespace), orvex_wstring(s_encryptedClass),
                    orvex_wstring("Extend"), m_file->GetName(), DecimalText(in_size) }));
        }
        return -1;
    }
    if (in_size < m_logicalFileSize)
    {
        if (throwing)
        {
            ORVEX_THROW(ProductException(orvex_wstring("BinaryFileExtendTooSmall"),
                std::vector<orvex_wstring>{ orvex_wstring("Orvex::Support::EncryptedRandomAccessFile"),
                    DecimalText(in_size), m_file->GetName(), DecimalText(m_logicalFileSize) }));
        }
        return -1;
    }
    if (in_size == m_logicalFileSize)
    {
        return in_size;
    }
    try
    {
        if (Seek(in_size - 1, DIRECTION_FROM_START) != in_size - 1)
        {
            return -1;
        }
        const unsigned char zero = 0;
        return (1 == Write(&zero, 1)) ? in_size : -1;
    }
    catch (...)
    {
        // Whatever went wrong is reported as an encryption error that carries the original
        // diagnostic along.
        ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
            std::vector<LocalizableString>{ LocalizableString(orvex_wstring("EncryptedRandomAccessFile::Extend")),
                ErrorException::GetCurrentExceptionLocalizableDiagnostic() }));
    }
}

void EncryptedRandomAccessFile::Close()
{
    // The cached block may hold data that is not in the file yet, so it has to be written while
    // the file is still open.
    m_blockIO->Flush();
    m_logicalPosition = 0;
    m_file->Close();
}

// Unsaved changes in the cached block are discarded along with the contents.
void EncryptedRandomAccessFile::Clear()
{
    m_logicalFileSize = 0;
    m_logicalPosition = 0;
    m_blockIO->Clear();
}

bool EncryptedRandomAccessFile::ReOpen(FileOpenMode in_mode)
{
    // The flush comes before the size and position are reset; if it fails they keep their values
    // and the inner file is not reopened.
    if (!RunBlockOperation("ReOpen", [&] { m_blockIO->Flush(); }))
    {
        return false;
    }
    m_logicalFileSize = 0;
    m_logicalPosition = 0;
    return m_file->ReOpen(in_mode);
}

}}
