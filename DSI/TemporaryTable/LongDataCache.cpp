/*
 * Keeps long column values in a separate file and represents each by an eight-byte indicator
 * holding its length and start position. WriteData pulls a value from the source in chunks,
 * appends it at m_endPosition and returns the indicator; RetrieveData takes such an indicator and
 * reads back all or part of the value. One file, one indicator cell and one read buffer serve all
 * values, so results have to be used before the next call replaces them.
 */
#include "DSI/TemporaryTable/LongDataCache.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/TemporaryTable/FileFactory.h"
#include "Support/AttributeData.h"
#include "Support/IFile.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Two 32-bit words: the length of the value first, then its start in the file. WriteData and
// RetrieveData both rely on this order.
const std::uint32_t INDICATOR_SIZE = 8;
const std::int32_t DEFAULT_RETRIEVE_SIZE = 1048576;
const std::uint64_t MAX_CACHE_POSITION = 0xFFFFFFFFull;

} // namespace

LongDataCache::LongDataCache(IConnection& in_connection) :
    m_indicatorMetadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_BINARY)),
    m_retrieveSize(0),
    m_readBufferSize(0),
    m_endPosition(0)
{
    m_indicatorMetadata->SetLength(INDICATOR_SIZE);
    m_indicatorMetadata->SetOctetLength(INDICATOR_SIZE);
    m_indicatorCache = in_connection.GetSqlDataFactory()->CreateNewSqlData(*m_indicatorMetadata);
    m_indicatorCache->SetNull(false);
    m_indicatorCache->SetLength(ORVEX_NUMBER_CAST(std::uint32_t, m_indicatorMetadata->GetOctetLength()));
    m_retrieveSize = DSIDriverSingleton::GetDSIDriver()->GetProperty(DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE)->GetInt32Value();
    // Zero or a negative setting would ask the source for empty or meaningless chunks, so the
    // default of 1048576 replaces it.
    if (m_retrieveSize < 1)
    {
        m_retrieveSize = DEFAULT_RETRIEVE_SIZE;
    }
    m_cacheFile = FileFactory::Create(nullptr);
    m_cacheFile->SetErrorMode(IFile::ERRORMODE_THROW);
}

LongDataCache::~LongDataCache() = default;

// The returned cell belongs to this object and is overwritten by the next call. For a value that
// starts at 1000 and arrives as chunks of 1048576 and 500 bytes, the indicator is {1049076, 1000}
// and the new end is 1050076.
SqlData* LongDataCache::WriteData(std::uint16_t in_column, SqlData* in_sqlData)
{
    const std::uint32_t start = m_endPosition;
    m_cacheFile->Seek(start, IFile::DIRECTION_FROM_START);
    std::uint64_t length = 0;
    bool more = true;
    while (more)
    {
        more = RetrieveChunkFromSource(in_column, in_sqlData, static_cast<std::int32_t>(length), m_retrieveSize);
        // A NULL piece adds no bytes to the file.
        const std::uint32_t piece = in_sqlData->IsNull() ? 0 : in_sqlData->GetLength();
        // Positions are 32-bit: a value that would pass them is refused, not wrapped.
        if (start + length + piece > MAX_CACHE_POSITION)
        {
            ErrorSites::ThrowInvalidOperation("LongDataCache::WriteData", __FILE__, __LINE__);
        }
        if (0 != piece)
        {
            m_cacheFile->Write(in_sqlData->GetBuffer(), piece);
        }
        length += piece;
    }
    // Moved once the whole value is stored, so after an exception the next value starts at the
    // same place and overwrites the partial bytes.
    m_endPosition = static_cast<std::uint32_t>(start + length);
    const std::uint32_t indicator[2] = {static_cast<std::uint32_t>(length), start};
    std::memcpy(m_indicatorCache->GetBuffer(), indicator, INDICATOR_SIZE);
    m_indicatorCache->SetNull(false);
    return m_indicatorCache.Get();
}

bool LongDataCache::RetrieveData(SqlData* in_indicator, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    if (in_indicator->IsNull())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    std::uint32_t indicator[2];
    std::memcpy(indicator, in_indicator->GetBuffer(), INDICATOR_SIZE);
    const std::uint32_t size = indicator[0];
    const std::uint32_t position = indicator[1];
    // An offset equal to the size is refused unless both are zero. This also keeps size - offset
    // from wrapping below.
    ORVEX_ASSERT_THROW(((0 == size) && (0 == in_offset)) || ((0 <= in_offset) && (static_cast<std::uint32_t>(in_offset) < size)));
    const std::uint32_t offset = static_cast<std::uint32_t>(in_offset);
    m_cacheFile->Seek(static_cast<std::int64_t>(position) + offset, IFile::DIRECTION_FROM_START);
    std::uint32_t count = size - offset;
    bool more = false;
    if (-1 != in_maxSize)
    {
        // The sum is taken in 64 bits so that it cannot overflow. For size 5000 and a limit of
        // 500, offset 4000 reads 500 bytes and reports more; offset 4500 reads the last 500 and
        // reports none.
        more = static_cast<std::int64_t>(offset) + in_maxSize < static_cast<std::int64_t>(size);
        count = std::min(count, static_cast<std::uint32_t>(in_maxSize));
    }
    if (TDW_BUFFER_ATTACHED == io_data->GetMetadata()->GetBufferOwnership())
    {
        // The buffer grows to the largest piece read so far and is reused, so bytes attached by an
        // earlier call are replaced by this one.
        if (m_readBufferSize < count)
        {
            m_readBuffer.reset(new unsigned char[count]);
            m_readBufferSize = count;
        }
        if (0 != count)
        {
            m_cacheFile->ReadFully(m_readBuffer.get(), count);
        }
        io_data->AttachBuffer(m_readBuffer.get(), count);
    }
    else
    {
        io_data->SetLength(count);
        if (0 != count)
        {
            m_cacheFile->ReadFully(io_data->GetBuffer(), count);
        }
    }
    m_cacheFile->Seek(m_endPosition, IFile::DIRECTION_FROM_START);
    return more;
}

} // namespace DSI
} // namespace Orvex
