#include "Support/SharedLibrary.h"

#include <dlfcn.h>

#include <string>

#include "OutsideText.h"
#include "PlatformLog.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_namespace = "Orvex::Support";
const char* const s_className = "SharedLibrary";

const SupportErrorType OV_ERR_LIB_LOAD = static_cast<SupportErrorType>(68);
const SupportErrorType OV_ERR_PROCESS_HANDLE = static_cast<SupportErrorType>(78);

const orvex_wstring g_doubleQuote("\"");
const orvex_wstring g_doubleDoubleQuote("\"\"");
const orvex_wstring g_commaAndSpace(", ");
const orvex_wstring g_null("<NULL>");

std::string LoaderError()
{
    const char* error = dlerror();
    return error ? std::string(error) : std::string();
}

void* TryLoadSharedLibrary(const orvex_wstring& in_path)
{
    if (in_path.IsNull())
    {
        return ::dlopen(nullptr, RTLD_LAZY);
    }
    const std::string path = in_path.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
    return ::dlopen(path.c_str(), RTLD_LAZY);
}

// The error of a failed load, made from the loader's error text (read here, once).
SupportException CreateLoadException(const orvex_wstring& in_path)
{
    const orvex_wstring error = Impl::FromUTF8(LoaderError());
    if (in_path.IsNull())
    {
        return SupportException(SupportError(OV_ERR_PROCESS_HANDLE), std::vector<orvex_wstring>{ orvex_wstring("dlopen"), error });
    }
    return SupportException(SupportError(OV_ERR_LIB_LOAD), std::vector<orvex_wstring>{ SharedLibrary::Escape(in_path), error });
}

} // namespace

bool SharedLibrary::Predicate::IsAcceptable(const SharedLibrary&) const
{
    return true;
}

orvex_wstring SharedLibrary::Escape(const orvex_wstring& in_path)
{
    if (in_path.IsNull())
    {
        return g_null;
    }
    orvex_wstring inner(in_path);
    inner.Replace(g_doubleQuote, g_doubleDoubleQuote);
    orvex_wstring result = g_doubleQuote + inner + g_doubleQuote;
    ORVEX_TRACE(3, "%s", in_path.GetAsUTF8().c_str());
    ORVEX_TRACE(3, "%s", result.GetAsUTF8().c_str());
    return result;
}

SharedLibrary::SharedLibrary(
    const std::vector<orvex_wstring>& in_sharedLibraryPaths,
    const Predicate& in_predicate,
    ILogger* in_logger) :
    m_logger(in_logger),
    m_handle(nullptr)
{
    if (in_sharedLibraryPaths.empty())
    {
        ORVEX_THROW_ASSERTION("%s", "!in_sharedLibraryPaths.empty()");
    }
    orvex_wstring tried;
    for (const orvex_wstring& path : in_sharedLibraryPaths)
    {
        const orvex_wstring quoted = Escape(path);
        const std::string quotedText = quoted.GetAsUTF8();
        void* handle = TryLoadSharedLibrary(path);
        if (handle)
        {
            m_handle = handle;
            m_sharedLibraryPath = path;
            bool accepted = false;
            try
            {
                accepted = in_predicate.IsAcceptable(*this);
            }
            catch (...)
            {
                dlclose(m_handle);
                m_handle = nullptr;
                throw;
            }
            if (accepted)
            {
                PLATFORM_LOG(m_logger, LOG_DEBUG, s_namespace, s_className, "SharedLibrary", "%s accepted by passed-in predicate.", quotedText.c_str());
                return;
            }
            dlclose(m_handle);
            m_handle = nullptr;
            PLATFORM_LOG(m_logger, LOG_WARNING, s_namespace, s_className, "SharedLibrary", "%s rejected by passed-in predicate.", quotedText.c_str());
        }
        else
        {
            const std::string error = LoaderError();
            PLATFORM_LOG(m_logger, LOG_WARNING, s_namespace, s_className, "SharedLibrary", "Failed to load %s: %s", quotedText.c_str(), error.c_str());
        }
        if (!tried.IsEmpty())
        {
            tried += g_commaAndSpace;
        }
        tried += quoted;
    }
    ORVEX_THROW(SupportException(SupportError(OV_ERR_LIBS_LOAD), std::vector<orvex_wstring>{ tried }));
}

SharedLibrary::SharedLibrary(const orvex_wstring& in_sharedLibraryPath, ILogger* in_logger) :
    m_logger(in_logger),
    m_sharedLibraryPath(in_sharedLibraryPath),
    m_handle(nullptr)
{
    m_handle = TryLoadSharedLibrary(m_sharedLibraryPath);
    if (!m_handle)
    {
        ORVEX_THROW(CreateLoadException(m_sharedLibraryPath));
    }
    PLATFORM_LOG(m_logger, LOG_DEBUG, s_namespace, s_className, "SharedLibrary", "%s has been loaded", Escape(m_sharedLibraryPath).GetAsUTF8().c_str());
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
    {
        dlclose(m_handle);
    }
}

void* SharedLibrary::GetSymbol(const char* in_symbol, bool in_throwIfMissing) const
{
    dlerror();
    void* symbol = dlsym(m_handle, in_symbol);
    if (symbol || !in_throwIfMissing)
    {
        return symbol;
    }
    const orvex_wstring error = Impl::FromUTF8(LoaderError());
    const orvex_wstring symbolName = Impl::FromOutsideText(in_symbol);
    if (m_sharedLibraryPath.IsNull())
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_LOAD_FCT_MAIN_PROC), std::vector<orvex_wstring>{ symbolName, error }));
    }
    ORVEX_THROW(SupportException(
        SupportError(OV_ERR_LIB_FCT_LOAD), std::vector<orvex_wstring>{ Escape(m_sharedLibraryPath), symbolName, error }));
}

void* SharedLibrary::GetSymbolFromProcess(const char* in_symbol, bool in_throwIfMissing, ILogger* in_logger)
{
    SharedLibrary process{ orvex_wstring(), in_logger };
    return process.GetSymbol(in_symbol, in_throwIfMissing);
}

void* SharedLibrary::dlopen(const char* in_path, int in_flags, ILogger* in_logger)
{
    void* handle = ::dlopen(in_path, in_flags);
    if (handle)
    {
        return handle;
    }
    try
    {
        SupportException error = CreateLoadException(Impl::FromOutsideText(in_path));
        const bool traceOn = ORVEX_TRACE_ON(1);
        if (traceOn)
        {
            const std::string context = in_logger ? in_logger->GetLoggerContext() : std::string();
            const std::string text = error.ToString().GetAsUTF8();
            if (context.empty())
            {
                ORVEX_TRACE(1, "Exception: %s", text.c_str());
            }
            else
            {
                ORVEX_TRACE(1, "%s Exception: %s", context.c_str(), text.c_str());
            }
        }
        if (in_logger && (traceOn || in_logger->GetLogLevel() >= LOG_ERROR))
        {
            in_logger->LogError(s_namespace, s_className, "dlopen", error);
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "Exception thrown during %s", "SharedLibrary::dlopen");
    }
    return nullptr;
}

}}
