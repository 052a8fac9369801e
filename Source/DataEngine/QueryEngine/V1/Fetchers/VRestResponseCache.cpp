#include "DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"

#include "Support/ILogger.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VRestResponseCache";
} // namespace

VRestResponseCache::VRestResponseCache(Support::ILogger* in_logger,
                                       const std::vector<_CVCellMetadata>& in_columns,
                                       bool in_nestedAsJson) :
    m_currentRow(0),
    m_skipNextWait(false),
    m_done(false),
    m_nestedAsJson(in_nestedAsJson),
    m_rowSignalling(true),
    m_logger(in_logger),
    m_columns(in_columns),
    m_rowsAdded(0),
    m_currentIndex(-1),
    m_totalRows(0),
    m_readerRow(nullptr)
{
}

VRestResponseCache::~VRestResponseCache()
{
    Reset();
}

void VRestResponseCache::AppendChunk(const void* in_data, unsigned in_length)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "AppendChunk");
    m_text.append(static_cast<const char*>(in_data), in_length);
}

void VRestResponseCache::RemoveParsed(unsigned in_begin, unsigned in_end)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RemoveParsed");
    if (in_end > in_begin && in_begin < m_text.size())
    {
        m_text.erase(in_begin, in_end - in_begin);
    }
}

VRestResponseCache::Row& VRestResponseCache::WriterRow() const
{
    if (m_currentRow >= m_rows.size())
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        while (m_currentRow >= m_rows.size())
        {
            m_rows.emplace_back();
        }
    }
    return m_rows[m_currentRow];
}

void VRestResponseCache::AddFieldToCurrentRow(std::string* in_cell) const
{
    WriterRow().emplace_back(in_cell);
}

void VRestResponseCache::ReserveCurrentRow(std::size_t in_cells) const
{
    WriterRow().reserve(in_cells);
}

void VRestResponseCache::ClearCurrentRow() const
{
    if (m_currentRow < m_rows.size())
    {
        m_rows[m_currentRow].clear();
    }
}

void VRestResponseCache::EndCurrentRow()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "EndCurrentRow");
    WriterRow();
    ++m_currentRow;
    ++m_rowsAdded;
    if (m_rowSignalling)
    {
        m_semaphore.Up();
    }
}

void VRestResponseCache::MarkDone()
{
    m_done = true;
    if (m_rowSignalling)
    {
        m_semaphore.Up();
    }
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MarkDone", "%d", static_cast<int>(m_rowsAdded));
}

bool VRestResponseCache::MoveToNextRow()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow");
    if (m_skipNextWait)
    {
        m_skipNextWait = false;
    }
    else if (m_rowSignalling)
    {
        m_semaphore.Down();
    }
    if (m_done && m_currentIndex == m_rowsAdded - 1)
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "%08x false",
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
        m_readerRow = nullptr;
        return false;
    }
    std::lock_guard<std::mutex> lock(m_rowsLock);
    if (m_currentIndex > 0)
    {
        m_rows[static_cast<std::size_t>(m_currentIndex)].clear();
    }
    ++m_currentIndex;
    m_readerRow = &m_rows[static_cast<std::size_t>(m_currentIndex)];
    return true;
}

const std::string* VRestResponseCache::GetCellData(unsigned short in_column) const
{
    if (nullptr == m_readerRow || in_column >= m_readerRow->size())
    {
        return nullptr;
    }
    return (*m_readerRow)[in_column].get();
}

void VRestResponseCache::Reset()
{
    m_done = false;
    m_currentIndex = -1;
    m_rowsAdded = 0;
    m_text.clear();
    m_skipNextWait = false;
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        m_rows.clear();
    }
    m_rowSignalling = false;
    m_currentRow = 0;
    m_readerRow = nullptr;
}

void VRestResponseCache::Reset(unsigned in_rows, bool in_rowSignalling)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Reset");
    Reset();
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        m_rows.resize(in_rows);
    }
    // Signals the previous reader did not take would let the next one run ahead of the rows.
    while (m_semaphore.TryDown())
    {
    }
    m_rowSignalling = in_rowSignalling;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
