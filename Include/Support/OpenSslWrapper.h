// The system's cryptography library, opened by the dynamic loader on first use and shared, read
// only, by reference count. It resolves by name the functions that the swap-file encryption
// calls, accepts only library versions from 0.9.8 to 3.5.x, sets up libraries older than 1.1
// (configuration, algorithm tables, error strings, thread-locking callbacks), gives libraries
// from 3.0 on a library context of their own (FIPS mode on request) and holds the AES-256-GCM
// cipher. One wrapper exists per platform object (Platform::GetOrCreateOpenSSLWrapper).
//
// The library's types and functions are declared here as the library exports them; no header of
// the library is used.
#ifndef ORVEX_SUPPORT_OPENSSLWRAPPER_H
#define ORVEX_SUPPORT_OPENSSLWRAPPER_H

#include <cstddef>
#include <optional>
#include <string>

#include "Support/SharedLibrary.h"
#include "Support/SharedPtr.h"
#include "Support/ThreadSafeSharedObject.h"

namespace Orvex { namespace Support {

class ILogger;

class OpenSslWrapper : public ThreadSafeSharedObject, public SharedLibrary
{
public:
    // Opaque objects of the library.
    struct CipherContext;
    struct Cipher;
    struct LibraryContext;
    struct Engine;
    struct DynamicLock;

    // The callbacks that libraries older than 1.1 take for their locks.
    typedef void (*LockingFunction)(int in_mode, int in_lockNumber, const char* in_file, int in_line);
    typedef DynamicLock* (*DynamicLockCreateFunction)(const char* in_file, int in_line);
    typedef void (*DynamicLockLockFunction)(int in_mode, DynamicLock* in_lock, const char* in_file, int in_line);
    typedef void (*DynamicLockDestroyFunction)(DynamicLock* in_lock, const char* in_file, int in_line);

    // The six lock functions of a library older than 1.1, each null when the library lacks it.
    class OpenSSLLockingCallbacks
    {
    public:
        explicit OpenSSLLockingCallbacks(const SharedLibrary& in_library);

        // True when all six were found; otherwise a warning names the first one missing.
        bool AllCallbacksResolved(ILogger* in_logger, const orvex_wstring& in_libraryPath) const;

        int (*CRYPTO_num_locks)();
        void (*CRYPTO_set_locking_callback)(LockingFunction);
        LockingFunction (*CRYPTO_get_locking_callback)();
        void (*CRYPTO_set_dynlock_create_callback)(DynamicLockCreateFunction);
        void (*CRYPTO_set_dynlock_lock_callback)(DynamicLockLockFunction);
        void (*CRYPTO_set_dynlock_destroy_callback)(DynamicLockDestroyFunction);
    };

    // Accepts a library by its version number, and sets up one older than 1.1; records the
    // version and the lock functions it installed for the wrapper's construction.
    class LibPred : public SharedLibrary::Predicate
    {
    public:
        explicit LibPred(ILogger* in_logger);

        bool IsAcceptable(const SharedLibrary& in_library) const override;

        // Configuration, algorithm tables, error strings and, unless another component of the
        // process did so, the locking callbacks of a library older than 1.1.
        bool InitOldLib(const SharedLibrary& in_library) const;

        unsigned long GetVersion() const { return m_version; }
        const std::optional<OpenSSLLockingCallbacks>& GetLockingCallbacks() const { return m_lockingCallbacks; }

    private:
        ILogger* m_logger;
        mutable unsigned long m_version;
        mutable std::optional<OpenSSLLockingCallbacks> m_lockingCallbacks;
    };

    // Opens the library named by the setting "OPENSSLWRAPPER_LIB_NAME", else the first of
    // "libcrypto.so.3", "libcrypto.so.1.1" and "libcrypto.so" that opens and that the predicate
    // accepts. Failures raise "SwapFileEncryptErr", "LibsLoadErr" or "LibFunctLoadErr". The new
    // wrapper holds one reference.
    OpenSslWrapper(ILogger* in_logger, const LibPred& in_predicate);

    ~OpenSslWrapper() override;

    // The platform's wrapper, created on the first call; one more reference. The platform
    // object must exist.
    static SharedPtr<const OpenSslWrapper> GetInstance(ILogger* in_logger);

    // The library's version number.
    unsigned long GetVersion() const { return m_version; }

    // The library context (null below 3.0) and the AES-256-GCM cipher.
    LibraryContext* GetLibraryContext() const { return m_osslLibCtx; }
    const Cipher* GetCipher() const { return m_cipher; }

    // The text of the oldest error of the calling thread's queue.
    std::string GetErrorText() const;

    OpenSslWrapper(const OpenSslWrapper&) = delete;
    OpenSslWrapper& operator=(const OpenSslWrapper&) = delete;

    // The library's functions, called directly by the users of the wrapper.
    unsigned long (*ERR_get_error)();
    void (*ERR_clear_error)();
    void (*ERR_error_string_n)(unsigned long in_error, char* out_buffer, std::size_t in_length);
    CipherContext* (*EVP_CIPHER_CTX_new)();
    void (*EVP_CIPHER_CTX_free)(CipherContext*);
    int (*EVP_CIPHER_CTX_ctrl)(CipherContext*, int in_type, int in_argument, void* io_pointer);
    int (*EVP_EncryptInit_ex)(CipherContext*, const Cipher*, Engine*, const unsigned char* in_key,
        const unsigned char* in_iv);
    int (*EVP_EncryptUpdate)(CipherContext*, unsigned char* out_data, int* out_length, const unsigned char* in_data,
        int in_length);
    int (*EVP_EncryptFinal_ex)(CipherContext*, unsigned char* out_data, int* out_length);
    int (*EVP_DecryptInit_ex)(CipherContext*, const Cipher*, Engine*, const unsigned char* in_key,
        const unsigned char* in_iv);
    int (*EVP_DecryptUpdate)(CipherContext*, unsigned char* out_data, int* out_length, const unsigned char* in_data,
        int in_length);
    int (*EVP_DecryptFinal_ex)(CipherContext*, unsigned char* out_data, int* out_length);
    const Cipher* (*m_cipher256GcmFct)();
    int (*RAND_bytes)(unsigned char* out_buffer, int in_length);
    void (*OPENSSL_cleanse)(void* io_buffer, std::size_t in_length);
    LibraryContext* (*OSSL_LIB_CTX_new)();
    void (*OSSL_LIB_CTX_free)(LibraryContext*);
    Cipher* (*m_cipherFetch)(LibraryContext*, const char* in_algorithm, const char* in_properties);
    void (*EVP_CIPHER_free)(Cipher*);

private:
    [[noreturn]] void ThrowLibraryError(const char* in_reason, const char* in_step) const;

    ILogger* m_logger;
    unsigned long m_version;
    std::optional<OpenSSLLockingCallbacks> m_lockingCallbacks;
    LibraryContext* m_osslLibCtx;
    const Cipher* m_cipher;
};

// Gives back the holder's reference; the last reference deletes the wrapper.
struct OpenSslWrapperDeleter
{
    static void Free(const OpenSslWrapper* in_wrapper);
    void operator()(const OpenSslWrapper* in_wrapper) const { Free(in_wrapper); }
};

}}

#endif
