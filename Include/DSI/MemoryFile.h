#pragma once

#include "DSI/MemoryFileBlock.h"
#include "Support/IFile.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

// A random-access file held in fixed-size blocks taken from the memory budget, only as bytes are
// written into them: seeking or extending past the end costs nothing, and such bytes have no
// block until written. Error mode 0 reports failures as -1, mode 1 raises them. One thread at a time.
class MemoryFile : public Support::IFile
{
public:
    // The block size must not be 0.
    explicit MemoryFile(unsigned int in_blockSize);
    ~MemoryFile() override;

    using Support::IFile::Read;
    using Support::IFile::Write;

    bool IsOpen() override { return true; }
    void Flush() override {}
    ErrorMode GetErrorMode() const override { return m_errorMode; }
    // "MemoryFile".
    const Support::orvex_wstring& GetName() const override;
    std::int64_t GetPosition() override { return m_filePosition; }

    // The bytes read, 0 at the end; a position without a block is "SwapReadError", a later
    // missing block ends the read short.
    std::int64_t Read(ByteSpan in_readBuffer) override;

    // The "new" modes empty the file; always true.
    bool ReOpen(Support::FileOpenMode in_mode) override;

    std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) override;

    // 0 and 1 only, whatever the current mode.
    void SetErrorMode(ErrorMode in_errorMode) override;

    // A block the budget refuses is "DSIMemAllocErr"; past the first one, mode 0 returns the
    // bytes written so far.
    std::int64_t Write(ConstByteSpan in_writeBuffer) override;

    // Raises the length; it never shrinks.
    std::int64_t Extend(std::int64_t in_size) override;

    // Gives every block back; position and length 0.
    void Clear() override;

    void Close() override {}

private:
    // Raises the error in mode 1; in mode 0 the operation returns -1 instead.
    template <class TBody>
    std::int64_t Reported(TBody in_body);

    void ReleaseBlocks(bool in_lastFirst);

    std::vector<MemoryFileBlock*> m_blocks;
    std::int64_t m_filePosition;
    std::int64_t m_fileLength;
    const std::uint32_t m_blockSize;
    ErrorMode m_errorMode;
};

} // namespace DSI
} // namespace Orvex
