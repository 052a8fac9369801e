/*
 * Stores row blocks of a temporary table in one swap file and finds them again by row number. A
 * flush appends the serialized block at m_nextWritePos and records a marker with its offset,
 * length, start row and row count; a read looks up the marker and loads the bytes into the
 * caller's block. Markers and write position describe the same file contents, so they have to
 * change together.
 */
#include "DSI/TemporaryTable/DiskSwapDevice.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIException.h"
#include "DSI/TemporaryTable/FileFactory.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IFile.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DiskSwapDevice::DiskSwapDevice(SwapManager& in_swapManager) :
    m_swapManager(in_swapManager), m_swapFile(FileFactory::Create(nullptr)), m_nextWritePos(0)
{
    if (m_swapFile.IsNull() || !m_swapFile->IsOpen())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_swapFile.IsNull() && m_swapFile->IsOpen()");
    }
    // From here on file failures arrive as exceptions, which the try blocks below depend on.
    m_swapFile->SetErrorMode(IFile::ERRORMODE_THROW);
}

DiskSwapDevice::~DiskSwapDevice() = default;

// Has to be called from inside a catch block, because the last parameter is the diagnostic of the
// exception being handled.
void DiskSwapDevice::ThrowSwapFileError(const char* in_function) const
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR,
        LocalizableDiagnosticBuilder(DSI_ERROR, orvex_wstring("SwapFileErr"), 3)
            .AddParameter(m_swapFile->GetName())
            .AddParameter(std::string(in_function))
            .AddParameter(ErrorException::GetCurrentExceptionLocalizableDiagnostic())
            .Build()));
}

bool DiskSwapDevice::FindBlock(FileMarker& out_marker, std::uint64_t in_rowNumber) const
{
    FileMarker key{0, 0, in_rowNumber, 0};
    auto after = m_markers.upper_bound(key);
    if (m_markers.begin() == after)
    {
        return false;
    }
    // upper_bound yields the first marker that starts after the row, so the one before it is the
    // sole candidate. With blocks of rows 0-99 and 100-149, row 120 steps back to start 100 and 20
    // < 50 matches; row 150 gives 50 and is not found.
    const FileMarker& found = *--after;
    if ((in_rowNumber < found.m_startRow) || (in_rowNumber - found.m_startRow >= found.m_rowCount))
    {
        return false;
    }
    out_marker = found;
    return true;
}

// A block whose start row is already covered by a marker is not written again, so the file keeps
// the first image until Reset.
void DiskSwapDevice::FlushBlock(RowBlock& in_block)
{
    FileMarker stored;
    if (!FindBlock(stored, in_block.GetStartRowNumber()))
    {
        DoFlushBlock(in_block);
    }
}

void DiskSwapDevice::DoFlushBlock(RowBlock& in_block)
{
    try
    {
        // ReadBlock moves the file position, so it is set anew before writing.
        m_swapFile->Seek(m_nextWritePos, IFile::DIRECTION_FROM_START);
    }
    catch (...)
    {
        ThrowSwapFileError("Orvex::DSI::DiskSwapDevice::DoFlushBlock");
    }
    FileMarker marker{m_nextWritePos, 0, in_block.GetStartRowNumber(), in_block.GetRowCount()};
    unsigned char* bytes = nullptr;
    std::int64_t length = 0;
    SerializeRowBlock(m_swapManager, in_block, bytes, length);
    if (length < 0)
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= len");
    }
    try
    {
        m_swapFile->Write(bytes, length);
    }
    catch (...)
    {
        ThrowSwapFileError("Orvex::DSI::DiskSwapDevice::DoFlushBlock");
    }
    // Advanced after the write has succeeded: a failed write leaves no marker, and the next flush
    // starts at the same offset.
    m_nextWritePos += length;
    marker.m_length = static_cast<std::uint32_t>(length);
    m_markers.insert(marker);
}

void DiskSwapDevice::ReadBlock(std::uint64_t in_rowNumber, RowBlock& io_block, std::uint64_t& out_startRow,
    std::uint32_t& out_rowCount)
{
    FileMarker marker;
    if (!FindBlock(marker, in_rowNumber))
    {
        ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR),
            std::vector<orvex_wstring>{orvex_wstring("DiskSwapDevice::ReadBlock"),
                orvex_wstring("TemporaryTable/DiskSwapDevice"), NumberConverter::ConvertInt32ToWString(__LINE__)}));
    }
    try
    {
        m_swapFile->Seek(marker.m_offset, IFile::DIRECTION_FROM_START);
        unsigned char* buffer = GetRowBlockBuffer(m_swapManager, io_block, marker.m_length);
        m_swapFile->ReadFully(buffer, marker.m_length);
        // Stays inside the try so that a block failing validation is also reported as a swap file
        // error.
        io_block.Validate();
    }
    catch (...)
    {
        ThrowSwapFileError("Orvex::DSI::DiskSwapDevice::ReadBlock");
    }
    out_startRow = marker.m_startRow;
    out_rowCount = marker.m_rowCount;
}

void DiskSwapDevice::Reset()
{
    m_swapFile->Clear();
    if (m_nextWritePos < 0)
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= m_nextWritePos");
    }
    m_nextWritePos = 0;
    // Markers that outlived the cleared file would point at offsets which new blocks reuse.
    m_markers.clear();
}

} // namespace DSI
} // namespace Orvex
