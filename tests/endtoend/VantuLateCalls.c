/* Calls on a statement that another thread's disconnect or free overtakes. The library is the
   driver itself (loaded without a driver manager) or unixODBC's libodbc; its functions are looked
   up by name, so that one program serves both.

     vantu_late_calls <library> <connection string> <rounds> [--driver <driver library>] <case>...

   With --driver the set-up and the release go through the library (the driver manager) and the
   late calls to the driver's own functions, with the driver's handle of the statement
   (SQLGetInfo SQL_DRIVER_HSTMT): a driver manager without its own locks (Threading = 0) would
   otherwise race the release of its own handle, and what is looked at is the driver.

   A case is <call>:<release>. The call, made again and again on one statement by a second thread
   from a moment before the release on, is one of close (SQLFreeStmt SQL_CLOSE), execute
   (SQLExecDirect, then SQLFreeStmt SQL_CLOSE), fetch (SQLFetch over a long result), getdata
   (SQLGetData of the fetched row), colattribute (SQLColAttribute), diagrec (SQLGetDiagRec of the
   statement's record) or info (SQLGetInfo on the connection). The release is disconnect
   (SQLDisconnect, again while it answers HY010), freeconn (the same, then SQLFreeHandle of the
   connection), freestmt (SQLFreeHandle of the statement) or freedesc (SQLFreeHandle of the explicit
   row descriptor the statement fetches into; the calls go on afterwards and must still succeed).
   Writes "case <case> rounds <n> calls <calls> last <code>" per case; a call that ends otherwise
   than with success, no data, an error of a closed statement or, once the statement is gone,
   SQL_INVALID_HANDLE writes "unexpected ..." and the program exits 1. A crash or a hang is what
   the program is for. */
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define LONG_RESULT "SELECT * FROM generated.rows_10000000"

typedef SQLRETURN (*AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN (*FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN (*SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                     SQLUSMALLINT);
typedef SQLRETURN (*HandleFn)(SQLHANDLE);
typedef SQLRETURN (*FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN (*ExecDirectFn)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
typedef SQLRETURN (*GetDataFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*BindColFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*ColAttributeFn)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                    SQLLEN*);
typedef SQLRETURN (*GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                                  SQLSMALLINT*);
typedef SQLRETURN (*SetStmtAttrFn)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*GetInfoFn)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);

struct Functions
{
    AllocHandleFn AllocHandle;
    FreeHandleFn FreeHandle;
    SetEnvAttrFn SetEnvAttr;
    DriverConnectFn DriverConnect;
    HandleFn Disconnect;
    HandleFn Fetch;
    FreeStmtFn FreeStmt;
    ExecDirectFn ExecDirect;
    GetDataFn GetData;
    BindColFn BindCol;
    ColAttributeFn ColAttribute;
    GetDiagRecFn GetDiagRec;
    SetStmtAttrFn SetStmtAttr;
    GetInfoFn GetInfo;
};

/* The functions of the library: odbc for the set-up and the release, calls for the late calls
   (the driver's own under a driver manager, see main). */
static struct Functions odbc;
static struct Functions calls;
static int callsToDriver = 0;

static void* Find(void* in_library, const char* in_name)
{
    void* function = dlsym(in_library, in_name);
    if (NULL == function)
    {
        fprintf(stderr, "no %s in the library\n", in_name);
        exit(2);
    }
    return function;
}

static void Load(const char* in_path, int in_flags, struct Functions* out_functions)
{
    struct Functions odbc;
    void* library = dlopen(in_path, in_flags);
    if (NULL == library)
    {
        fprintf(stderr, "cannot load %s: %s\n", in_path, dlerror());
        exit(2);
    }
    odbc.AllocHandle = (AllocHandleFn)Find(library, "SQLAllocHandle");
    odbc.FreeHandle = (FreeHandleFn)Find(library, "SQLFreeHandle");
    odbc.SetEnvAttr = (SetEnvAttrFn)Find(library, "SQLSetEnvAttr");
    odbc.DriverConnect = (DriverConnectFn)Find(library, "SQLDriverConnect");
    odbc.Disconnect = (HandleFn)Find(library, "SQLDisconnect");
    odbc.Fetch = (HandleFn)Find(library, "SQLFetch");
    odbc.FreeStmt = (FreeStmtFn)Find(library, "SQLFreeStmt");
    odbc.ExecDirect = (ExecDirectFn)Find(library, "SQLExecDirect");
    odbc.GetData = (GetDataFn)Find(library, "SQLGetData");
    odbc.BindCol = (BindColFn)Find(library, "SQLBindCol");
    odbc.ColAttribute = (ColAttributeFn)Find(library, "SQLColAttribute");
    odbc.GetDiagRec = (GetDiagRecFn)Find(library, "SQLGetDiagRec");
    odbc.SetStmtAttr = (SetStmtAttrFn)Find(library, "SQLSetStmtAttr");
    odbc.GetInfo = (GetInfoFn)Find(library, "SQLGetInfo");
    *out_functions = odbc;
}

static int Succeeded(SQLRETURN in_rc)
{
    return (SQL_SUCCESS == in_rc) || (SQL_SUCCESS_WITH_INFO == in_rc);
}

static const char* State(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    static SQLCHAR state[6];
    SQLCHAR text[512];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    strcpy((char*)state, "-----");
    odbc.GetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length);
    return (const char*)state;
}

static void Require(SQLRETURN in_rc, const char* in_what, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    if (!Succeeded(in_rc))
    {
        printf("unexpected %s: %d %s\n", in_what, (int)in_rc, State(in_kind, in_handle));
        exit(1);
    }
}

enum Call { CLOSE, EXECUTE, FETCH, GETDATA, COLATTRIBUTE, DIAGREC, INFO };
enum Release { DISCONNECT, FREESTMT, FREEDESC, FREECONN };

struct Round
{
    enum Call m_call;
    enum Release m_release;
    SQLHSTMT m_stmt;
    SQLHDBC m_dbc;
    atomic_long m_calls;
    atomic_int m_released;
    SQLRETURN m_last;
    int m_unexpected;
};

static SQLRETURN CallOnce(struct Round* io_round)
{
    SQLHSTMT stmt = io_round->m_stmt;
    char buffer[64];
    SQLLEN length = 0;
    SQLSMALLINT size = 0;
    SQLCHAR state[6];
    SQLINTEGER native = 0;
    SQLRETURN rc = SQL_ERROR;
    switch (io_round->m_call)
    {
    case CLOSE:
        return calls.FreeStmt(stmt, SQL_CLOSE);
    case EXECUTE:
        rc = calls.ExecDirect(stmt, (SQLCHAR*)"SELECT 1 AS n", SQL_NTS);
        if (SQL_INVALID_HANDLE == rc)
        {
            return rc;
        }
        return calls.FreeStmt(stmt, SQL_CLOSE);
    case FETCH:
        return calls.Fetch(stmt);
    case GETDATA:
        return calls.GetData(stmt, 1, SQL_C_CHAR, buffer, sizeof(buffer), &length);
    case COLATTRIBUTE:
        return calls.ColAttribute(stmt, 1, SQL_DESC_NAME, buffer, sizeof(buffer), &size, NULL);
    case DIAGREC:
        return calls.GetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, (SQLCHAR*)buffer, sizeof(buffer), &size);
    case INFO:
        return calls.GetInfo(io_round->m_dbc, SQL_DBMS_NAME, buffer, sizeof(buffer), &size);
    }
    return rc;
}

static int Expected(const struct Round* in_round, SQLRETURN in_rc)
{
    if (Succeeded(in_rc) || (SQL_NO_DATA == in_rc))
    {
        return 1;
    }
    /* A closed or ended statement, its cursor gone under the call, may refuse the call. */
    return (SQL_ERROR == in_rc) && (FREEDESC != in_round->m_release);
}

static void* Caller(void* in_round)
{
    struct Round* round = (struct Round*)in_round;
    long after = 0;
    for (;;)
    {
        const SQLRETURN rc = CallOnce(round);
        atomic_fetch_add(&round->m_calls, 1);
        round->m_last = rc;
        if (SQL_INVALID_HANDLE == rc)
        {
            if (FREEDESC == round->m_release)
            {
                round->m_unexpected = 1;
            }
            return NULL;
        }
        if (!Expected(round, rc))
        {
            round->m_unexpected = 1;
            return NULL;
        }
        /* The statement outlives a descriptor's release: a few calls more, then the round ends. */
        if (atomic_load(&round->m_released) && (FREEDESC == round->m_release) && (++after > 50))
        {
            return NULL;
        }
    }
}

static void Pause(unsigned in_microseconds)
{
    struct timespec pause = {0, (long)in_microseconds * 1000L};
    nanosleep(&pause, NULL);
}

static int RunRound(SQLHENV in_env, const char* in_connection, enum Call in_call, enum Release in_release,
                    unsigned in_delay, long* io_calls, SQLRETURN* out_last)
{
    SQLHDBC dbc = NULL;
    SQLHSTMT stmt = NULL;
    SQLHDESC desc = NULL;
    char cell[64];
    SQLLEN length = 0;
    struct Round round;
    pthread_t caller;
    SQLRETURN rc = SQL_SUCCESS;
    int tries = 0;

    Require(odbc.AllocHandle(SQL_HANDLE_DBC, in_env, &dbc), "SQLAllocHandle(DBC)", SQL_HANDLE_ENV, in_env);
    Require(odbc.DriverConnect(dbc, NULL, (SQLCHAR*)in_connection, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT),
            "SQLDriverConnect", SQL_HANDLE_DBC, dbc);
    Require(odbc.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "SQLAllocHandle(STMT)", SQL_HANDLE_DBC, dbc);
    if (FREEDESC == in_release)
    {
        Require(odbc.AllocHandle(SQL_HANDLE_DESC, dbc, &desc), "SQLAllocHandle(DESC)", SQL_HANDLE_DBC, dbc);
        Require(odbc.SetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, desc, 0), "SQLSetStmtAttr(ARD)", SQL_HANDLE_STMT, stmt);
        Require(odbc.BindCol(stmt, 1, SQL_C_CHAR, cell, sizeof(cell), &length), "SQLBindCol", SQL_HANDLE_STMT, stmt);
    }
    if ((FETCH == in_call) || (GETDATA == in_call) || (COLATTRIBUTE == in_call))
    {
        Require(odbc.ExecDirect(stmt, (SQLCHAR*)LONG_RESULT, SQL_NTS), "SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    if (GETDATA == in_call)
    {
        Require(odbc.Fetch(stmt), "SQLFetch", SQL_HANDLE_STMT, stmt);
    }
    if (DIAGREC == in_call)
    {
        /* A record to read: the service refuses the text. */
        odbc.ExecDirect(stmt, (SQLCHAR*)"SELEKT 1", SQL_NTS);
    }

    memset(&round, 0, sizeof(round));
    round.m_call = in_call;
    round.m_release = in_release;
    round.m_stmt = stmt;
    round.m_dbc = dbc;
    if (callsToDriver)
    {
        /* The driver's own handles of the statement and the connection, which the manager's
           release frees. */
        SQLHSTMT driverStmt = stmt;
        SQLHDBC driverDbc = NULL;
        Require(odbc.GetInfo(dbc, SQL_DRIVER_HSTMT, &driverStmt, sizeof(driverStmt), NULL), "SQLGetInfo", SQL_HANDLE_DBC,
                dbc);
        Require(odbc.GetInfo(dbc, SQL_DRIVER_HDBC, &driverDbc, sizeof(driverDbc), NULL), "SQLGetInfo", SQL_HANDLE_DBC,
                dbc);
        round.m_stmt = driverStmt;
        round.m_dbc = driverDbc;
    }
    atomic_init(&round.m_calls, 0);
    atomic_init(&round.m_released, 0);
    if (0 != pthread_create(&caller, NULL, Caller, &round))
    {
        printf("unexpected: no thread\n");
        exit(1);
    }
    while (0 == atomic_load(&round.m_calls))
    {
        Pause(50);
    }
    Pause(in_delay);
    switch (in_release)
    {
    case FREECONN:
    case DISCONNECT:
        /* HY010 while a call of the other thread runs: again. */
        while (!Succeeded(rc = odbc.Disconnect(dbc)) && (0 == strcmp("HY010", State(SQL_HANDLE_DBC, dbc))) &&
               (++tries < 100000))
        {
            Pause(100);
        }
        Require(rc, "SQLDisconnect", SQL_HANDLE_DBC, dbc);
        if (FREECONN == in_release)
        {
            Require(odbc.FreeHandle(SQL_HANDLE_DBC, dbc), "SQLFreeHandle(DBC)", SQL_HANDLE_DBC, dbc);
        }
        break;
    case FREESTMT:
        Require(odbc.FreeHandle(SQL_HANDLE_STMT, stmt), "SQLFreeHandle(STMT)", SQL_HANDLE_STMT, stmt);
        break;
    case FREEDESC:
        Require(odbc.FreeHandle(SQL_HANDLE_DESC, desc), "SQLFreeHandle(DESC)", SQL_HANDLE_DESC, desc);
        break;
    }
    atomic_store(&round.m_released, 1);
    pthread_join(caller, NULL);
    *io_calls += atomic_load(&round.m_calls);
    *out_last = round.m_last;
    if (round.m_unexpected)
    {
        printf("unexpected code %d of the calls\n", (int)round.m_last);
        return 0;
    }
    if (FREEDESC == in_release)
    {
        Require(odbc.FreeHandle(SQL_HANDLE_STMT, stmt), "SQLFreeHandle(STMT)", SQL_HANDLE_DBC, dbc);
    }
    if ((DISCONNECT != in_release) && (FREECONN != in_release))
    {
        Require(odbc.Disconnect(dbc), "SQLDisconnect", SQL_HANDLE_DBC, dbc);
    }
    if (FREECONN != in_release)
    {
        Require(odbc.FreeHandle(SQL_HANDLE_DBC, dbc), "SQLFreeHandle(DBC)", SQL_HANDLE_DBC, dbc);
    }
    return 1;
}

static int Parse(const char* in_case, enum Call* out_call, enum Release* out_release)
{
    static const char* const calls[] = {"close", "execute", "fetch", "getdata", "colattribute", "diagrec", "info"};
    static const char* const releases[] = {"disconnect", "freestmt", "freedesc", "freeconn"};
    const char* colon = strchr(in_case, ':');
    size_t i;
    int found = 0;
    if (NULL == colon)
    {
        return 0;
    }
    for (i = 0; i < sizeof(calls) / sizeof(calls[0]); ++i)
    {
        if ((strlen(calls[i]) == (size_t)(colon - in_case)) && (0 == strncmp(calls[i], in_case, strlen(calls[i]))))
        {
            *out_call = (enum Call)i;
            found = 1;
        }
    }
    for (i = 0; i < sizeof(releases) / sizeof(releases[0]); ++i)
    {
        if (0 == strcmp(releases[i], colon + 1))
        {
            *out_release = (enum Release)i;
            return found;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    SQLHENV env = NULL;
    SQLHDBC keeper = NULL;
    int rounds = 0;
    int i;
    int failed = 0;
    unsigned seed = 7;
    int first = 4;
    if (argc < 5)
    {
        fprintf(stderr, "usage: %s <library> <connection string> <rounds> [--driver <driver>] <call:release>...\n",
                argv[0]);
        return 2;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    Load(argv[1], RTLD_NOW | RTLD_LOCAL, &odbc);
    calls = odbc;
    rounds = atoi(argv[3]);
    Require(odbc.AllocHandle(SQL_HANDLE_ENV, NULL, &env), "SQLAllocHandle(ENV)", SQL_HANDLE_ENV, NULL);
    Require(odbc.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0), "SQLSetEnvAttr",
            SQL_HANDLE_ENV, env);
    if ((argc > 6) && (0 == strcmp("--driver", argv[4])))
    {
        /* The manager has loaded the driver by now; its functions are the ones of that copy. The
           connection stays to the end: the manager releases the driver's environment with its
           last connection, and the driver goes with its last environment. */
        Require(odbc.AllocHandle(SQL_HANDLE_DBC, env, &keeper), "SQLAllocHandle(DBC)", SQL_HANDLE_ENV, env);
        Require(odbc.DriverConnect(keeper, NULL, (SQLCHAR*)argv[2], SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT),
                "SQLDriverConnect", SQL_HANDLE_DBC, keeper);
        Load(argv[5], RTLD_NOW | RTLD_NOLOAD, &calls);
        callsToDriver = 1;
        first = 6;
    }
    for (i = first; i < argc; ++i)
    {
        enum Call call = CLOSE;
        enum Release release = DISCONNECT;
        long calls = 0;
        SQLRETURN last = SQL_SUCCESS;
        int round;
        if (!Parse(argv[i], &call, &release))
        {
            fprintf(stderr, "unknown case %s\n", argv[i]);
            return 2;
        }
        for (round = 0; round < rounds; ++round)
        {
            /* From at once to a few milliseconds into the calls. */
            const unsigned delay = (unsigned)(rand_r(&seed) % 4000);
            if (!RunRound(env, argv[2], call, release, delay, &calls, &last))
            {
                printf("case %s round %d failed\n", argv[i], round);
                failed = 1;
                break;
            }
        }
        printf("case %s rounds %d calls %ld last %d\n", argv[i], rounds, calls, (int)last);
    }
    if (NULL != keeper)
    {
        odbc.Disconnect(keeper);
        odbc.FreeHandle(SQL_HANDLE_DBC, keeper);
    }
    odbc.FreeHandle(SQL_HANDLE_ENV, env);
    return failed;
}
