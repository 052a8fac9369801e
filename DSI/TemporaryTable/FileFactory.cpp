/*
 * Chooses the backing store for temporary data from the memory strategy and a driver property.
 * Strategy 1 gives a file held in memory; the other valid strategies give a swap file in the
 * configured directory, wrapped in an encrypting file when the property asks for it. Callers
 * receive an owned IFile and need not know which kind it is.
 */
#include "DSI/TemporaryTable/FileFactory.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/MemoryFile.h"
#include "DSI/MemoryManager.h"
#include "Support/AttributeData.h"
#include "Support/EncryptedRandomAccessFile.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SwapFile.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const unsigned int MEMORY_FILE_BLOCK_SIZE = 16384;

// Driver property 33: 1 when the setting "EncryptSwapFile" is exactly "1".
bool IsSwapFileEncrypted()
{
    IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
    ORVEX_ASSERT_THROW(driver);
    const AttributeData* const property = driver->GetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE);
    // A driver that does not supply the property gets an unencrypted swap file.
    return property && (1 == property->GetUInt32Value());
}

} // namespace

AutoPtr<IFile> FileFactory::Create(ILogger* in_logger)
{
    // Read before the strategy is examined, so a driver has to exist even when the result is a
    // MemoryFile.
    const bool encrypted = IsSwapFileEncrypted();
    const std::uint16_t strategy = MemoryManager::GetInstance()->GetMemoryStrategy();
    if (1 == strategy)
    {
        // Everything stays in memory, so nothing is encrypted.
        return AutoPtr<IFile>(new MemoryFile(MEMORY_FILE_BLOCK_SIZE));
    }
    if (!MemoryManager::IsValidMemoryStrategy(strategy))
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(strategy));
    }
    orvex_wstring directory;
    directory.SetFromUTF8(OrvexSettingReader::GetSwapFilePath());
    AutoPtr<IFile> swapFile(new SwapFile(directory, in_logger));
    if (encrypted)
    {
        // The wrapper takes over the swap file, and callers then reach it through the wrapper
        // alone.
        return AutoPtr<IFile>(new EncryptedRandomAccessFile(std::move(swapFile), in_logger));
    }
    return swapFile;
}

// The name and open mode have no effect: the result is the same as from the overload that takes
// just a logger.
AutoPtr<IFile> FileFactory::Create(const orvex_wstring&, FileOpenMode, ILogger* in_logger)
{
    return Create(in_logger);
}

} // namespace DSI
} // namespace Orvex
