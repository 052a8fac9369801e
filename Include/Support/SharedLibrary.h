// A library loaded at run time through the dynamic loader (or the host process itself), owned
// until destruction. Every failure raises a support exception that names the library or symbol
// and carries the loader's own error text.
#ifndef ORVEX_SUPPORT_SHAREDLIBRARY_H
#define ORVEX_SUPPORT_SHAREDLIBRARY_H

#include <vector>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class ILogger;

class SharedLibrary
{
public:
    // Judges a freshly loaded candidate; the base accepts every library.
    class Predicate
    {
    public:
        virtual ~Predicate() {}
        virtual bool IsAcceptable(const SharedLibrary& in_library) const;
    };

    // Loads the first candidate that loads and that the predicate accepts; raises "LibsLoadErr"
    // naming every candidate tried. At least one candidate is required.
    SharedLibrary(
        const std::vector<orvex_wstring>& in_sharedLibraryPaths,
        const Predicate& in_predicate,
        ILogger* in_logger);

    // Loads exactly this path (a bare name goes through the loader's search); a null path is the
    // host process. Raises "LibLoadErr" (or "ProcessHandleError" for the host process).
    SharedLibrary(const orvex_wstring& in_sharedLibraryPath, ILogger* in_logger);

    ~SharedLibrary();

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The symbol's address; a missing symbol gives null, or raises "LibFunctLoadErr"
    // ("MainProcFunctLoadErr" for the host process) when in_throwIfMissing is set.
    void* GetSymbol(const char* in_symbol, bool in_throwIfMissing) const;

    // The path or name that was loaded; null for the host process.
    const orvex_wstring& GetPath() const { return m_sharedLibraryPath; }

    // Looks the symbol up in the host process.
    static void* GetSymbolFromProcess(const char* in_symbol, bool in_throwIfMissing, ILogger* in_logger);

    // The loader's dlopen that reports a failure to the trace and the logger (may be null) and
    // returns null then. Never throws.
    static void* dlopen(const char* in_path, int in_flags, ILogger* in_logger);

    // The path as shown in messages: in double quotes with inner quotes doubled; "<NULL>" for
    // the host process.
    static orvex_wstring Escape(const orvex_wstring& in_path);

private:
    ILogger* m_logger;
    orvex_wstring m_sharedLibraryPath;
    void* m_handle;
};

}}

#endif
