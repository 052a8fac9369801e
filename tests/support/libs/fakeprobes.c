/* Libraries that export the probe symbols of the real managers in odd combinations: both iODBC's
   and unixODBC's (FAKE_BOTH_MANAGERS), or unixODBC's without ODBCGetTryWaitValue (an old
   unixODBC). */
#define FAKE_EXPORT __attribute__((visibility("default")))

FAKE_EXPORT int uodbc_get_stats(void)
{
    return 0;
}

#ifdef FAKE_BOTH_MANAGERS
FAKE_EXPORT const char* iodbc_version = "03.52.0000.0000";
FAKE_EXPORT int ODBCGetTryWaitValue(void)
{
    return 0;
}
#endif
