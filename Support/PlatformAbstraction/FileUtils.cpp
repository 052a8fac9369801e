#include "Support/FileUtils.h"

#include <cstring>
#include <fcntl.h>

#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"

namespace Orvex { namespace Support {

namespace {

struct ModeEntry
{
    FileOpenMode m_mode;
    const char* m_name;
    const char* m_modeString;
    int m_flags;
};

const ModeEntry MODES[] = {
    { OPENMODE_READONLY, "OPENMODE_READONLY", "rb", O_RDONLY },
    { OPENMODE_WRITE_NEW, "OPENMODE_WRITE_NEW", "wb", O_WRONLY | O_CREAT | O_TRUNC },
    { OPENMODE_APPEND, "OPENMODE_APPEND", "ab", O_WRONLY | O_CREAT | O_APPEND },
    { OPENMODE_READWRITE, "OPENMODE_READWRITE", "r+b", O_RDWR },
    { OPENMODE_READWRITE_NEW, "OPENMODE_READWRITE_NEW", "w+b", O_RDWR | O_CREAT | O_TRUNC },
    { OPENMODE_READAPPEND, "OPENMODE_READAPPEND", "a+b", O_RDWR | O_CREAT | O_APPEND },
    { OPENMODE_SWAP, "OPENMODE_SWAP", "w+b", O_RDWR | O_CREAT | O_TRUNC },
};

const ModeEntry* FindMode(FileOpenMode in_mode)
{
    for (const ModeEntry& entry : MODES)
    {
        if (entry.m_mode == in_mode)
        {
            return &entry;
        }
    }
    return nullptr;
}

const ModeEntry& GetMode(FileOpenMode in_mode)
{
    const ModeEntry* entry = FindMode(in_mode);
    if (!entry)
    {
        ORVEX_THROW(ProductException(orvex_wstring("UnrecognizedOpenMode")));
    }
    return *entry;
}

}

void FileUtils::GetModeString(FileOpenMode in_mode, char* out_mode)
{
    const ModeEntry& entry = GetMode(in_mode);
    std::memcpy(out_mode, entry.m_modeString, std::strlen(entry.m_modeString) + 1);
}

const char* FileUtils::GetModeName(FileOpenMode in_mode)
{
    const ModeEntry* entry = FindMode(in_mode);
    return entry ? entry->m_name : "<invalid>";
}

int GetOpenFlags(FileOpenMode in_mode)
{
    return GetMode(in_mode).m_flags;
}

}}
