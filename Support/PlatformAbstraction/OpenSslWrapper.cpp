/*
 * Loads the OpenSSL crypto library at run time and turns its exported symbols into a table of
 * function pointers. GetInstance asks the Platform for the shared wrapper, and WrapperFactory
 * builds it when needed: the SharedLibrary base receives the candidate names and a LibPred that
 * judges a library by its version, then the constructor resolves the functions and prepares the
 * AES-256-GCM cipher. For libraries up to 1.0.x, LibPred also initializes the library and installs
 * locking callbacks that work on the static s_sslCriticalSections. The destructor takes back those
 * callbacks if they are still installed.
 */
#include "Support/OpenSslWrapper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "Support/AutoArrayPtr.h"
#include "Support/CriticalSection.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SupportException.h"

#include "OutsideText.h"
#include "PlatformLog.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_wrapperNamespace = "Orvex::Support";
const char* const s_wrapperClass = "OpenSslWrapper";

// Listed from the newest versioned name to the oldest, with the unversioned name last.
const char* const DEFAULT_LIBRARY_NAMES[] = { "libcrypto.so.3", "libcrypto.so.1.1", "libcrypto.so" };

// Versions above this one (3.0.0 and later) have library contexts and fetched ciphers.
const unsigned long VERSION_3_0 = 0x2FFFFFFFul;
// The accepted range, counted from 0.9.8: up to 1.0.x through InitOldLib, up to 3.5.x as they are.
const std::uint32_t VERSION_0_9_8 = 0x00908000u;
// 0x00908000 plus this span is 0x100FFFFF, the highest 1.0.x number.
const std::uint32_t OLD_LIBRARY_SPAN = 0x0F7F7FFFu;
// 0x00908000 plus this span is 0x305FFFFF, the highest 3.5.x number.
const std::uint32_t ACCEPTED_SPAN = 0x2FCF7FFFu;

// Longer messages are cut by ERR_error_string_n, which keeps the terminator within this size.
const std::size_t CRYPTO_ERROR_TEXT_SIZE = 256;

std::string EscapedUTF8(const orvex_wstring& in_text)
{
    return SharedLibrary::Escape(in_text).GetAsUTF8();
}

// The critical sections behind the static locks of a library older than 1.1; replaced only
// while the callbacks are installed, during the wrapper's creation.
struct SslCriticalSections
{
    AutoArrayPtr<CriticalSection> m_sections;
    // Written with release after the array is in place and read with acquire in
    // SslLockingFunction, so a thread that sees the count also sees the sections it covers.
    std::atomic<int> m_count{ 0 };
};

// Static because the locking callback is a plain C function that gets no pointer to an object.
SslCriticalSections s_sslCriticalSections;

// Ends in an abort and not an exception, since the caller is C code inside OpenSSL, which an
// exception must not unwind through.
[[noreturn]] void InvalidLockMode(int in_mode)
{
    ORVEX_ABORT("Invalid mode passed from within openSSL %d", in_mode);
}

// Bit 1 enters and bit 2 leaves, with bit 1 tested first. Other bits are ignored, so mode 9 enters
// and mode 6 leaves, while mode 4 aborts. Read and write requests are thus not told apart, and
// each one excludes the others.
void LockOrUnlock(int in_mode, const CriticalSection& in_section)
{
    if (in_mode & 1)
    {
        in_section.Enter();
    }
    else if (in_mode & 2)
    {
        in_section.Leave();
    }
    else
    {
        InvalidLockMode(in_mode);
    }
}

// OpenSSL sees this only as an opaque DynamicLock pointer. The record owns its section, and
// SslDestroyDynamicLock deletes both.
struct DynamicLockRecord
{
    CriticalSection* m_section = nullptr;
};

// A name with a folder part is taken only as an absolute path of a file that, like its folder,
// nobody but root and this user can replace; a bare name goes through the loader's own search,
// as the default names do. The reason of a refusal goes to out_reason.
bool IsTrustedLibraryName(const std::string& in_name, std::string& out_reason)
{
    if (std::string::npos == in_name.find('/'))
    {
        return true;
    }
    if ('/' != in_name[0])
    {
        out_reason = "a path with a folder must be absolute";
        return false;
    }
    // Symbolic links are resolved first, so the checks below look at the real file and its real
    // folder and not at a link. The buffer comes from malloc and needs free.
    char* resolved = realpath(in_name.c_str(), nullptr);
    if (!resolved)
    {
        // Not there: the loader reports it.
        return true;
    }
    const std::string path(resolved);
    std::free(resolved);
    // For /opt/lib/libcrypto.so the last slash is at 8 and the folder is /opt/lib. For
    // /libcrypto.so it is at 0, and the minimum of 1 keeps the root folder from becoming an empty
    // string.
    const std::string folder = path.substr(0, std::max<std::size_t>(1, path.find_last_of('/')));
    const uid_t user = geteuid();
    struct stat file;
    struct stat directory;
    if ((0 != stat(path.c_str(), &file)) || (0 != stat(folder.c_str(), &directory)))
    {
        return true;
    }
    // The owner must be root or the effective user, and neither group nor others may write: mode
    // 0755 passes, 0775 is refused.
    if (((0 != file.st_uid) && (user != file.st_uid)) || (0 != (file.st_mode & (S_IWGRP | S_IWOTH))))
    {
        out_reason = "the file " + path + " may be changed by other users";
        return false;
    }
    // In a folder with the sticky bit, users cannot rename or delete files that belong to others,
    // so mode 1777 does not count as shared while 0777 does.
    const bool folderShared = (0 != (directory.st_mode & (S_IWGRP | S_IWOTH))) && (0 == (directory.st_mode & S_ISVTX));
    if (((0 != directory.st_uid) && (user != directory.st_uid)) || folderShared)
    {
        out_reason = "the folder " + folder + " may be changed by other users";
        return false;
    }
    return true;
}

// An override replaces the default names entirely. If it is refused the load fails with an
// exception and does not fall back to the defaults. This runs while the base class is being
// initialized, before the members of OpenSslWrapper exist, so the logger has to be passed in.
std::vector<orvex_wstring> CandidateNames(ILogger* in_logger)
{
    const std::string overridden = OrvexSettingReader::ReadSetting("OPENSSLWRAPPER_LIB_NAME");
    std::vector<orvex_wstring> names;
    if (overridden.empty())
    {
        for (const char* name : DEFAULT_LIBRARY_NAMES)
        {
            names.push_back(orvex_wstring(name));
        }
        return names;
    }
    const orvex_wstring name = Impl::FromUTF8(overridden);
    PLATFORM_LOG(in_logger, LOG_INFO, s_wrapperNamespace, s_wrapperClass, "OpenSslWrapper", "OpenSSL library name was overriden to %s",
        EscapedUTF8(name).c_str());
    std::string reason;
    if (!IsTrustedLibraryName(overridden, reason))
    {
        PLATFORM_LOG(in_logger, LOG_WARNING, s_wrapperNamespace, s_wrapperClass, "OpenSslWrapper", "%s not loaded: %s",
            EscapedUTF8(name).c_str(), reason.c_str());
        ORVEX_THROW(SupportException(SupportError(OV_ERR_LIBS_LOAD), std::vector<orvex_wstring>{ SharedLibrary::Escape(name) }));
    }
    names.push_back(name);
    return names;
}

// The pointer type is taken from the variable being filled and nothing checks it against the real
// function, so each declaration must match the OpenSSL signature. Callers passing false for
// in_required must test for null before calling.
template <class F>
void ResolveFunction(const SharedLibrary& in_library, F& out_function, const char* in_name, bool in_required)
{
    out_function = reinterpret_cast<F>(in_library.GetSymbol(in_name, in_required));
}

// Frees a library context unless construction got past its last failure.
class LibraryContextGuard
{
public:
    // Needed because a constructor that throws never reaches its own destructor. It refers to the
    // wrapper's member itself, so it sees a context created after the guard.
    LibraryContextGuard(OpenSslWrapper::LibraryContext*& io_context, void (*in_free)(OpenSslWrapper::LibraryContext*)) :
        m_context(io_context),
        m_free(in_free)
    {
    }
    ~LibraryContextGuard()
    {
        if (m_context && m_free)
        {
            m_free(m_context);
            m_context = nullptr;
        }
    }
    // From here on the context belongs to the wrapper, whose destructor frees it.
    void Dismiss() { m_free = nullptr; }

private:
    OpenSslWrapper::LibraryContext*& m_context;
    void (*m_free)(OpenSslWrapper::LibraryContext*);
};

class WrapperFactory : public Platform::OpenSSLWrapperFactory
{
public:
    explicit WrapperFactory(ILogger* in_logger) : m_logger(in_logger) {}
    // The predicate is const, yet it carries results: while the base class loads the library it
    // stores the version and any callbacks, which the wrapper's constructor then reads.
    const OpenSslWrapper* Create() const override
    {
        const OpenSslWrapper::LibPred predicate(m_logger);
        return new OpenSslWrapper(m_logger, predicate);
    }

private:
    ILogger* m_logger;
};

} // namespace

// The four callbacks handed to libraries older than 1.1 -------------------------------------------

extern "C" {

// Lock numbers start at 1 and map to the section one lower. With 41 locks, number 41 uses index
// 40, while 0 and 42 abort.
static void SslLockingFunction(int in_mode, int in_lockNumber, const char*, int)
{
    const int count = s_sslCriticalSections.m_count.load(std::memory_order_acquire);
    if ((in_lockNumber < 1) || (in_lockNumber > count))
    {
        ORVEX_ABORT("Invalid lock number passed from within openSSL %d (%d locks)", in_lockNumber, count);
    }
    LockOrUnlock(in_mode, s_sslCriticalSections.m_sections.Get()[in_lockNumber - 1]);
}

static OpenSslWrapper::DynamicLock* SslCreateDynamicLock(const char*, int)
{
    DynamicLockRecord* record = nullptr;
    // No exception may escape into OpenSSL, so a failed allocation is reported as null. If only
    // the section fails, the record is deleted.
    try
    {
        record = new DynamicLockRecord();
        record->m_section = new CriticalSection();
        return reinterpret_cast<OpenSslWrapper::DynamicLock*>(record);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Exception thrown during SslCreateDynamicLock");
        delete record;
        return nullptr;
    }
}

static void SslUseDynamicLock(int in_mode, OpenSslWrapper::DynamicLock* in_lock, const char*, int)
{
    LockOrUnlock(in_mode, *reinterpret_cast<DynamicLockRecord*>(in_lock)->m_section);
}

static void SslDestroyDynamicLock(OpenSslWrapper::DynamicLock* in_lock, const char*, int)
{
    DynamicLockRecord* record = reinterpret_cast<DynamicLockRecord*>(in_lock);
    if (record)
    {
        delete record->m_section;
        delete record;
    }
}

}

// OpenSSLLockingCallbacks -------------------------------------------------------------------------

OpenSslWrapper::OpenSSLLockingCallbacks::OpenSSLLockingCallbacks(const SharedLibrary& in_library)
{
    // These lookups are optional: a missing function is left for AllCallbacksResolved to report
    // and does not by itself reject the library.
    ResolveFunction(in_library, CRYPTO_num_locks, "CRYPTO_num_locks", false);
    ResolveFunction(in_library, CRYPTO_set_locking_callback, "CRYPTO_set_locking_callback", false);
    ResolveFunction(in_library, CRYPTO_get_locking_callback, "CRYPTO_get_locking_callback", false);
    ResolveFunction(in_library, CRYPTO_set_dynlock_create_callback, "CRYPTO_set_dynlock_create_callback", false);
    ResolveFunction(in_library, CRYPTO_set_dynlock_lock_callback, "CRYPTO_set_dynlock_lock_callback", false);
    ResolveFunction(in_library, CRYPTO_set_dynlock_destroy_callback, "CRYPTO_set_dynlock_destroy_callback", false);
}

bool OpenSslWrapper::OpenSSLLockingCallbacks::AllCallbacksResolved(
    ILogger* in_logger, const orvex_wstring& in_libraryPath) const
{
    const std::pair<const void*, const char*> functions[] = {
        { reinterpret_cast<const void*>(CRYPTO_num_locks), "CRYPTO_num_locks" },
        { reinterpret_cast<const void*>(CRYPTO_set_locking_callback), "CRYPTO_set_locking_callback" },
        { reinterpret_cast<const void*>(CRYPTO_get_locking_callback), "CRYPTO_get_locking_callback" },
        { reinterpret_cast<const void*>(CRYPTO_set_dynlock_create_callback), "CRYPTO_set_dynlock_create_callback" },
        { reinterpret_cast<const void*>(CRYPTO_set_dynlock_lock_callback), "CRYPTO_set_dynlock_lock_callback" },
        { reinterpret_cast<const void*>(CRYPTO_set_dynlock_destroy_callback), "CRYPTO_set_dynlock_destroy_callback" },
    };
    // Stops at the first missing function, so the log names only that one.
    for (const auto& function : functions)
    {
        if (!function.first)
        {
            PLATFORM_LOG(in_logger, LOG_WARNING, s_wrapperNamespace, s_wrapperClass, "AllCallbacksResolved", "Couldn't resolve %s from %s",
                function.second, EscapedUTF8(in_libraryPath).c_str());
            return false;
        }
    }
    return true;
}

// LibPred -----------------------------------------------------------------------------------------

OpenSslWrapper::LibPred::LibPred(ILogger* in_logger) : m_logger(in_logger), m_version(0) {}

bool OpenSslWrapper::LibPred::IsAcceptable(const SharedLibrary& in_library) const
{
    // The same predicate may judge several candidates, so callbacks recorded for an earlier one
    // must not carry over to this one.
    m_lockingCallbacks.reset();
    typedef unsigned long (*VersionGetter)();
    const char* getterName = "OpenSSL_version_num";
    VersionGetter getter = reinterpret_cast<VersionGetter>(in_library.GetSymbol(getterName, false));
    // SSLeay is the name this function had before OpenSSL 1.1.
    if (!getter)
    {
        getterName = "SSLeay";
        getter = reinterpret_cast<VersionGetter>(in_library.GetSymbol(getterName, false));
    }
    const std::string path = EscapedUTF8(in_library.GetPath());
    if (!getter)
    {
        PLATFORM_LOG(m_logger, LOG_WARNING, s_wrapperNamespace, "LibPred", "IsAcceptable",
            "Couldn't resolve any OpenSSL version getter function, can't determine library version of %s.",
            path.c_str());
        return false;
    }
    m_version = getter();
    PLATFORM_LOG(m_logger, LOG_TRACE, s_wrapperNamespace, "LibPred", "IsAcceptable", "%s -> %s() => 0x%lX", path.c_str(),
        getterName, m_version);
    // The unsigned subtraction checks both ends at once, since versions below 0.9.8 wrap to a huge
    // distance and are refused. Version 0x1000200F gives 0x0F6FA00F and goes to InitOldLib;
    // 0x1010100F gives 0x0F7F900F, past the old span but within the accepted one.
    const std::uint32_t distance = static_cast<std::uint32_t>(m_version) - VERSION_0_9_8;
    if (distance <= OLD_LIBRARY_SPAN)
    {
        return InitOldLib(in_library);
    }
    return distance <= ACCEPTED_SPAN;
}

// Returns false only when an initialization function is missing. Returning true does not mean that
// callbacks were installed: m_lockingCallbacks is filled only when this call set them, and the
// destructor relies on that.
bool OpenSslWrapper::LibPred::InitOldLib(const SharedLibrary& in_library) const
{
    void (*configure)(const char*) = nullptr;
    void (*addAlgorithms)() = nullptr;
    void (*loadErrorStrings)() = nullptr;
    ResolveFunction(in_library, configure, "OPENSSL_config", false);
    ResolveFunction(in_library, addAlgorithms, "OPENSSL_add_all_algorithms_conf", false);
    ResolveFunction(in_library, loadErrorStrings, "ERR_load_crypto_strings", false);
    const char* missing = !configure ? "OPENSSL_config"
        : !addAlgorithms             ? "OPENSSL_add_all_algorithms_conf"
        : !loadErrorStrings          ? "ERR_load_crypto_strings"
                                     : nullptr;
    if (missing)
    {
        PLATFORM_LOG(m_logger, LOG_WARNING, s_wrapperNamespace, "LibPred", "InitOldLib",
            "Couldn't resolve %s in %s, so cannot initialize pre-1.1 OpenSSL library.", missing,
            EscapedUTF8(in_library.GetPath()).c_str());
        return false;
    }
    // A null name selects the default configuration section.
    configure(nullptr);
    addAlgorithms();
    loadErrorStrings();

    const OpenSSLLockingCallbacks callbacks(in_library);
    if (!callbacks.AllCallbacksResolved(m_logger, in_library.GetPath()))
    {
        return true;
    }
    if (callbacks.CRYPTO_get_locking_callback())
    {
        // Another component of the process looks after the locks.
        return true;
    }
    const std::uint32_t count =
        orvex_number_cast_throw<std::uint32_t>(callbacks.CRYPTO_num_locks(), __func__, __FILE__, __LINE__);
    AutoArrayPtr<CriticalSection> sections(count);
    // With the count at 0, no lock number passes the range check while the array is being
    // replaced. The new count is stored only once the sections are in place.
    s_sslCriticalSections.m_count.store(0, std::memory_order_release);
    s_sslCriticalSections.m_sections = std::move(sections);
    s_sslCriticalSections.m_count.store(static_cast<int>(count), std::memory_order_release);

    // Installed after the sections are ready, because the library may ask for a lock as soon as
    // the callback is set.
    callbacks.CRYPTO_set_locking_callback(&SslLockingFunction);
    callbacks.CRYPTO_set_dynlock_create_callback(&SslCreateDynamicLock);
    callbacks.CRYPTO_set_dynlock_lock_callback(&SslUseDynamicLock);
    callbacks.CRYPTO_set_dynlock_destroy_callback(&SslDestroyDynamicLock);
    m_lockingCallbacks = callbacks;
    return true;
}

// OpenSslWrapper ----------------------------------------------------------------------------------

OpenSslWrapper::OpenSslWrapper(ILogger* in_logger, const LibPred& in_predicate) :
    SharedLibrary(CandidateNames(in_logger), in_predicate, in_logger),
    m_logger(in_logger),
    m_version(in_predicate.GetVersion()),
    m_osslLibCtx(nullptr),
    m_cipher(nullptr)
{
    // The base class is constructed before the members, so the library is already loaded here and
    // the predicate already held its version when m_version was set. These functions are required
    // whatever the version.
    ResolveFunction(*this, ERR_get_error, "ERR_get_error", true);
    ResolveFunction(*this, ERR_clear_error, "ERR_clear_error", true);
    ResolveFunction(*this, ERR_error_string_n, "ERR_error_string_n", true);
    ResolveFunction(*this, EVP_CIPHER_CTX_new, "EVP_CIPHER_CTX_new", true);
    ResolveFunction(*this, EVP_CIPHER_CTX_free, "EVP_CIPHER_CTX_free", true);
    ResolveFunction(*this, EVP_CIPHER_CTX_ctrl, "EVP_CIPHER_CTX_ctrl", true);
    ResolveFunction(*this, EVP_EncryptInit_ex, "EVP_EncryptInit_ex", true);
    ResolveFunction(*this, EVP_EncryptUpdate, "EVP_EncryptUpdate", true);
    ResolveFunction(*this, EVP_EncryptFinal_ex, "EVP_EncryptFinal_ex", true);
    ResolveFunction(*this, EVP_DecryptInit_ex, "EVP_DecryptInit_ex", true);
    ResolveFunction(*this, EVP_DecryptUpdate, "EVP_DecryptUpdate", true);
    ResolveFunction(*this, EVP_DecryptFinal_ex, "EVP_DecryptFinal_ex", true);
    ResolveFunction(*this, m_cipher256GcmFct, "EVP_aes_256_gcm", true);
    ResolveFunction(*this, RAND_bytes, "RAND_bytes", true);
    ResolveFunction(*this, OPENSSL_cleanse, "OPENSSL_cleanse", true);
    // Doubles as the required flag for the functions introduced with 3.0. In older libraries they
    // may be missing, and later code tests the pointers.
    const bool version3 = m_version > VERSION_3_0;
    ResolveFunction(*this, OSSL_LIB_CTX_new, "OSSL_LIB_CTX_new", version3);
    ResolveFunction(*this, OSSL_LIB_CTX_free, "OSSL_LIB_CTX_free", version3);
    ResolveFunction(*this, m_cipherFetch, "EVP_CIPHER_fetch", version3);
    ResolveFunction(*this, EVP_CIPHER_free, "EVP_CIPHER_free", version3);

    m_lockingCallbacks = in_predicate.GetLockingCallbacks();

    // Has to follow the lookup of OSSL_LIB_CTX_free, whose value is copied here. For older
    // libraries the context stays null and the guard does nothing.
    LibraryContextGuard contextGuard(m_osslLibCtx, OSSL_LIB_CTX_free);
    if (version3)
    {
        ERR_clear_error();
        m_osslLibCtx = OSSL_LIB_CTX_new();
        if (!m_osslLibCtx)
        {
            ThrowLibraryError("Unable initialize OpenSSL", "OSSL_LIB_CTX_new()");
        }
        int (*loadConfig)(LibraryContext*, const char*) = nullptr;
        ResolveFunction(*this, loadConfig, "OSSL_LIB_CTX_load_config", true);
        ERR_clear_error();
        // A null file name means the default configuration file. It is loaded before the FIPS
        // switch and the fetch because it can activate the providers that those depend on.
        loadConfig(m_osslLibCtx, nullptr);
    }

    // Must come before the cipher is fetched, since the default properties set here steer later
    // fetches from this context. Without a context, as with libraries before 3.0, a FIPS request
    // is an error and is not ignored.
    if (OrvexSettingReader::GetEnableFIPS())
    {
        if (!m_osslLibCtx)
        {
            ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
                std::vector<orvex_wstring>{ orvex_wstring("OpenSslWrapper()"),
                    orvex_wstring("FIPS not supported by loaded OpenSSL version.") }));
        }
        int (*enableFips)(LibraryContext*, int) = nullptr;
        ResolveFunction(*this, enableFips, "EVP_default_properties_enable_fips", true);
        ERR_clear_error();
        if (0 == enableFips(m_osslLibCtx, 1))
        {
            ThrowLibraryError("Unable to enable FIPS", "EVP_default_properties_enable_fips()");
        }
    }

    ERR_clear_error();
    // A fetched cipher is owned by the wrapper and must be freed, while the one from
    // EVP_aes_256_gcm is a constant of the library and must not be.
    if (m_cipherFetch)
    {
        m_cipher = m_cipherFetch(m_osslLibCtx, "aes-256-gcm", nullptr);
        if (!m_cipher)
        {
            ThrowLibraryError("Unable to fetch the aes-256-gcm cipher", "m_cipherFetch(m_osslLibCtx, \"aes-256-gcm\", NULL)");
        }
    }
    else
    {
        m_cipher = m_cipher256GcmFct();
        if (!m_cipher)
        {
            ThrowLibraryError("Unable to get the aes-256-gcm cipher", "m_cipher256GcmFct()");
        }
    }
    // Nothing after this point raises a library error, so the context can pass to the wrapper.
    contextGuard.Dismiss();
    // The count of one stands for the reference held by whoever receives the new wrapper; Release
    // gives it back.
    OverrideInitialReferenceCount(1);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

OpenSslWrapper::~OpenSslWrapper()
{
    if (m_lockingCallbacks)
    {
        // The callbacks are cleared only if the library still points to this one; otherwise the
        // locks of another component would be switched off.
        if (m_lockingCallbacks->CRYPTO_get_locking_callback() == &SslLockingFunction)
        {
            m_lockingCallbacks->CRYPTO_set_locking_callback(nullptr);
            m_lockingCallbacks->CRYPTO_set_dynlock_create_callback(nullptr);
            m_lockingCallbacks->CRYPTO_set_dynlock_lock_callback(nullptr);
            m_lockingCallbacks->CRYPTO_set_dynlock_destroy_callback(nullptr);
        }
        else
        {
            ORVEX_TRACE(1, "%s",
                "CRYPTO_get_locking_callback() returned a different address than we previously set using "
                "CRYPTO_set_locking_callback(). Assume that some other component in the process has taken over this "
                "task, so don't unset the callbacks.");
        }
    }
    // The cipher goes before the context it was fetched from. EVP_CIPHER_free is null for
    // libraries without fetched ciphers, which keeps a constant cipher from being freed.
    if (EVP_CIPHER_free && m_cipher)
    {
        EVP_CIPHER_free(const_cast<Cipher*>(m_cipher));
    }
    if (m_osslLibCtx)
    {
        OSSL_LIB_CTX_free(m_osslLibCtx);
    }
}

// ERR_get_error removes the oldest entry from the calling thread's queue, so a second call does
// not return the same text. Callers keep the result if they need it twice.
std::string OpenSslWrapper::GetErrorText() const
{
    char text[CRYPTO_ERROR_TEXT_SIZE] = { 0 };
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    return text;
}

// The reason passed in goes only to the log; the exception carries the step and the library's own
// text.
void OpenSslWrapper::ThrowLibraryError(const char* in_reason, const char* in_step) const
{
    const std::string reason = GetErrorText();
    PLATFORM_LOG(m_logger, LOG_ERROR, s_wrapperNamespace, s_wrapperClass, "OpenSslWrapper", "OpenSSL related error: '%s' - reason: '%s'",
        in_reason, reason.c_str());
    ORVEX_THROW(SupportException(SupportError(OV_ERR_SWAP_ENCRYPT),
        std::vector<orvex_wstring>{ orvex_wstring(in_step), Impl::FromUTF8(reason) }));
}

SharedPtr<const OpenSslWrapper> OpenSslWrapper::GetInstance(ILogger* in_logger)
{
    Platform* platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    // The factory lives only for this call, so the Platform must not keep it. A newly built
    // wrapper keeps the logger of the call that caused its creation.
    const WrapperFactory factory(in_logger);
    return SharedPtr<const OpenSslWrapper>(platform->GetOrCreateOpenSSLWrapper(factory));
}

// Gives back one reference and does not delete the wrapper directly, because other holders may
// still be using it.
void OpenSslWrapperDeleter::Free(const OpenSslWrapper* in_wrapper)
{
    if (in_wrapper)
    {
        in_wrapper->Release();
    }
}

}}
