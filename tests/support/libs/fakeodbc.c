/* A stand-in driver-manager library for the stack-walk tests: its file name looks like a manager
   library's and it exports one manager probe symbol. Each entry point calls back into the test
   from inside a function named like a manager's, so that the callback runs with a manager frame
   on the stack. */
#define FAKE_EXPORT __attribute__((visibility("default"), noinline))

FAKE_EXPORT const char* getFileVersionString(void)
{
    return "07.16.0001";
}

typedef int (*FakeCallback)(void* in_context);

static volatile int g_after;

/* The volatile store after the call keeps the frame (no tail call). */
#define FAKE_CALLER(Name)                                  \
    FAKE_EXPORT int Name(FakeCallback in_callback, void* in_context) \
    {                                                      \
        int result = in_callback(in_context);              \
        g_after = result;                                  \
        return result + 0 * g_after;                       \
    }

FAKE_CALLER(SQLGetDiagRecW)
FAKE_CALLER(SQLExecDirect)
FAKE_CALLER(fake_dm_dispatch)
