/*
 * Finds out which driver manager is using this driver, and whether a workaround for diagnostic
 * messages applies to the current call. Detection tries the handle of the whole process first and
 * walks the call stack when that yields nothing. Both stack walks take return addresses from
 * StackCapture, map them to a library with dladdr and let MatchDMLib pick the candidates by name.
 * Detection then has CheckLibrary confirm a candidate, while the workaround check goes by the
 * symbol names in its frames.
 */
#include "Support/DMCharacteristics.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <climits>
#include <cstring>

#include "DMCharacteristicsPlatform.h"
#include "Support/OrvexAbort.h"
#include "Support/SharedLibrary.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace Impl {

// A result that fills the buffer may have been cut short, so the capture is repeated with twice
// the room until some is left over. With room for 64 frames, 64 results lead to a retry with 128,
// while 63 are known to be the whole stack.
StackCapture::StackCapture() : m_frames(m_inline), m_count(0)
{
    int capacity = INLINE_FRAMES;
    for (;;)
    {
        const int count = backtrace(m_frames, capacity);
        // The second test ends the loop before doubling could overflow an int; the capture may
        // then be incomplete.
        if (count < capacity || capacity > INT_MAX / 2)
        {
            m_count = (count > 0) ? static_cast<std::size_t>(count) : 0;
            return;
        }
        capacity *= 2;
        m_heap.reset(new void*[static_cast<std::size_t>(capacity)]);
        m_frames = m_heap.get();
    }
}

// An empty result means that the question could not be answered, which callers must keep apart
// from false, the symbol not being exported by this module.
std::optional<bool> ThisModuleExportsSQLDriverLoad()
{
    Dl_info self;
    struct link_map* selfMap = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&ThisModuleExportsSQLDriverLoad), &self, reinterpret_cast<void**>(&selfMap),
            RTLD_DL_LINKMAP) ||
        !selfMap)
    {
        ORVEX_TRACE(1, "%s", "This shouldn't happen");
        return std::nullopt;
    }
    // The main program cannot be opened by its path; its handle is the process's own.
    const bool isMainProgram = !selfMap->l_name || '\0' == selfMap->l_name[0];
    void* handle = SharedLibrary::dlopen(isMainProgram ? nullptr : self.dli_fname, RTLD_LAZY, nullptr);
    if (!handle)
    {
        return std::nullopt;
    }
    bool exported = false;
    if (void* symbol = dlsym(handle, "SQLDriverLoad"))
    {
        // A handle's lookup also searches the libraries it depends on: only this module counts.
        Dl_info found;
        struct link_map* foundMap = nullptr;
        // Link map entries are compared by address, since a loaded module has one entry however
        // its path is spelled.
        exported = dladdr1(symbol, &found, reinterpret_cast<void**>(&foundMap), RTLD_DL_LINKMAP) && foundMap == selfMap;
    }
    dlclose(handle);
    return exported;
}

} // namespace Impl

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::DetectDriverManager()
{
    if (void* process = SharedLibrary::dlopen(nullptr, RTLD_LAZY, nullptr))
    {
        std::optional<DMInfo> info = GetDMInfo(process);
        dlclose(process);
        if (info)
        {
            return info;
        }
    }
    const Impl::StackCapture stack;
    CheckAddressContext context;
    // The walk also stops when a frame has no library name, so the result can still be empty after
    // a break.
    for (std::size_t i = 0; i < stack.GetCount(); ++i)
    {
        if (CheckAddress(reinterpret_cast<std::uintptr_t>(stack.GetAddress(i)), 0, &context))
        {
            break;
        }
    }
    return context.dmInfo;
}

// Returns 1 to end the walk and 0 to go on to the next address; a manager that was found is passed
// back through the context.
int DMCharacteristics::CheckAddress(std::uintptr_t in_address, int, CheckAddressContext* in_usrarg)
{
    ORVEX_ASSERT(in_usrarg);
    if (in_usrarg->dmInfo)
    {
        ORVEX_TRACE(1, "%s", "in_usrarg->dmInfo already set?");
        return 1;
    }
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(in_address), &info))
    {
        ORVEX_TRACE(4, "dladdr(%p) returned 0", reinterpret_cast<void*>(in_address));
        return 0;
    }
    const char* libName = info.dli_fname;
    if (!libName)
    {
        ORVEX_TRACE(1, "%s", "libname returned via dladdr is NULL?");
        return 1;
    }
    // Neighbouring frames often lie in the same library, so a name just rejected is not checked
    // again. For frames in A, A, B, A, the second is skipped but the last is checked anew.
    if (in_usrarg->lastLibName && (in_usrarg->lastLibName == libName || 0 == std::strcmp(in_usrarg->lastLibName, libName)))
    {
        return 0;
    }
    if (MatchDMLib(libName))
    {
        ORVEX_TRACE(2, "Detected possible driver manager: %s", libName);
        std::optional<DMInfo> found = CheckLibrary(libName, RTLD_LAZY);
        if (found)
        {
            in_usrarg->dmInfo = found;
            return 1;
        }
    }
    else
    {
        ORVEX_TRACE(2, "%s not a DM library", libName);
    }
    in_usrarg->lastLibName = libName;
    return 0;
}

// Frames run from the innermost outwards, and the first manager symbol that gives a clear answer
// decides: 0 means the workaround is needed, 1 that it is not, and other values leave it to the
// next frame.
bool DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround()
{
    const Impl::StackCapture stack;
    const char* lastLibName = nullptr;
    bool lastIsManager = false;
    for (std::size_t i = 0; i < stack.GetCount(); ++i)
    {
        Dl_info info;
        if (!dladdr(stack.GetAddress(i), &info))
        {
            continue;
        }
        const char* libName = info.dli_fname ? info.dli_fname : "";
        if (!lastLibName || (lastLibName != libName && 0 != std::strcmp(lastLibName, libName)))
        {
            lastLibName = libName;
            lastIsManager = MatchDMLib(libName);
        }
        if (!lastIsManager)
        {
            continue;
        }
        ORVEX_TRACE(4, "symbol = %s", info.dli_sname ? info.dli_sname : "<unresolved>");
        if (!info.dli_sname)
        {
            continue;
        }
        switch (DoNeedsDiagMessageTruncWorkaround(info.dli_sname))
        {
            case 0:
                return true;
            case 1:
                return false;
            default:
                break;
        }
    }
    ORVEX_TRACE(2, "Couldn't decide after checking %zu stackframes, defaulting to true", stack.GetCount());
    return true;
}

}}
