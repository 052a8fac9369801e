// The scratch files of the data-store layer: the backing files of swap devices and the cache file
// of the long-data cache.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/FileOpenMode.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {
class IFile;
class ILogger;
} // namespace Support

namespace DSI {

class FileFactory
{
public:
    // A new, open file in error mode 0: in memory under memory-manager strategy 1, else a swap
    // file in the swap folder, encrypted when swap-file encryption is on.
    static Support::AutoPtr<Support::IFile> Create(Support::ILogger* in_logger);
    // The name and the mode are not used: the same as Create(in_logger).
    static Support::AutoPtr<Support::IFile> Create(
        const Support::orvex_wstring& in_fileName, Support::FileOpenMode in_openMode, Support::ILogger* in_logger);
};

} // namespace DSI
} // namespace Orvex
