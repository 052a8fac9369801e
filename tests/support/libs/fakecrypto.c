/* Cryptography libraries of other versions, for the wrapper tests. Each reports the version
   FAKE_VERSION (through SSLeay with FAKE_SSLEAY, through nothing with FAKE_NO_VERSION) and forwards
   the functions the wrapper needs to the system's libcrypto.so.3, opened privately. The library is
   not linked against libcrypto, so that a lookup in this library finds only what it defines.
     FAKE_V3          the functions of 3.0 and later (library context, fetched cipher)
     FAKE_OLD_INIT    the set-up functions of libraries older than 1.1
     FAKE_LOCKS       the six lock functions of libraries older than 1.1
   The fake_crypto_* functions let the tests make the random source predictable or failing and
   watch the set-up and lock calls. */
#include <dlfcn.h>
#include <stddef.h>
#include <stdlib.h>

#define FAKE_EXPORT __attribute__((visibility("default")))

static void* Real(const char* in_name)
{
    static void* library;
    if (!library)
    {
        library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
        {
            abort();
        }
    }
    void* function = dlsym(library, in_name);
    if (!function)
    {
        abort();
    }
    return function;
}

#define FORWARD(ret, name, params, args)                                  \
    FAKE_EXPORT ret name params                                           \
    {                                                                     \
        typedef ret(*Function) params;                                    \
        static Function real;                                             \
        if (!real)                                                        \
        {                                                                 \
            real = (Function) Real(#name);                                \
        }                                                                 \
        return real args;                                                 \
    }

#ifndef FAKE_NO_VERSION
#ifdef FAKE_SSLEAY
FAKE_EXPORT unsigned long SSLeay(void)
#else
FAKE_EXPORT unsigned long OpenSSL_version_num(void)
#endif
{
    return FAKE_VERSION;
}
#endif

FORWARD(unsigned long, ERR_get_error, (void), ())
FORWARD(void, ERR_clear_error, (void), ())
FORWARD(void, ERR_error_string_n, (unsigned long e, char* buf, size_t len), (e, buf, len))
FORWARD(void*, EVP_CIPHER_CTX_new, (void), ())
FORWARD(void, EVP_CIPHER_CTX_free, (void* c), (c))
FORWARD(int, EVP_CIPHER_CTX_ctrl, (void* c, int t, int a, void* p), (c, t, a, p))
FORWARD(int, EVP_EncryptInit_ex, (void* c, const void* t, void* e, const unsigned char* k, const unsigned char* i),
    (c, t, e, k, i))
FORWARD(int, EVP_EncryptUpdate, (void* c, unsigned char* o, int* ol, const unsigned char* i, int il),
    (c, o, ol, i, il))
FORWARD(int, EVP_EncryptFinal_ex, (void* c, unsigned char* o, int* ol), (c, o, ol))
FORWARD(int, EVP_DecryptInit_ex, (void* c, const void* t, void* e, const unsigned char* k, const unsigned char* i),
    (c, t, e, k, i))
FORWARD(int, EVP_DecryptUpdate, (void* c, unsigned char* o, int* ol, const unsigned char* i, int il),
    (c, o, ol, i, il))
FORWARD(int, EVP_DecryptFinal_ex, (void* c, unsigned char* o, int* ol), (c, o, ol))
FORWARD(const void*, EVP_aes_256_gcm, (void), ())
FORWARD(void, OPENSSL_cleanse, (void* p, size_t n), (p, n))

/* 0 forwards, 1 gives the bytes 0, 1, 2, ... (wrapping at 256) from the last reset, 2 fails. */
static int s_randMode;
static unsigned s_randNext;

FAKE_EXPORT void fake_crypto_set_rand(int in_mode)
{
    s_randMode = in_mode;
    s_randNext = 0;
}

FAKE_EXPORT int RAND_bytes(unsigned char* out_buffer, int in_length)
{
    typedef int (*Function)(unsigned char*, int);
    int i;
    if (1 == s_randMode)
    {
        for (i = 0; i < in_length; ++i)
        {
            out_buffer[i] = (unsigned char) (s_randNext++ & 0xFF);
        }
        return 1;
    }
    if (2 == s_randMode)
    {
        return 0;
    }
    return ((Function) Real("RAND_bytes"))(out_buffer, in_length);
}

#ifdef FAKE_V3
FORWARD(void*, OSSL_LIB_CTX_new, (void), ())
FORWARD(void, OSSL_LIB_CTX_free, (void* c), (c))
FORWARD(void*, EVP_CIPHER_fetch, (void* c, const char* a, const char* p), (c, a, p))
FORWARD(void, EVP_CIPHER_free, (void* c), (c))
FORWARD(int, OSSL_LIB_CTX_load_config, (void* c, const char* f), (c, f))
FORWARD(int, EVP_default_properties_enable_fips, (void* c, int e), (c, e))
#endif

/* The order of the set-up calls, as the letters c (configuration), a (algorithms), e (error
   strings). */
static char s_initCalls[16];

FAKE_EXPORT const char* fake_crypto_init_calls(void)
{
    return s_initCalls;
}

#ifdef FAKE_OLD_INIT
static size_t s_initCallCount;

static void RecordInit(char in_call)
{
    if (s_initCallCount + 1 < sizeof(s_initCalls))
    {
        s_initCalls[s_initCallCount++] = in_call;
    }
}

FAKE_EXPORT void OPENSSL_config(const char* in_name)
{
    RecordInit(in_name ? 'C' : 'c');
}

FAKE_EXPORT void OPENSSL_add_all_algorithms_conf(void)
{
    RecordInit('a');
}

FAKE_EXPORT void ERR_load_crypto_strings(void)
{
    RecordInit('e');
}
#endif

#ifdef FAKE_LOCKS
typedef void (*LockingFunction)(int, int, const char*, int);
typedef void* (*CreateFunction)(const char*, int);
typedef void (*LockFunction)(int, void*, const char*, int);
typedef void (*DestroyFunction)(void*, const char*, int);

static LockingFunction s_locking;
static CreateFunction s_create;
static LockFunction s_lock;
static DestroyFunction s_destroy;

FAKE_EXPORT int CRYPTO_num_locks(void)
{
    return 4;
}

FAKE_EXPORT void CRYPTO_set_locking_callback(LockingFunction in_function)
{
    s_locking = in_function;
}

FAKE_EXPORT LockingFunction CRYPTO_get_locking_callback(void)
{
    return s_locking;
}

FAKE_EXPORT void CRYPTO_set_dynlock_create_callback(CreateFunction in_function)
{
    s_create = in_function;
}

FAKE_EXPORT void CRYPTO_set_dynlock_lock_callback(LockFunction in_function)
{
    s_lock = in_function;
}

FAKE_EXPORT void CRYPTO_set_dynlock_destroy_callback(DestroyFunction in_function)
{
    s_destroy = in_function;
}

/* The callbacks as installed now: locking, create, lock, destroy. */
FAKE_EXPORT void fake_crypto_callbacks(void** out_callbacks)
{
    out_callbacks[0] = (void*) s_locking;
    out_callbacks[1] = (void*) s_create;
    out_callbacks[2] = (void*) s_lock;
    out_callbacks[3] = (void*) s_destroy;
}

static void OtherLocking(int in_mode, int in_number, const char* in_file, int in_line)
{
    (void) in_mode;
    (void) in_number;
    (void) in_file;
    (void) in_line;
}

/* Stands for another component of the process that installed its own locking callback. */
FAKE_EXPORT void fake_crypto_take_over_locking(void)
{
    s_locking = OtherLocking;
}
#endif
