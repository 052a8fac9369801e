#include "DSI/TemporaryTable/FileFactory.h"

#include "DSI/MemoryFile.h"
#include "DSI/MemoryManager.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const unsigned int MEMORY_FILE_BLOCK_SIZE = 16384;

} // namespace

AutoPtr<IFile> FileFactory::Create(ILogger*)
{
    const std::uint16_t strategy = MemoryManager::GetInstance()->GetMemoryStrategy();
    if (!MemoryManager::IsValidMemoryStrategy(strategy))
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(strategy));
    }
    // The swap files of the strategies 2 and 3 are not built yet: every strategy gets an
    // in-memory file.
    return AutoPtr<IFile>(new MemoryFile(MEMORY_FILE_BLOCK_SIZE));
}

AutoPtr<IFile> FileFactory::Create(const orvex_wstring&, FileOpenMode, ILogger* in_logger)
{
    return Create(in_logger);
}

} // namespace DSI
} // namespace Orvex
