// Whole long values one after another in one scratch file, each found again by an 8-byte
// indicator: its length and its position, unsigned 32-bit each in the machine's byte order.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>
#include <memory>

namespace Orvex {
namespace Support {
class IFile;
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IConnection;

class LongDataCache
{
public:
    // The value pieces are of driver property 9 (1 MiB when it is below 1); the cache file comes
    // from the file factory and raises every failure.
    explicit LongDataCache(IConnection& in_connection);
    virtual ~LongDataCache();

    LongDataCache(const LongDataCache&) = delete;
    LongDataCache& operator=(const LongDataCache&) = delete;

    // The piece of the column's current source value from the offset, at most in_maxSize bytes,
    // into io_data; true while more of the value remains.
    virtual bool RetrieveChunkFromSource(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) = 0;

    // Appends the whole current source value of the column and answers its indicator (owned by
    // the cache). A value that would carry the file past 4 GiB is refused.
    Support::SqlData* WriteData(std::uint16_t in_column, Support::SqlData* in_sqlData);

    // A piece of the value of the indicator from the offset, at most in_maxSize bytes (-1: all);
    // true when more remains. An attached holder is lent the cache's read buffer until the next
    // read. A NULL indicator is "InvalidArgument".
    bool RetrieveData(Support::SqlData* in_indicator, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize);

    std::int32_t GetRetrieveSize() const { return m_retrieveSize; }

protected:
    Support::SqlData* GetIndicatorCache() const { return m_indicatorCache.Get(); }

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_indicatorMetadata;
    Support::AutoPtr<Support::SqlData> m_indicatorCache;
    std::int32_t m_retrieveSize;
    Support::AutoPtr<Support::IFile> m_cacheFile;
    std::uint32_t m_readBufferSize;
    std::unique_ptr<unsigned char[]> m_readBuffer;
    std::uint32_t m_endPosition;
};

} // namespace DSI
} // namespace Orvex
