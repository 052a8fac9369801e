#pragma once

#include <cstdint>
#include <memory>

namespace Orvex {
namespace DSI {

// One block of an in-memory file, zero-filled when made. The memory budget makes and frees it.
class MemoryFileBlock
{
public:
    explicit MemoryFileBlock(std::uint32_t in_size) : m_data(new unsigned char[in_size]()), m_size(in_size) {}

    MemoryFileBlock(const MemoryFileBlock&) = delete;
    MemoryFileBlock& operator=(const MemoryFileBlock&) = delete;

    unsigned char* GetData() { return m_data.get(); }
    const unsigned char* GetData() const { return m_data.get(); }
    std::uint32_t GetSize() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_data;
    const std::uint32_t m_size;
};

} // namespace DSI
} // namespace Orvex
