/* Stands for a host process that switches the single-step hook on: loaded with global symbols,
   it exports the key under which each thread keeps its step handle. */
#include <pthread.h>

static pthread_key_t g_key;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;

static void MakeKey(void)
{
    pthread_key_create(&g_key, 0);
}

__attribute__((visibility("default"))) pthread_key_t* Orvex_GetStepKey(void)
{
    pthread_once(&g_once, MakeKey);
    return &g_key;
}
