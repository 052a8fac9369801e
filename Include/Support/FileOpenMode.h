// How a file is opened.
#ifndef ORVEX_SUPPORT_FILEOPENMODE_H
#define ORVEX_SUPPORT_FILEOPENMODE_H

namespace Orvex { namespace Support {

enum FileOpenMode : int
{
    OPENMODE_READONLY = 1,       // "rb"
    OPENMODE_WRITE_NEW = 2,      // "wb": created or truncated
    OPENMODE_APPEND = 3,         // "ab"
    OPENMODE_READWRITE = 4,      // "r+b": must exist
    OPENMODE_READWRITE_NEW = 5,  // "w+b": created or truncated
    OPENMODE_READAPPEND = 6,     // "a+b"
    OPENMODE_SWAP = 7            // "w+b", private to the process; the name is removed at once
};

}}

#endif
