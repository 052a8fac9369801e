// The stdio mode strings and open(2) flags of the open modes.
#ifndef ORVEX_SUPPORT_FILEUTILS_H
#define ORVEX_SUPPORT_FILEUTILS_H

#include "Support/FileOpenMode.h"

namespace Orvex { namespace Support {

class FileUtils
{
public:
    // Writes the mode string and its terminator into out_mode (at least 4 bytes); another value
    // raises "UnrecognizedOpenMode".
    static void GetModeString(FileOpenMode in_mode, char* out_mode);

    // The name of the mode ("OPENMODE_READONLY"); "<invalid>" for another value.
    static const char* GetModeName(FileOpenMode in_mode);
};

// The open(2) access and creation flags of the mode; another value raises "UnrecognizedOpenMode".
int GetOpenFlags(FileOpenMode in_mode);

}}

#endif
