/* The application's buffers to the byte: every output buffer ends at a guard page (its last byte
   the last one before a protected page), and again with a canary after it, for every length from 0
   to the full length and two more; every input text ends at a guard page without a terminator.
   The library is the driver itself, unixODBC's libodbc or iODBC's libiodbc; its functions are
   looked up by name, so that one program serves all three, and a wide code unit has the size given
   (2 or 4 bytes).

     vantu_bounds <library> <connection string> <unit size>[u|i] [case...]

   The letter after the unit size names the manager the library is: u unixODBC, i iODBC, none
   the driver itself; s says that the application's narrow text is Shift_JIS (case sjis).

   A case is one of info, connattr, diag, describe, connect, browse, nativesql, cursorname,
   getdata, cells, catalog, bind, inputs, params, sources or sjis. Each check that fails writes "FAIL <case>: ..."; a write or a
   read past a buffer ends the program on the guard page with "FAULT <what>" (exit 3). Writes
   "done <case> checks <n>" per case; exits 1 when a check failed. */
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* Loads an ODBC library by path and drives its text and buffer functions against memory that ends
   at a protected page. Load fills the table odbc, MakeRegion sets up the one guarded region, and
   main runs cases over one shared connection. Most output cases wrap an ODBC function in a ReadFn
   adapter with a Call as its context; ProbeText repeats it at many lengths and CheckOut judges
   each answer. Place, PlaceInput and GuardedInput all use the end of that region, so a placed
   buffer holds only until the next placement. Code that makes a call writes g_doing first, because
   Fail and the fault handler print it. */
typedef SQLRETURN (*AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN (*FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN (*SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
/* Text arguments are void* here and in the types below, so that one pointer type holds both the
   ANSI and the wide form of a function and the form can be picked by an index at run time. The
   caller must then pass text in the encoding of the form it picked. */
typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, void*, SQLSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*,
                                     SQLUSMALLINT);
typedef SQLRETURN (*BrowseConnectFn)(SQLHDBC, void*, SQLSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*);
/* For functions whose one argument is a handle: SQLDisconnect, SQLFetch and SQLExecute share it,
   whatever kind of handle they take. */
typedef SQLRETURN (*HandleFn)(SQLHANDLE);
typedef SQLRETURN (*FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN (*ExecDirectFn)(SQLHSTMT, void*, SQLINTEGER);
typedef SQLRETURN (*GetDataFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*BindColFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*ColAttributeFn)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                    SQLLEN*);
typedef SQLRETURN (*DescribeColFn)(SQLHSTMT, SQLUSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                                   SQLSMALLINT*, SQLSMALLINT*);
typedef SQLRETURN (*GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, void*, SQLINTEGER*, void*, SQLSMALLINT,
                                  SQLSMALLINT*);
typedef SQLRETURN (*GetDiagFieldFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLSMALLINT,
                                    SQLSMALLINT*);
/* The handle is left general, so the type serves connection and statement attributes alike. */
typedef SQLRETURN (*SetAttrFn)(SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*GetAttrFn)(SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*GetInfoFn)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*GetDescFieldFn)(SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*GetDescRecFn)(SQLHDESC, SQLSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                                  SQLSMALLINT*, SQLLEN*, SQLSMALLINT*, SQLSMALLINT*, SQLSMALLINT*);
typedef SQLRETURN (*NativeSqlFn)(SQLHDBC, void*, SQLINTEGER, void*, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*GetCursorNameFn)(SQLHSTMT, void*, SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*SetCursorNameFn)(SQLHSTMT, void*, SQLSMALLINT);
/* Four pairs of name and length. SQLTables, SQLColumns, SQLColumnPrivileges and
   SQLProcedureColumns have this same shape, which lets CaseInputs pick between two of them in one
   expression. */
typedef SQLRETURN (*TablesFn)(SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*,
                              SQLSMALLINT);
typedef SQLRETURN (*GetTypeInfoFn)(SQLHSTMT, SQLSMALLINT);
typedef SQLRETURN (*BindParameterFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                     SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*ParamDataFn)(SQLHSTMT, SQLPOINTER*);
typedef SQLRETURN (*GetFunctionsFn)(SQLHDBC, SQLUSMALLINT, SQLUSMALLINT*);
typedef SQLRETURN (*ExtendedFetchFn)(SQLHSTMT, SQLUSMALLINT, SQLLEN, SQLULEN*, SQLUSMALLINT*);
typedef SQLRETURN (*DataSourcesFn)(SQLHENV, SQLUSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*, void*, SQLSMALLINT,
                                   SQLSMALLINT*);
typedef SQLRETURN (*PutDataFn)(SQLHSTMT, SQLPOINTER, SQLLEN);
/* Three pairs of name and length, shared by SQLPrimaryKeys, SQLProcedures and SQLTablePrivileges. */
typedef SQLRETURN (*ThreeNamesFn)(SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT);
typedef SQLRETURN (*ForeignKeysFn)(SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*,
                                   SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT);
typedef SQLRETURN (*StatisticsFn)(SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, SQLUSMALLINT,
                                  SQLUSMALLINT);
typedef SQLRETURN (*SpecialColumnsFn)(SQLHSTMT, SQLUSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*,
                                      SQLSMALLINT, SQLUSMALLINT, SQLUSMALLINT);
typedef SQLRETURN (*SetDescFieldFn)(SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*ConnectFn)(SQLHDBC, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT);

/* One entry point in its ANSI ([0]) and wide ([1]) forms. */
static struct
{
    /* A member that is not an array has a single entry point. The pairs are indexed by the 0 or 1
       that the cases call wide, so a loop from g_firstForm to 1 runs through the forms under test. */
    AllocHandleFn AllocHandle;
    FreeHandleFn FreeHandle;
    SetEnvAttrFn SetEnvAttr;
    HandleFn Disconnect;
    HandleFn Fetch;
    FreeStmtFn FreeStmt;
    GetDataFn GetData;
    BindColFn BindCol;
    GetTypeInfoFn GetTypeInfo[2];
    BindParameterFn BindParameter;
    DriverConnectFn DriverConnect[2];
    BrowseConnectFn BrowseConnect[2];
    ExecDirectFn ExecDirect[2];
    ExecDirectFn Prepare[2];
    HandleFn Execute;
    ColAttributeFn ColAttribute[2];
    DescribeColFn DescribeCol[2];
    GetDiagRecFn GetDiagRec[2];
    GetDiagFieldFn GetDiagField[2];
    SetAttrFn SetConnectAttr[2];
    GetAttrFn GetConnectAttr[2];
    SetAttrFn SetStmtAttr[2];
    GetAttrFn GetStmtAttr[2];
    GetInfoFn GetInfo[2];
    GetDescFieldFn GetDescField[2];
    GetDescRecFn GetDescRec[2];
    NativeSqlFn NativeSql[2];
    GetCursorNameFn GetCursorName[2];
    SetCursorNameFn SetCursorName[2];
    TablesFn Tables[2];
    TablesFn Columns[2];
    ParamDataFn ParamData;
    GetFunctionsFn GetFunctions;
    ExtendedFetchFn ExtendedFetch;
    /* May hold NULL, unlike the members that Load fills through Find; CaseSources calls it only
       when the library was named as unixODBC. */
    DataSourcesFn DataSources[2];
    PutDataFn PutData;
    ThreeNamesFn PrimaryKeys[2];
    ThreeNamesFn Procedures[2];
    ThreeNamesFn TablePrivileges[2];
    TablesFn ColumnPrivileges[2];
    TablesFn ProcedureColumns[2];
    ForeignKeysFn ForeignKeys[2];
    StatisticsFn Statistics[2];
    SpecialColumnsFn SpecialColumns[2];
    SetDescFieldFn SetDescField[2];
    ConnectFn ConnectNames[2];
} odbc;

/* The connection string from the command line, not copied. It is read as UTF-8 when a wide form
   needs it, and it must be set before Connect. */
static const char* g_connection = NULL;
/* Bytes per wide code unit, read from the third argument; the number stops at the letter after it,
   so "2u" gives 2. Every wide length, offset and terminator in the program is computed with it, so
   it must match what the library was built with. */
static int g_unit = 2;
/* Under iODBC the ANSI forms are the manager's own conversions around the driver's wide ones
   (it copies inputs to their terminator, reads a buffer of length 0 and reports the length it
   kept): the wide forms alone are the driver's. */
static int g_firstForm = 0;
/* Set by the letter i. It makes RefusedLength accept one more state and leaves out the checks that
   the manager answers itself; main also copies it to g_firstForm, so that the loops over the forms
   start at the wide one. */
static int g_iodbc = 0;
/* unixODBC answers SQLGetDiagField from its own copy of the records (its own lengths and
   terminators, and it reads a state buffer past its length). */
static int g_unixOdbc = 0;
/* SQLGetCursorName takes a buffer of length 0 for no buffer at all: the length, no warning. */
static int g_zeroIsNoBuffer = 0;
/* Cell text copied in its own encoding is cut at the last whole code unit that fits, inside a
   character or not. */
static int g_cutAnyUnit = 0;
/* A length far beyond the buffer: the largest a 16-bit length holds, for 32-bit lengths a
   megabyte (the ANSI forms allocate a wide buffer of the size claimed). */
static long g_claim = 32767;
/* The application's narrow text is Shift_JIS (the "s" after the unit size). */
static int g_shiftJis = 0;
/* The name of the running case, as given on the command line or in CASES, printed with each
   failure and by the fault handler. */
static const char* g_case = "";
/* What is being tried at the moment. It has to be written before the call it describes: when the
   call runs into the protected page, this text is all the handler has to tell which call it was. */
static char g_doing[256] = "";
/* Counts over the whole run; main takes the difference around a case for its "done" line. */
static int g_checks = 0;
static int g_failures = 0;
/* Replaced by the system's page size in MakeRegion, before anything is placed. */
static long g_page = 4096;

#define FORM(w) ((w) ? "W" : "A")

/* --- guard pages ------------------------------------------------------------------------------ */

static void OnFault(int in_signal)
{
    /* Runs as the signal handler once something touched the protected page. The text is built in a
       local buffer and goes out with write, past stdio, whose state is unknown if the fault came
       in the middle of a library call. Returning would run the faulting instruction again, so the
       process ends here. */
    char text[400];
    int n = snprintf(text, sizeof(text), "FAULT %s: %s (signal %d)\n", g_case, g_doing, in_signal);
    if (write(1, text, (size_t)n) < 0)
    {
        /* The report itself could not be written; a status of its own tells this from a reported
           fault. */
        _exit(4);
    }
    _exit(3);
}

/* A region of pages followed by a protected page, made once and reused. */
static unsigned char* g_region = NULL;
/* The writable bytes, without the protected page that follows them: with pages of 4096 bytes, 64 *
   4096 = 262144. */
static size_t g_regionBytes = 0;

static unsigned char* GuardEnd(void)
{
    /* The first address of the protected page. The byte before it is the last one that may be
       touched, so a buffer of n bytes starting at GuardEnd() - n ends exactly at the page. */
    return g_region + g_regionBytes;
}

/* Must run once before any placement. It maps one page more than it counts in g_regionBytes and
   takes all access from that last page, so that reads as well as writes past the region fault. */
static void MakeRegion(void)
{
    g_page = sysconf(_SC_PAGESIZE);
    g_regionBytes = (size_t)g_page * 64;
    unsigned char* all = mmap(NULL, g_regionBytes + (size_t)g_page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    /* The order matters: mprotect is reached only when the mapping succeeded, since the address it
       gets is computed from it. */
    if (MAP_FAILED == all || 0 != mprotect(all + g_regionBytes, (size_t)g_page, PROT_NONE))
    {
        fprintf(stderr, "no guard page\n");
        exit(2);
    }
    g_region = all;
}

/* Not zero in any unit size (0xA5, 0xA5A5, 0xA5A5A5A5), so a buffer that was left unwritten has no
   terminator in it and CheckOut reports it instead of taking it for an empty text. */
#define CANARY 0xA5
/* The length of the tail checked in layout 1. It catches a write of a few bytes too many by its
   value, where layout 0 catches it by a fault. */
#define CANARY_BYTES 16

/* A buffer of in_bytes bytes filled with the canary: its last byte the last before the guard page
   (layout 0), or followed by CANARY_BYTES canary bytes and then the guard page (layout 1). */
static unsigned char* Place(size_t in_bytes, int in_layout)
{
    /* For 10 bytes, layout 0 returns GuardEnd() - 10 and layout 1 GuardEnd() - 26. The fill starts
       90 bytes before the page and runs up to it, so it covers the buffer, the canary tail and
       some bytes in front, and wipes what an earlier placement left. For 0 bytes in layout 0 the
       result is the protected page itself: writing even one byte there faults. An odd length gives
       an unaligned start. */
    unsigned char* end = GuardEnd() - (in_layout ? CANARY_BYTES : 0);
    memset(GuardEnd() - in_bytes - CANARY_BYTES - 64, CANARY, in_bytes + CANARY_BYTES + 64);
    return end - in_bytes;
}

/* Layout 0 has no tail, as the page itself stops an overrun there, so the answer is yes. In layout
   1 it must be asked before the next placement, which writes over the same bytes. */
static int CanaryIntact(int in_layout)
{
    if (!in_layout)
    {
        return 1;
    }
    for (unsigned char* p = GuardEnd() - CANARY_BYTES; p < GuardEnd(); ++p)
    {
        if (CANARY != *p)
        {
            return 0;
        }
    }
    return 1;
}

/* Input text placed to end at the guard page, without a terminator. */
static void* PlaceInput(const void* in_bytes, size_t in_length)
{
    /* Overwrites the end of the region, so at most one input can stand at the page at a time, and
       an output buffer from Place does not survive it. The bytes in front of the text are left as
       they were, and the caller has to pass the length along, because nothing ends the text but
       the fault. */
    unsigned char* start = GuardEnd() - in_length;
    memcpy(start, in_bytes, in_length);
    return start;
}

/* --- checks ----------------------------------------------------------------------------------- */

static void Fail(const char* in_format, const char* in_detail)
{
    /* Counts and prints, but does not stop: the caller decides whether later checks still make
       sense. in_format must hold exactly one %s for in_detail. The flush puts the line out before
       a following call can end the program on the guard page. */
    ++g_failures;
    printf("FAIL %s: %s: ", g_case, g_doing);
    printf(in_format, in_detail);
    printf("\n");
    fflush(stdout);
}

/* Counts the check whether it holds or not. in_what is evaluated by the caller in both cases, so a
   States call given here reads the records even for a check that passes; it is printed through
   "%s", so percent signs in it are harmless. */
static void Expect(int in_condition, const char* in_what)
{
    ++g_checks;
    if (!in_condition)
    {
        Fail("%s", in_what);
    }
}

/* SQL_NO_DATA and SQL_NEED_DATA are not success here. The loops that fetch while this holds
   therefore end at the end of the result as well as on an error. */
static int Succeeded(SQLRETURN in_rc)
{
    return (SQL_SUCCESS == in_rc) || (SQL_SUCCESS_WITH_INFO == in_rc);
}

/* The SQLSTATEs of the handle's records, space-separated, read with ordinary buffers. */
static const char* States(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    /* One static buffer, built anew by each call: the pointer returned by an earlier call shows
       the newer text. */
    static char states[200];
    states[0] = '\0';
    for (SQLSMALLINT record = 1; record < 10; ++record)
    {
        SQLCHAR state[6] = "";
        SQLCHAR text[512];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        /* The ANSI form whatever form is being tested, also under iODBC. The first number without
           a record ends the list, and at most nine records are read. */
        if (!Succeeded(odbc.GetDiagRec[0](in_kind, in_handle, record, state, &native, text, sizeof(text), &length)))
        {
            break;
        }
        /* Each record adds five characters and a space, so nine of them take 54 of the 200 bytes;
           the test keeps room for a state, its space and the terminator. */
        if (strlen(states) + 8 < sizeof(states))
        {
            strcat(states, (char*)state);
            strcat(states, " ");
        }
    }
    return states;
}

/* A search in the list made by States. The states there are five characters with a space after
   each, so a five-character state can match only a whole entry, at any position among the records. */
static int HasState(SQLSMALLINT in_kind, SQLHANDLE in_handle, const char* in_state)
{
    return NULL != strstr(States(in_kind, in_handle), in_state);
}

/* A refused length: iODBC refuses it itself, with its own state. */
static int RefusedLength(SQLRETURN in_rc, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    /* Both the return code and the state must fit: an error for another reason is not taken for a
       refused length. */
    return SQL_ERROR == in_rc &&
           (HasState(in_kind, in_handle, "HY090") || (g_iodbc && HasState(in_kind, in_handle, "S1090")));
}

/* The code units of UTF-8 text in the given unit size (1: the bytes as they are); returns the
   number of units. */
static long Encode(const char* in_text, long in_bytes, int in_unit, unsigned char* out_units)
{
    /* out_units needs room for in_unit bytes per byte of text at most, and gets no terminator.
       Callers that need one either add it or count the text's own terminator in in_bytes. */
    long n = 0;
    for (long i = 0; i < in_bytes;)
    {
        unsigned int c = (unsigned char)in_text[i];
        /* The lead byte tells how many bytes follow: 0xE2 is at least 0xE0 and below 0xF0, so 2. */
        int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
        /* Narrow text is copied byte by byte, also when it ends inside a character, which is how
           the cases make cut input. */
        if (1 == in_unit)
        {
            out_units[n++] = (unsigned char)in_text[i++];
            continue;
        }
        /* Drops the length bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
           three bytes to follow. For E2 82 AC the value goes 0x02, 0x82, 0x20AC, six bits a step. */
        c &= (extra ? (0x3F >> extra) : 0x7F);
        ++i;
        /* The second condition stops at the end of the given bytes, so a character cut there gives
           a unit made of the bytes that were present and nothing past in_bytes is read. */
        for (int k = 0; k < extra && i < in_bytes; ++k)
        {
            c = (c << 6) | ((unsigned char)in_text[i++] & 0x3F);
        }
        if (4 == in_unit)
        {
            memcpy(out_units + 4 * n++, &c, 4);
        }
        else if (c >= 0x10000)
        {
            /* A code point above 0xFFFF becomes a surrogate pair and counts as two units. For
               0x1F600 the rest is 0xF600: 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. */
            unsigned short high = (unsigned short)(0xD800 + ((c - 0x10000) >> 10));
            unsigned short low = (unsigned short)(0xDC00 + ((c - 0x10000) & 0x3FF));
            memcpy(out_units + 2 * n++, &high, 2);
            memcpy(out_units + 2 * n++, &low, 2);
        }
        else
        {
            unsigned short unit = (unsigned short)c;
            memcpy(out_units + 2 * n++, &unit, 2);
        }
    }
    /* Units, not bytes: callers multiply by the unit size wherever a byte count is wanted. */
    return n;
}

/* Copies the unit out instead of reading through a cast pointer, because a buffer that ends at the
   page may start at an address that is not aligned for the unit. in_index counts units. */
static unsigned int Unit(const unsigned char* in_units, int in_unit, long in_index)
{
    if (1 == in_unit)
    {
        return in_units[in_index];
    }
    if (2 == in_unit)
    {
        unsigned short u;
        memcpy(&u, in_units + 2 * in_index, 2);
        return u;
    }
    unsigned int u;
    memcpy(&u, in_units + 4 * in_index, 4);
    return u;
}

/* Whether a cut before unit in_index of the text leaves whole characters. */
static int CharacterBoundary(const unsigned char* in_units, int in_unit, long in_index)
{
    /* Reads the unit at the cut, so in_index may be at most the text's length, where the
       terminator stands and counts as a boundary. */
    unsigned int u = Unit(in_units, in_unit, in_index);
    if (1 == in_unit && g_shiftJis)
    {
        /* The byte after a lead byte is its pair's second. */
        long i = 0;
        /* The text is walked from its start, because a second byte can have a value in the lead
           range too and cannot be told by itself. For 93 FA 96 7B the walk stops at 0, 2 and 4: a
           cut at 2 is a boundary and one at 3 is not, as the walk steps over it. */
        while (i < in_index)
        {
            const unsigned int b = Unit(in_units, 1, i);
            i += ((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc)) ? 2 : 1;
        }
        return i == in_index;
    }
    if (1 == in_unit)
    {
        /* A byte of the form 10xxxxxx continues a character, so a cut in front of it splits one. */
        return 0x80 != (u & 0xC0);
    }
    if (2 == in_unit)
    {
        /* A low surrogate belongs to the unit before it, so a cut in front of it would leave half
           a pair. */
        return !(u >= 0xDC00 && u <= 0xDFFF);
    }
    /* A unit of four bytes holds a whole character, so any cut will do. */
    return 1;
}

/* How a text function counts: the buffer length and the reported length in characters or bytes. */
struct Text
{
    const unsigned char* m_full; /* the whole text in code units, terminated */
    /* The terminator is not counted, so a buffer needs m_units + 1 units to hold the whole text. */
    long m_units;                /* its length in code units */
    int m_unit;                  /* bytes per code unit */
    int m_inCharacters;          /* buffer and reported length in characters rather than bytes */
};

/* Checks one call that wrote into a buffer of in_length (characters or bytes) placed by Place:
   its result, the reported length, the text and its terminator within the buffer, the canary and,
   when given, the handle's 01004. */
static void CheckOut(const struct Text* in_text, long in_length, int in_layout, const unsigned char* in_buffer,
                     SQLRETURN in_rc, long in_reported, int in_reportedGiven, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    const int unit = in_text->m_unit;
    /* Whole units that the buffer holds, terminator included. A length of 7 bytes with units of 2
       gives 3: the odd byte may not be used, but the call must still accept the length. */
    const long room = in_text->m_inCharacters ? in_length : in_length / unit;
    /* Strictly less, because the terminator needs a unit of its own: a text of 5 units fits from
       room 6 on. */
    const int fits = in_text->m_units < room || (g_zeroIsNoBuffer && 0 == in_length);
    /* The length that has to be reported whether or not the text was cut, in the measure the
       function uses; an application sizes its next buffer by it. */
    const long full = in_text->m_inCharacters ? in_text->m_units : in_text->m_units * unit;
    char detail[200];
    ++g_checks;
    /* Exact codes are wanted, not just success: a cut text returned as plain success would go
       unnoticed by an application. After a wrong code the contents mean nothing, so the check ends
       here. */
    if (fits ? (SQL_SUCCESS != in_rc) : (SQL_SUCCESS_WITH_INFO != in_rc))
    {
        snprintf(detail, sizeof(detail), "returned %d where %s (%ld units of %ld fit)", (int)in_rc,
                 fits ? "the text fits" : "the text is cut", room, in_text->m_units);
        Fail("%s", detail);
        return;
    }
    /* Callers pass no handle when the records cannot be asked, for instance because the handle is
       gone by now or because the read itself reads records. */
    if (!fits && in_handle && !HasState(in_kind, in_handle, "01004"))
    {
        Fail("%s", "a cut text posts no 01004");
    }
    if (in_reportedGiven && in_reported != full)
    {
        snprintf(detail, sizeof(detail), "reported length %ld, full length %ld", in_reported, full);
        Fail("%s", detail);
    }
    if (!CanaryIntact(in_layout))
    {
        Fail("%s", "the canary after the buffer is overwritten");
    }
    /* Without room for one unit there can be no terminator. The return code, the length and the
       canary were still checked. */
    if (room < 1)
    {
        return;
    }
    long end = -1;
    /* The search stays within the units that the buffer holds, so the check itself does not run
       into the guard page. */
    for (long i = 0; i < room; ++i)
    {
        if (0 == Unit(in_buffer, unit, i))
        {
            end = i;
            break;
        }
    }
    if (end < 0)
    {
        Fail("%s", "no terminator within the buffer");
        return;
    }
    /* The first test also bounds the comparison, so that it does not read past the full text. */
    if (end > in_text->m_units || 0 != memcmp(in_buffer, in_text->m_full, (size_t)(end * unit)))
    {
        Fail("%s", "the text written is not the start of the full text");
        return;
    }
    /* The most units one character takes in this unit size. A cut that keeps characters whole may
       leave that many units less one unused in front of the terminator. */
    const int widest = (1 == unit) ? 4 : (2 == unit) ? 2 : 1;
    /* A text that fits must be complete. A cut one must fill the room up to the terminator, or
       stop earlier by less than one character and at a boundary. For the bytes 61 C3 A9 E2 82 AC
       and room 5, an end at 3 passes (3 is at least 5 - 4, and E2 starts a character), while an
       end at 4 fails, because 82 continues one. */
    if (fits ? (end != in_text->m_units)
             : g_cutAnyUnit ? (end != room - 1)
                            : (end < room - widest || !CharacterBoundary(in_text->m_full, unit, end)))
    {
        snprintf(detail, sizeof(detail), "%ld units written of %ld, into room for %ld", end, in_text->m_units, room);
        Fail("%s", detail);
    }
}

/* A read of text into a buffer of the length given (characters or bytes): returns its result and
   sets the reported length. */
typedef SQLRETURN (*ReadFn)(void* in_context, void* out_buffer, long in_length, long* out_reported);

/* Reads the whole text with a large buffer, then at every length from 0 to the full one and two
   more in both layouts; in_step > 1 skips lengths in the middle of a long text. */
static void ProbeText(const char* in_what, int in_wide, int in_inCharacters, ReadFn in_read, void* in_context,
                      SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    /* Holds the reference text that all later reads in this call are compared with; they write
       into placed buffers, so it stays as first read. The largest claim below, 32767 characters of
       4 bytes, is 131068 bytes and fits. */
    static unsigned char whole[262144];
    const int unit = in_wide ? g_unit : 1;
    long reported = -99;
    snprintf(g_doing, sizeof(g_doing), "%s%s whole", in_what, FORM(in_wide));
    memset(whole, CANARY, sizeof(whole));
    /* Both lengths fit the 16-bit length argument that several of the functions have. The byte
       length is the even one, so it does not end inside a 2-byte unit. */
    SQLRETURN rc = in_read(in_context, whole, in_inCharacters ? 32767 : 32766, &reported);
    /* Success with information counts as failure here too: a text that was cut, or that came with
       a warning, cannot serve as the reference. */
    if (!Succeeded(rc) || SQL_SUCCESS_WITH_INFO == rc)
    {
        char detail[300];
        snprintf(detail, sizeof(detail), "returned %d (%s)", (int)rc, in_handle ? States(in_kind, in_handle) : "");
        Fail("%s", detail);
        return;
    }
    struct Text text = { whole, 0, unit, in_inCharacters };
    /* The length is counted from the text itself and compared with the reported one further down,
       so a wrong report cannot spoil the reference. The canary fill makes a missing terminator run
       the count to the end of the buffer. */
    while (text.m_units < (long)sizeof(whole) / unit && 0 != Unit(whole, unit, text.m_units))
    {
        ++text.m_units;
    }
    if (text.m_units >= (long)sizeof(whole) / unit)
    {
        Fail("%s", "no terminator");
        return;
    }
    /* The length alone, without a buffer. */
    long alone = -99;
    snprintf(g_doing, sizeof(g_doing), "%s%s without a buffer", in_what, FORM(in_wide));
    /* The usual way to ask for a size before allocating: no buffer and length 0 must succeed and
       report what the whole read reported. */
    rc = in_read(in_context, NULL, 0, &alone);
    Expect(Succeeded(rc) && alone == reported, "the length without a buffer differs from the full one");
    {
        char detail[200];
        snprintf(detail, sizeof(detail), "reported %ld for %ld units", reported, text.m_units);
        snprintf(g_doing, sizeof(g_doing), "%s%s whole", in_what, FORM(in_wide));
        Expect(reported == (in_inCharacters ? text.m_units : text.m_units * unit), detail);
    }
    /* A negative length is refused, the buffer untouched. */
    for (long negative = -1; negative >= -3 && !(g_unixOdbc && !in_handle); negative -= 2)
    {
        /* Sixteen bytes and a canary tail, all of which must still hold the fill value afterwards.
           The lengths tried are -1 and -3, the latter being SQL_NTS, which has no meaning for an
           output buffer. */
        unsigned char* buffer = Place(16, 1);
        snprintf(g_doing, sizeof(g_doing), "%s%s length %ld", in_what, FORM(in_wide), negative);
        rc = in_read(in_context, buffer, negative, &reported);
        int untouched = CanaryIntact(1);
        for (int i = 0; i < 16; ++i)
        {
            untouched = untouched && (CANARY == buffer[i]);
        }
        char detail[300];
        snprintf(detail, sizeof(detail), "returned %d (%s), %s", (int)rc, in_handle ? States(in_kind, in_handle) : "",
                 untouched ? "nothing written" : "the buffer written");
        /* Without a handle only the code and the untouched buffer are judged. With one, the state
           must be that of a refused length, or HY000 for a wide form. */
        Expect(SQL_ERROR == rc && untouched &&
                   (!in_handle || RefusedLength(rc, in_kind, in_handle) || (in_wide && HasState(in_kind, in_handle, "HY000"))),
               detail);
    }
    /* A buffer that holds the text and its terminator alone, claimed to be the largest the
       length argument holds. */
    for (int layout = 0; layout < 2; ++layout)
    {
        /* The function is told that far more room is there than there is. It may write the text
           and its terminator, but clearing or padding the buffer up to the claimed length would
           run into the page or the canary. */
        unsigned char* buffer = Place((size_t)((text.m_units + 1) * unit), layout);
        snprintf(g_doing, sizeof(g_doing), "%s%s claimed length %ld%s", in_what, FORM(in_wide), g_claim,
                 layout ? " (canary)" : "");
        reported = -99;
        rc = in_read(in_context, buffer, g_claim, &reported);
        /* Judged as a buffer of m_units + 1 characters, the true size, so that CheckOut looks only
           at bytes that exist. For a function that counts in bytes the reported length is turned
           into units first: 10 bytes of 2-byte units become 5. */
        struct Text claimed = text;
        claimed.m_inCharacters = 1;
        CheckOut(&claimed, text.m_units + 1, layout, buffer, rc, in_inCharacters ? reported : reported / unit, 1, in_kind,
                 in_handle);
    }
    /* Runs past the first length that fits. For 5 units of 2 bytes the text fits from 12 bytes on
       and the last length is 14, so the odd lengths between are tried as well. */
    const long most = in_inCharacters ? text.m_units + 2 : (text.m_units + 1) * unit + 2;
    for (long length = 0; length <= most; ++length)
    {
        /* Long texts only: lengths up to 40, those within 40 of the end and the multiples of 37
           remain. Both ends matter most, and the multiples of an odd number vary the place of the
           cut within a character. */
        if (most > 200 && length > 40 && length < most - 40 && 0 != length % 37)
        {
            continue;
        }
        for (int layout = 0; layout < 2; ++layout)
        {
            const size_t bytes = (size_t)(in_inCharacters ? length * unit : length);
            unsigned char* buffer = Place(bytes, layout);
            snprintf(g_doing, sizeof(g_doing), "%s%s length %ld%s", in_what, FORM(in_wide), length,
                     layout ? " (canary)" : "");
            /* Set to a value that no text has before each read, so that a length the function did
               not report shows up as wrong instead of repeating the last one. */
            reported = -99;
            rc = in_read(in_context, buffer, length, &reported);
            CheckOut(&text, length, layout, buffer, rc, reported, 1, in_kind, in_handle);
        }
    }
}

/* --- connections ------------------------------------------------------------------------------ */

static SQLHENV g_env = SQL_NULL_HENV;

/* The connection string in the form's encoding, in a static buffer. */
static void* InForm(const char* in_text, int in_wide, SQLSMALLINT* out_length)
{
    /* Four buffers used in turn, so the last four results stay valid together; a fifth call
       overwrites the first. Callers use the pointer at once and do not free it. */
    static unsigned char buffers[4][8192];
    static int next = 0;
    unsigned char* b = buffers[next++ % 4];
    const int unit = in_wide ? g_unit : 1;
    long n = Encode(in_text, (long)strlen(in_text), unit, b);
    /* A terminator of a whole unit, since the callers pass the result with SQL_NTS. It is not part
       of the length given back. */
    memset(b + n * unit, 0, (size_t)unit);
    if (out_length)
    {
        *out_length = (SQLSMALLINT)n;
    }
    return b;
}

/* Uses the ANSI form with no output string and ends the program when it fails, because no case can
   run without a connection. The caller owns the handle and gives it back with Release. */
static SQLHDBC Connect(void)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
    SQLRETURN rc = odbc.DriverConnect[0](dbc, NULL, (SQLCHAR*)g_connection, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
    if (!Succeeded(rc))
    {
        SQLCHAR state[6] = "";
        SQLCHAR text[1024] = "";
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        odbc.GetDiagRec[0](SQL_HANDLE_DBC, dbc, 1, state, &native, text, sizeof(text), &length);
        fprintf(stderr, "cannot connect: %s %s\n", (char*)state, (char*)text);
        exit(2);
    }
    return dbc;
}

/* Disconnecting comes first, because a connection handle cannot be freed while it is connected. On
   a handle that did not connect the first call merely fails, and its result is ignored. */
static void Release(SQLHDBC in_dbc)
{
    odbc.Disconnect(in_dbc);
    odbc.FreeHandle(SQL_HANDLE_DBC, in_dbc);
}

/* The caller frees the statement. It starts with default attributes, so a case can bind and set
   attributes without affecting the other cases. */
static SQLHSTMT Statement(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    odbc.AllocHandle(SQL_HANDLE_STMT, in_dbc, &stmt);
    return stmt;
}

/* Closes the open result first, so that one statement can run query after query; bindings and
   attributes outlast the close. The text goes through the wide form whatever form the case is
   testing. A failure is counted here, so a caller only has to skip what depends on the result. */
static SQLRETURN Run(SQLHSTMT in_stmt, const char* in_sql)
{
    odbc.FreeStmt(in_stmt, SQL_CLOSE);
    SQLRETURN rc = odbc.ExecDirect[1](in_stmt, InForm(in_sql, 1, NULL), SQL_NTS);
    if (!Succeeded(rc))
    {
        /* Replaces the caller's g_doing, so that the failure names the statement that did not run. */
        snprintf(g_doing, sizeof(g_doing), "running %.200s", in_sql);
        Fail("failed: %s", States(SQL_HANDLE_STMT, in_stmt));
    }
    return rc;
}

/* --- the reads -------------------------------------------------------------------------------- */

struct Call
{
    /* The context a ReadFn adapter gets through its void* argument. ReadBrowseOut keeps a
       connection string here instead of a handle, and the adapters that connect by themselves
       ignore it. */
    SQLHANDLE m_handle;
    /* Read by the two diagnostic adapters only; the others know the kind of their handle from the
       function they call. */
    SQLSMALLINT m_kind;
    /* 0 or 1, the index into the pairs in odbc. */
    int m_wide;
    /* The info type, attribute or field identifier, depending on the adapter. */
    int m_code;
    /* The record or the column, counted from 1; 0 addresses the header of the diagnostic records. */
    int m_number;
};

/* The pattern of the adapters below: the length is narrowed to the type the function takes, and
   the reported one is received in a variable of exactly the function's type, then widened to long.
   It starts as -99, so a function that leaves it unset fails the length checks. */
static SQLRETURN ReadInfo(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99;
    SQLRETURN rc = odbc.GetInfo[c->m_wide](c->m_handle, (SQLUSMALLINT)c->m_code, out_buffer, (SQLSMALLINT)in_length,
                                           &length);
    *out_reported = length;
    return rc;
}

/* The length argument has 32 bits here, which is why the case raises g_claim around the probe. */
static SQLRETURN ReadConnectAttr(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLINTEGER length = -99;
    SQLRETURN rc = odbc.GetConnectAttr[c->m_wide](c->m_handle, c->m_code, out_buffer, (SQLINTEGER)in_length, &length);
    *out_reported = length;
    return rc;
}

/* Message lengths count characters, so this one is probed with in_inCharacters set. The state and
   native code go to buffers of ordinary size: six characters of four bytes hold a state in any
   unit size. */
static SQLRETURN ReadDiagMessage(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99;
    SQLINTEGER native = 0;
    unsigned char state[6 * 4];
    SQLRETURN rc = odbc.GetDiagRec[c->m_wide](c->m_kind, c->m_handle, (SQLSMALLINT)c->m_number, state, &native,
                                              out_buffer, (SQLSMALLINT)in_length, &length);
    *out_reported = length;
    return rc;
}

/* The same records as ReadDiagMessage reads, but one field at a time and with lengths in bytes. */
static SQLRETURN ReadDiagField(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99;
    SQLRETURN rc = odbc.GetDiagField[c->m_wide](c->m_kind, c->m_handle, (SQLSMALLINT)c->m_number,
                                                (SQLSMALLINT)c->m_code, out_buffer, (SQLSMALLINT)in_length, &length);
    *out_reported = length;
    return rc;
}

/* SQLDescribeCol reports the name's length in characters; the other outputs get real variables and
   are not looked at. */
static SQLRETURN ReadColumnName(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLRETURN rc = odbc.DescribeCol[c->m_wide](c->m_handle, (SQLUSMALLINT)c->m_number, out_buffer,
                                               (SQLSMALLINT)in_length, &length, &type, &size, &digits, &nullable);
    *out_reported = length;
    return rc;
}

/* Text attributes come back through the buffer, in bytes. The numeric output is supplied, but it
   plays no part in the check. */
static SQLRETURN ReadColAttribute(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99;
    SQLLEN number = 0;
    SQLRETURN rc = odbc.ColAttribute[c->m_wide](c->m_handle, (SQLUSMALLINT)c->m_number, (SQLUSMALLINT)c->m_code,
                                                out_buffer, (SQLSMALLINT)in_length, &length, &number);
    *out_reported = length;
    return rc;
}

/* m_number is the descriptor record, which for a row descriptor is the column's number. */
static SQLRETURN ReadDescField(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLINTEGER length = -99;
    SQLRETURN rc = odbc.GetDescField[c->m_wide](c->m_handle, (SQLSMALLINT)c->m_number, (SQLSMALLINT)c->m_code,
                                                out_buffer, (SQLINTEGER)in_length, &length);
    *out_reported = length;
    return rc;
}

static SQLRETURN ReadDescRecName(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99, type = 0, subtype = 0, precision = 0, scale = 0, nullable = 0;
    SQLLEN size = 0;
    SQLRETURN rc = odbc.GetDescRec[c->m_wide](c->m_handle, (SQLSMALLINT)c->m_number, out_buffer,
                                              (SQLSMALLINT)in_length, &length, &type, &subtype, &size, &precision,
                                              &scale, &nullable);
    *out_reported = length;
    return rc;
}

/* The input is the same on every call, so all the results can be compared with the first one. It
   has escapes to rewrite and characters of two and three bytes, so that cuts can fall inside a
   character. */
static SQLRETURN ReadNativeSql(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLINTEGER length = -99;
    SQLRETURN rc = odbc.NativeSql[c->m_wide](c->m_handle,
                                             InForm("SELECT {fn UCASE('abc\xc3\xa9')}, {d '2024-01-02'} -- \xe2\x82\xac",
                                                    c->m_wide, NULL),
                                             SQL_NTS, out_buffer, (SQLINTEGER)in_length, &length);
    *out_reported = length;
    return rc;
}

static SQLRETURN ReadCursorName(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99;
    SQLRETURN rc = odbc.GetCursorName[c->m_wide](c->m_handle, out_buffer, (SQLSMALLINT)in_length, &length);
    *out_reported = length;
    return rc;
}

/* Each read opens a connection of its own, because a connected handle cannot connect again. The
   handle is gone before CheckOut sees the result, so the 01004 of a cut string is looked for here
   and the case passes no handle on. */
static SQLRETURN ReadConnectOut(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLSMALLINT length = -99;
    odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
    SQLRETURN rc = odbc.DriverConnect[c->m_wide](dbc, NULL, InForm(g_connection, c->m_wide, NULL), SQL_NTS,
                                                 out_buffer, (SQLSMALLINT)in_length, &length, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCESS_WITH_INFO == rc && !HasState(SQL_HANDLE_DBC, dbc, "01004"))
    {
        Fail("%s", "a cut connection string posts no 01004");
    }
    *out_reported = length;
    Release(dbc);
    return rc;
}

/* The string to browse with comes in m_handle. Like ReadConnectOut it uses a fresh connection
   handle for each read and frees it before returning. */
static SQLRETURN ReadBrowseOut(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLSMALLINT length = -99;
    odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
    SQLRETURN rc = odbc.BrowseConnect[c->m_wide](dbc, InForm((const char*)c->m_handle, c->m_wide, NULL), SQL_NTS,
                                                 out_buffer, (SQLSMALLINT)in_length, &length);
    *out_reported = length;
    /* A browse that asks for more keeps SQL_NEED_DATA when its answer is cut, with 01004. */
    if (SQL_NEED_DATA == rc)
    {
        /* Turned into the codes CheckOut knows: cut or whole, as told by the warning. */
        rc = HasState(SQL_HANDLE_DBC, dbc, "01004") ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    /* Also ends a browse that still waits for more keys, after which the handle may be freed. */
    odbc.Disconnect(dbc);
    odbc.FreeHandle(SQL_HANDLE_DBC, dbc);
    return rc;
}

/* --- the cases -------------------------------------------------------------------------------- */

static void CaseInfo(SQLHDBC in_dbc)
{
    /* SQLGetFunctions into arrays of exactly the size each form has, ending at the guard. */
    static const struct
    {
        /* One row per kind of question, with the number of 16-bit words the function may write:
           100 flags for the older form, the bit map of the ODBC 3 form, and a single flag when one
           function is asked for. */
        SQLUSMALLINT m_function;
        size_t m_words;
    } arrays[] = { { SQL_API_ALL_FUNCTIONS, 100 }, { SQL_API_ODBC3_ALL_FUNCTIONS, SQL_API_ODBC3_ALL_FUNCTIONS_SIZE },
                   { SQL_API_SQLGETDATA, 1 } };
    for (size_t i = 0; i < sizeof(arrays) / sizeof(arrays[0]); ++i)
    {
        for (int layout = 0; layout < 2; ++layout)
        {
            /* The array has exactly the words of its form, so an answer in the layout of a larger
               form would run past it. */
            SQLUSMALLINT* supported = (SQLUSMALLINT*)(void*)Place(arrays[i].m_words * sizeof(SQLUSMALLINT), layout);
            snprintf(g_doing, sizeof(g_doing), "SQLGetFunctions %d%s", (int)arrays[i].m_function, layout ? " (canary)" : "");
            SQLRETURN rc = odbc.GetFunctions(in_dbc, arrays[i].m_function, supported);
            Expect(SQL_SUCCESS == rc && CanaryIntact(layout), States(SQL_HANDLE_DBC, in_dbc));
        }
    }
    /* Information types whose answer is text. They range from a single character to the long list
       of keywords, which ProbeText thins out by its rule for long texts. */
    static const int codes[] = { SQL_DBMS_NAME, SQL_DBMS_VER, SQL_DRIVER_NAME, SQL_DRIVER_VER, SQL_DATABASE_NAME,
                                 SQL_USER_NAME, SQL_SERVER_NAME, SQL_IDENTIFIER_QUOTE_CHAR, SQL_KEYWORDS,
                                 SQL_CATALOG_NAME_SEPARATOR, SQL_SPECIAL_CHARACTERS, SQL_CATALOG_TERM,
                                 SQL_SEARCH_PATTERN_ESCAPE, SQL_DRIVER_ODBC_VER, SQL_DATA_SOURCE_READ_ONLY,
                                 SQL_COLLATION_SEQ };
    for (size_t i = 0; i < sizeof(codes) / sizeof(codes[0]); ++i)
    {
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            struct Call c = { in_dbc, SQL_HANDLE_DBC, wide, codes[i], 0 };
            char what[64];
            snprintf(what, sizeof(what), "SQLGetInfo %d ", codes[i]);
            /* SQLGetInfo counts in bytes in both forms, hence the 0 for in_inCharacters. */
            ProbeText(what, wide, 0, ReadInfo, &c, SQL_HANDLE_DBC, in_dbc);
        }
    }
}

static void CaseConnectAttr(SQLHDBC in_dbc)
{
    /* The catalog of the connection, then one of characters of every width. */
    for (int round = 0; round < 2; ++round)
    {
        if (1 == round)
        {
            snprintf(g_doing, sizeof(g_doing), "SQLSetConnectAttrW CURRENT_CATALOG");
            SQLRETURN rc = odbc.SetConnectAttr[1](in_dbc, SQL_ATTR_CURRENT_CATALOG,
                                                  InForm("p\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80q", 1, NULL), SQL_NTS);
            /* In the second round the name has characters of one, two, three and four bytes in
               UTF-8: 11 bytes, or 6 units of UTF-16, so each kind of cut occurs. */
            Expect(Succeeded(rc), States(SQL_HANDLE_DBC, in_dbc));
        }
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            struct Call c = { in_dbc, SQL_HANDLE_DBC, wide, SQL_ATTR_CURRENT_CATALOG, 0 };
            /* Raised for a function with a 32-bit length and put back right after, because the
               probes of functions with 16-bit lengths share the variable and would otherwise
               narrow it to another value. */
            g_claim = 1 << 20;
            ProbeText("SQLGetConnectAttr CURRENT_CATALOG ", wide, 0, ReadConnectAttr, &c, SQL_HANDLE_DBC, in_dbc);
            g_claim = 32767;
        }
    }
    /* The connection is shared by all the cases, so the catalog is put back to the one that the
       later cases name in their catalog calls. */
    odbc.SetConnectAttr[0](in_dbc, SQL_ATTR_CURRENT_CATALOG, (SQLCHAR*)"p", SQL_NTS);
}

static void CaseDiag(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    static const int fields[] = { SQL_DIAG_MESSAGE_TEXT, SQL_DIAG_SQLSTATE, SQL_DIAG_CLASS_ORIGIN,
                                  SQL_DIAG_SUBCLASS_ORIGIN, SQL_DIAG_CONNECTION_NAME, SQL_DIAG_SERVER_NAME };
    /* A service error with its message, a warning of the driver's own and a cut text's warning. */
    static char longName[800];
    /* The start has 31 bytes and each of the 100 rounds adds 6, so the statement is 631 bytes long
       and fits its array. */
    strcpy(longName, "SELECT * FROM ds1.no_such_table");
    for (int i = 0; i < 100; ++i)
    {
        strcat(longName, "_\xc3\xa9\xe2\x82\xac");
    }
    const char* failing[] = { "SELECT * FROM ds1.no_such_table_\xc3\xa9\xe2\x82\xac", "SELECT 1 FROM", longName };
    for (size_t f = 0; f < sizeof(failing) / sizeof(failing[0]); ++f)
    {
        odbc.FreeStmt(stmt, SQL_CLOSE);
        SQLRETURN rc = odbc.ExecDirect[0](stmt, (SQLCHAR*)failing[f], SQL_NTS);
        snprintf(g_doing, sizeof(g_doing), "running %s", failing[f]);
        /* The records read below belong to this failure, so nothing may run on the statement until
           the last probe of the round is done. */
        Expect(SQL_ERROR == rc, "a failing statement succeeds");
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            struct Call c = { stmt, SQL_HANDLE_STMT, wide, 0, 1 };
            /* No handle is passed: reading records posts none of its own, so a cut is told by the
               return code alone. With the handle given, CheckOut would look for a warning among
               the records of the failed statement. */
            ProbeText("SQLGetDiagRec message ", wide, 1, ReadDiagMessage, &c, 0, NULL);
            for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
            {
                char what[64];
                if (g_unixOdbc)
                {
                    break;
                }
                c.m_code = fields[i];
                snprintf(what, sizeof(what), "SQLGetDiagField %d ", fields[i]);
                ProbeText(what, wide, 0, ReadDiagField, &c, 0, NULL);
            }
            /* The state into a buffer of exactly six characters at the guard page. */
            for (int layout = 0; layout < 2; ++layout)
            {
                const int unit = wide ? g_unit : 1;
                unsigned char* state = Place((size_t)(6 * unit), layout);
                snprintf(g_doing, sizeof(g_doing), "SQLGetDiagRec%s state%s", FORM(wide), layout ? " (canary)" : "");
                SQLINTEGER nativeError = 0;
                SQLSMALLINT length = 0;
                /* Asks for the state without a message buffer. That may return success with
                   information, which the check accepts, as only the state is looked at. */
                rc = odbc.GetDiagRec[wide](SQL_HANDLE_STMT, stmt, 1, state, &nativeError, NULL, 0, &length);
                Expect(Succeeded(rc), "no record");
                Expect(CanaryIntact(layout), "the canary after the state is overwritten");
                /* Unit 5 must be the terminator and unit 4 a character; a state cut short or
                   written in another unit size fails one of the two. */
                Expect(0 == Unit(state, unit, 5) && 0 != Unit(state, unit, 4), "the state is not five characters");
            }
        }
    }
    /* A connection's records: a key file that is not there. */
    {
        static char text[4096];
        SQLHDBC dbc = SQL_NULL_HDBC;
        static const char bad[] = "KeyFile=/nonexistent/\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80.json;";
        /* If the given string has a key file, the bad one has to take its place instead of
           following it, so that it does not depend on which of two equal keys counts. */
        const char* key = strstr(g_connection, "KeyFile=");
        if (NULL == key)
        {
            snprintf(text, sizeof(text), "%s;%s", g_connection, bad);
        }
        else
        {
            /* The given key file becomes the value of a key the driver does not know. */
            snprintf(text, sizeof(text), "%.*s%sUnknownKey=%s", (int)(key - g_connection), g_connection, bad,
                     key + strlen("KeyFile="));
        }
        odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
        snprintf(g_doing, sizeof(g_doing), "connecting with a key file that is not there");
        /* The handle is kept after the failure, because it carries the records that the probes
           read. As it did not connect, it is freed below without a disconnect. */
        Expect(SQL_ERROR == odbc.DriverConnect[0](dbc, NULL, (SQLCHAR*)text, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT),
               "connects");
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            struct Call c = { dbc, SQL_HANDLE_DBC, wide, SQL_DIAG_MESSAGE_TEXT, 1 };
            /* unixODBC narrows the records itself, cutting inside a character. */
            if (wide || !g_unixOdbc)
            {
                ProbeText("SQLGetDiagRec connection message ", wide, 1, ReadDiagMessage, &c, 0, NULL);
            }
            if (!g_unixOdbc)
            {
                ProbeText("SQLGetDiagField connection message ", wide, 0, ReadDiagField, &c, 0, NULL);
            }
        }
        odbc.FreeHandle(SQL_HANDLE_DBC, dbc);
    }
    /* A record past the last: SQL_NO_DATA, nothing written (unixODBC answers it itself, and writes
       into the buffers). */
    for (int wide = g_firstForm; wide < 2 && !g_unixOdbc; ++wide)
    {
        const int unit = wide ? g_unit : 1;
        /* State and message lie side by side in one placement of 6 + 16 units, the message ending
           at the canary, so the loop below can check both for the fill value in one go. */
        unsigned char* state = Place((size_t)(6 * unit + 16 * unit), 1);
        unsigned char* message = state + 6 * unit;
        SQLINTEGER native = -99;
        SQLSMALLINT length = -99;
        snprintf(g_doing, sizeof(g_doing), "SQLGetDiagRec%s of record 99", FORM(wide));
        SQLRETURN rc = odbc.GetDiagRec[wide](SQL_HANDLE_STMT, stmt, 99, state, &native, message, 16, &length);
        int untouched = CanaryIntact(1);
        for (int i = 0; i < 22 * unit; ++i)
        {
            untouched = untouched && (CANARY == state[i]);
        }
        Expect(SQL_NO_DATA == rc && untouched, "a record past the last is written");
    }
    /* The header's dynamic function after a statement that ran. */
    Run(stmt, "SELECT 1 AS a");
    for (int wide = g_firstForm; wide < 2 && !g_unixOdbc && !g_iodbc; ++wide)
    {
        /* Record number 0, as the dynamic function is a field of the header and not of a record. */
        struct Call c = { stmt, SQL_HANDLE_STMT, wide, SQL_DIAG_DYNAMIC_FUNCTION, 0 };
        ProbeText("SQLGetDiagField DYNAMIC_FUNCTION ", wide, 0, ReadDiagField, &c, 0, NULL);
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

static void CaseDescribe(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    /* The implementation row descriptor belongs to the statement: it is fetched after each
       statement has run and not freed here. */
    SQLHDESC ird = SQL_NULL_HDESC;
    static const int fields[] = { SQL_DESC_NAME, SQL_DESC_LABEL, SQL_DESC_BASE_COLUMN_NAME, SQL_DESC_TYPE_NAME,
                                  SQL_DESC_LOCAL_TYPE_NAME, SQL_DESC_TABLE_NAME, SQL_DESC_BASE_TABLE_NAME,
                                  SQL_DESC_SCHEMA_NAME, SQL_DESC_CATALOG_NAME, SQL_DESC_LITERAL_PREFIX,
                                  SQL_DESC_LITERAL_SUFFIX };
    static char longName[1200];
    strcpy(longName, "SELECT name AS `n");
    /* Each round adds four characters in ten bytes. With the leading n the name has 1 + 60 * 4 =
       241 characters, but 301 units in UTF-16, because the last character of each round is a
       surrogate pair. */
    for (int i = 0; i < 60; ++i)
    {
        strcat(longName, "_\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    }
    strcat(longName, "`, id FROM ds1.people");
    static char longerName[4000];
    strcpy(longerName, "SELECT name AS `");
    /* Ten characters in eleven bytes a round, 3000 characters in all: a name beyond what a fixed
       buffer for ordinary names would hold. */
    for (int i = 0; i < 300; ++i)
    {
        strcat(longerName, "abcdefgh\xc3\xa9_");
    }
    strcat(longerName, "`, id FROM ds1.people");
    const char* statements[] = { "SELECT name AS `n\xc3\xa9_\xe2\x82\xac_\xf0\x9f\x98\x80_long_column_name`, id FROM ds1.people",
                                 longName, longerName };
    /* A short name, one of 241 characters and one of 3000, each read narrow and wide. */
    for (size_t n = 0; n < sizeof(statements) / sizeof(statements[0]); ++n)
    {
        Run(stmt, statements[n]);
        odbc.GetStmtAttr[0](stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, NULL);
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            /* Column 1 is the one with the long name. m_code is set anew for each attribute, so
               the one Call serves all the probes of the form. */
            struct Call c = { stmt, SQL_HANDLE_STMT, wide, 0, 1 };
            ProbeText("SQLDescribeCol name ", wide, 1, ReadColumnName, &c, SQL_HANDLE_STMT, stmt);
            for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
            {
                char what[64];
                c.m_code = fields[i];
                snprintf(what, sizeof(what), "SQLColAttribute %d ", fields[i]);
                ProbeText(what, wide, 0, ReadColAttribute, &c, SQL_HANDLE_STMT, stmt);
            }
            /* The same column seen through the descriptor, with the descriptor as the handle whose
               records are asked for warnings. */
            struct Call d = { ird, SQL_HANDLE_DESC, wide, 0, 1 };
            for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
            {
                char what[64];
                d.m_code = fields[i];
                snprintf(what, sizeof(what), "SQLGetDescField %d ", fields[i]);
                /* SQLGetDescField takes a 32-bit length, SQLGetDescRec below a 16-bit one; the
                   claim goes back to the smaller value before that call. */
                g_claim = 1 << 20;
                ProbeText(what, wide, 0, ReadDescField, &d, SQL_HANDLE_DESC, ird);
                g_claim = 32767;
            }
            ProbeText("SQLGetDescRec name ", wide, 1, ReadDescRecName, &d, SQL_HANDLE_DESC, ird);
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

static SQLRETURN ReadDataSourceName(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    struct Call* c = in_c;
    SQLSMALLINT length = -99, described = 0;
    unsigned char description[1024];
    /* SQL_FETCH_FIRST_USER starts the list over on each call, so every read gets the same source.
       The description has room for 256 characters of four bytes; only the name is being probed. */
    SQLRETURN rc = odbc.DataSources[c->m_wide](g_env, SQL_FETCH_FIRST_USER, out_buffer, (SQLSMALLINT)in_length, &length,
                                               description, 256, &described);
    *out_reported = length;
    return rc;
}

/* unixODBC's SQLDataSources: the data source's name, in characters (iODBC lists none of this
   set-up's sources, and the driver has no such function). */
static void CaseSources(SQLHDBC in_unused)
{
    /* The manager's name is part of the loop condition, so without unixODBC the case makes no
       check and odbc.DataSources is not called. Both forms are run, independent of g_firstForm. */
    for (int wide = 0; wide < 2 && g_unixOdbc; ++wide)
    {
        struct Call c = { NULL, 0, wide, 0, 0 };
        ProbeText("SQLDataSources name ", wide, 1, ReadDataSourceName, &c, SQL_HANDLE_ENV, g_env);
    }
}

static void CaseConnect(SQLHDBC in_unused)
{
    /* iODBC measures the out string itself (in bytes, and in a buffer of length 0). */
    for (int wide = g_firstForm; wide < 2 && !g_iodbc; ++wide)
    {
        /* Every length costs a full connection in each of the two layouts, made by ReadConnectOut. */
        struct Call c = { NULL, 0, wide, 0, 0 };
        ProbeText("SQLDriverConnect out ", wide, 1, ReadConnectOut, &c, 0, NULL);
    }
}

static void CaseBrowse(SQLHDBC in_unused)
{
    /* The whole connection string, and its first key alone (the answer asks for the others). */
    static char head[512];
    /* Everything before the first semicolon, or the whole string if it has none. */
    snprintf(head, sizeof(head), "%.*s", (int)strcspn(g_connection, ";"), g_connection);
    const char* strings[] = { g_connection, head };
    for (int i = 0; i < 2; ++i)
    {
        for (int wide = g_firstForm; wide < 2; ++wide)
        {
            /* The string only travels in the handle member; ReadBrowseOut casts it back before
               use. No handle goes to ProbeText, as each read frees its own. */
            struct Call c = { (SQLHANDLE)strings[i], 0, wide, 0, 0 };
            ProbeText(i ? "SQLBrowseConnect first key, out " : "SQLBrowseConnect out ", wide, 1, ReadBrowseOut, &c, 0, NULL);
        }
    }
}

static void CaseNativeSql(SQLHDBC in_dbc)
{
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        /* SQLNativeSql counts in characters in both forms and has a 32-bit length, hence the
           larger claim around the probe. */
        struct Call c = { in_dbc, SQL_HANDLE_DBC, wide, 0, 0 };
        g_claim = 1 << 20;
        ProbeText("SQLNativeSql ", wide, 1, ReadNativeSql, &c, SQL_HANDLE_DBC, in_dbc);
        g_claim = 32767;
    }
}

static void CaseCursorName(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    /* iODBC refuses to read a name the driver made (S1015). */
    for (int wide = g_firstForm; wide < 2 && !g_iodbc; ++wide)
    {
        struct Call c = { stmt, SQL_HANDLE_STMT, wide, 0, 0 };
        /* True for the ANSI form only: there CheckOut expects plain success for length 0. The flag
           is global, so it is set again for each form and cleared before the case ends; left on,
           it would hide a missing warning in later cases. */
        g_zeroIsNoBuffer = !wide;
        ProbeText("SQLGetCursorName made ", wide, 1, ReadCursorName, &c, SQL_HANDLE_STMT, stmt);
    }
    /* The name has characters of every width and was set by the application, while the first loop
       reads the one the driver made up. */
    odbc.SetCursorName[0](stmt, (SQLCHAR*)"cursor_\xc3\xa9_\xe2\x82\xac_\xf0\x9f\x98\x80", SQL_NTS);
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        struct Call c = { stmt, SQL_HANDLE_STMT, wide, 0, 0 };
        g_zeroIsNoBuffer = !wide;
        ProbeText("SQLGetCursorName set ", wide, 1, ReadCursorName, &c, SQL_HANDLE_STMT, stmt);
    }
    g_zeroIsNoBuffer = 0;
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* SQLGetData of one cell in parts into a buffer of every length, on a result of many equal rows. */
struct Cell
{
    const char* m_sql;
    SQLSMALLINT m_type;
    const unsigned char* m_value; /* in the C type's form */
    /* Without the terminator, as the indicator counts it. */
    long m_bytes;
    int m_unit; /* 1 for text and binary */
    /* Whether a part ends with a terminator, which takes one unit of each buffer. It is 0 for
       binary. */
    int m_terminated;
    /* -1 for a value that is not a number; no length is below that, so the branch for numbers is
       not taken then. */
    int m_wholeDigits; /* a number as text: a buffer of at most this many bytes gives 22003 */
};

static void ProbeParts(SQLHSTMT in_stmt, const struct Cell* in_cell, long in_length, int in_layout)
{
    /* Collects the parts in order, to be compared with the whole value once the driver says that
       there is no more. */
    unsigned char got[8192];
    long have = 0;
    const int unit = in_cell->m_unit;
    const long term = in_cell->m_terminated ? unit : 0;
    char detail[200];
    /* A bound for a driver that keeps giving parts; a right one ends the loop through one of the
       returns. */
    for (int part = 0; part < 10000; ++part)
    {
        /* A fresh placement for each part, so that no bytes of the part before can pass for new
           ones. */
        unsigned char* buffer = Place((size_t)in_length, in_layout);
        SQLLEN indicator = -99;
        snprintf(g_doing, sizeof(g_doing), "SQLGetData %d of %.60s, length %ld part %d%s", (int)in_cell->m_type,
                 in_cell->m_sql, in_length, part, in_layout ? " (canary)" : "");
        SQLRETURN rc = odbc.GetData(in_stmt, 1, in_cell->m_type, buffer, (SQLLEN)in_length, &indicator);
        ++g_checks;
        if (!CanaryIntact(in_layout))
        {
            Fail("%s", "the canary after the buffer is overwritten");
        }
        if (SQL_NO_DATA == rc)
        {
            /* The buffer was filled just before the call, so any other byte in it was written by
               the driver although it had nothing to give. */
            for (long i = 0; i < in_length; ++i)
            {
                if (CANARY != buffer[i])
                {
                    Fail("%s", "SQL_NO_DATA writes into the buffer");
                    break;
                }
            }
            /* Only now is the value known to be complete: too few bytes means that a part was lost
               between two calls. */
            if (have != in_cell->m_bytes || 0 != memcmp(got, in_cell->m_value, (size_t)have))
            {
                snprintf(detail, sizeof(detail), "the parts make %ld bytes of %ld, or other bytes", have, in_cell->m_bytes);
                Fail("%s", detail);
            }
            return;
        }
        const long left = in_cell->m_bytes - have;
        /* The first part is exempt, because an empty value still takes one successful call before
           SQL_NO_DATA. */
        if (0 == left && part > 0)
        {
            Fail("%s", "a part after the last one is not SQL_NO_DATA");
            return;
        }
        /* For 12345.678 the limit is 5: the digits before the point and a terminator need 6 bytes,
           so at lengths 0 to 5 the number must be refused instead of cut to a wrong one. */
        if (in_length <= in_cell->m_wholeDigits)
        {
            Expect(SQL_ERROR == rc && HasState(SQL_HANDLE_STMT, in_stmt, "22003"), "the whole digits do not fit: no 22003");
            return;
        }
        if (!Succeeded(rc))
        {
            Fail("failed: %s", States(SQL_HANDLE_STMT, in_stmt));
            return;
        }
        if (in_cell->m_wholeDigits >= 0 && SQL_SUCCESS_WITH_INFO == rc)
        {
            /* A number cut after its point: the start of its text, terminated, once. */
            long end = 0;
            while (end < in_length && 0 != buffer[end])
            {
                ++end;
            }
            /* A buffer of 7 bytes must hold "12345." and a terminator, so the end is at 6. Either
               warning is accepted, and the number is not read further. */
            Expect(end == in_length - 1 && 0 == memcmp(buffer, in_cell->m_value, (size_t)end) &&
                       (HasState(SQL_HANDLE_STMT, in_stmt, "01S07") || HasState(SQL_HANDLE_STMT, in_stmt, "01004")),
                   "the number is not cut after its point");
            return;
        }
        /* The indicator tells what was left before this call, not what it wrote: 24 bytes read
           with 10-byte buffers give 24, then 15. A driver may also answer that it does not know
           the total. */
        if (SQL_NO_TOTAL != indicator && indicator != left)
        {
            snprintf(detail, sizeof(detail), "indicator %ld with %ld bytes left (%d %s)", (long)indicator, left, (int)rc,
                     States(SQL_HANDLE_STMT, in_stmt));
            Fail("%s", detail);
            return;
        }
        /* Success and room for the rest must go together in both directions, and a part that does
           not finish the value must warn with 01004. */
        const int fits = left + term <= in_length;
        if (fits != (SQL_SUCCESS == rc) || (!fits && !HasState(SQL_HANDLE_STMT, in_stmt, "01004")))
        {
            snprintf(detail, sizeof(detail), "returned %d with %ld bytes left into %ld", (int)rc, left, in_length);
            Fail("%s", detail);
            return;
        }
        /* The bytes a full part has: 8 bytes with a 2-byte terminator hold 6, and 7 bytes hold 5,
           which the next step rounds down to 4. */
        long written = fits ? left : (in_length > term ? in_length - term : 0);
        if (!fits && unit > 1)
        {
            written -= written % unit;
        }
        if (!fits && in_cell->m_terminated)
        {
            /* The part may end before a character that does not fit whole. */
            long end = 0;
            while (end < in_length / unit && 0 != Unit(buffer, unit, end))
            {
                ++end;
            }
            /* A part may stop short of that by less than one character, at most four bytes, but
               may not go beyond it. The real end then becomes the count to go on with. */
            if (end * unit > written || end * unit < written - 4)
            {
                snprintf(detail, sizeof(detail), "a part of %ld bytes into %ld (indicator %ld, %ld bytes left, first units %04x %04x)",
                         end * unit, in_length, (long)indicator, left, Unit(buffer, unit, 0), in_length >= 2 * unit ? Unit(buffer, unit, 1) : 0);
                Fail("%s", detail);
                return;
            }
            written = end * unit;
        }
        if (in_cell->m_terminated && in_length >= unit && 0 != Unit(buffer, unit, written / unit))
        {
            Fail("%s", "the part is not terminated");
            return;
        }
        /* Compared with the value from the place reached so far, so a byte given twice or left out
           between two parts fails here, at the part where it happens. */
        if (written > left || 0 != memcmp(buffer, in_cell->m_value + have, (size_t)written))
        {
            Fail("%s", "the part is not the next bytes of the value");
            return;
        }
        if (0 == written && !fits)
        {
            return; /* no room for a character: the read stops here, as it would forever */
        }
        memcpy(got + have, buffer, (size_t)written);
        have += written;
    }
}

static void CaseGetData(SQLHDBC in_dbc)
{
    static const char text[] = "ab\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80xyz0123456789";
    static const unsigned char bytes[] = { 0x00, 0x01, 0xfe, 0xff };
    static unsigned char wide[256];
    /* The terminator is not encoded and not counted; the value in wide form is compared by its
       bytes alone. */
    const long wideUnits = Encode(text, (long)strlen(text), g_unit, wide);
    struct Cell cells[] = {
        { "SELECT 'ab\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80xyz0123456789' FROM ds1.people", SQL_C_CHAR,
          (const unsigned char*)text, (long)strlen(text), 1, 1, -1 },
        { "SELECT 'ab\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80xyz0123456789' FROM ds1.people", SQL_C_WCHAR, wide,
          wideUnits * g_unit, g_unit, 1, -1 },
        { "SELECT c_bytes FROM ds1.alltypes", SQL_C_BINARY, bytes, 4, 1, 0, -1 },
        { "SELECT c_bytes FROM ds1.alltypes", SQL_C_CHAR, (const unsigned char*)"0001FEFF", 8, 1, 1, -1 },
        { "SELECT 12345.678 FROM ds1.people", SQL_C_CHAR, (const unsigned char*)"12345.678", 9, 1, 1, 5 },
        /* Text read as binary: its bytes as a whole read gives them. */
        { "SELECT 'ab\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80xyz' FROM ds1.people", SQL_C_BINARY, NULL, 0, 1, 0, -1 },
    };
    SQLHSTMT stmt = Statement(in_dbc);
    static unsigned char whole[8192];
    for (size_t i = 0; i < sizeof(cells) / sizeof(cells[0]); ++i)
    {
        /* A cell without an expected value gets it from one read into a large buffer, which must
           happen before the probes that compare with it. The static buffer holds one such value at
           a time, and the list has one such cell. */
        if (NULL == cells[i].m_value)
        {
            SQLLEN indicator = 0;
            if (!Succeeded(Run(stmt, cells[i].m_sql)) || !Succeeded(odbc.Fetch(stmt)) ||
                !Succeeded(odbc.GetData(stmt, 1, cells[i].m_type, whole, sizeof(whole), &indicator)))
            {
                Fail("failed: %s", States(SQL_HANDLE_STMT, stmt));
                continue;
            }
            cells[i].m_value = whole;
            cells[i].m_bytes = (long)indicator;
        }
        /* A buffer that holds the value and its terminator alone, claimed to be the largest a
           length holds, short of the end of the address space (which a 32-bit one reaches). */
        for (int layout = 0; layout < 2; ++layout)
        {
            const long term = cells[i].m_terminated ? cells[i].m_unit : 0;
            if (!Succeeded(Run(stmt, cells[i].m_sql)) || !Succeeded(odbc.Fetch(stmt)))
            {
                return;
            }
            unsigned char* buffer = Place((size_t)(cells[i].m_bytes + term), layout);
            SQLLEN indicator = -99;
            snprintf(g_doing, sizeof(g_doing), "SQLGetData %d of %.60s, claimed length%s", (int)cells[i].m_type,
                     cells[i].m_sql, layout ? " (canary)" : "");
            /* The claimed end, buffer + claim, must not wrap round the address space. Where fewer
               than 0x7fffffff bytes of addresses follow the buffer, the claim is the number that
               do. */
            const uintptr_t room = UINTPTR_MAX - (uintptr_t)buffer;
            const SQLLEN claim = (room < (uintptr_t)0x7fffffff) ? (SQLLEN)room : (SQLLEN)0x7fffffff;
            SQLRETURN rc = odbc.GetData(stmt, 1, cells[i].m_type, buffer, claim, &indicator);
            /* The value must arrive whole, with its true length and nothing behind it touched: the
               claimed size may not turn into a fill of the rest. */
            Expect(SQL_SUCCESS == rc && indicator == cells[i].m_bytes &&
                       0 == memcmp(buffer, cells[i].m_value, (size_t)cells[i].m_bytes) && CanaryIntact(layout),
                   States(SQL_HANDLE_STMT, stmt));
        }
        /* Two units and two bytes past the value, so that the first length with room for the
           terminator and the ones after it are covered. */
        const long most = cells[i].m_bytes + 2 * cells[i].m_unit + 2;
        for (long length = 0; length <= most; ++length)
        {
            for (int layout = 0; layout < 2; ++layout)
            {
                /* The statement is run and fetched again for each length and layout, because a
                   cell read in parts cannot be read from its start again. */
                if (!Succeeded(Run(stmt, cells[i].m_sql)) || !Succeeded(odbc.Fetch(stmt)))
                {
                    return;
                }
                ProbeParts(stmt, &cells[i], length, layout);
            }
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Cells of every kind read as text into buffers of every length, each once: nothing written past
   the buffer; a whole value as it is read whole, a cut one terminated within the buffer and the
   start of the whole one, or refused. */
static void CaseCells(SQLHDBC in_dbc)
{
    static const char sql[] = "SELECT c_bool, c_int, c_float, c_numeric, c_bignumeric, c_string, c_bytes, c_date, c_time, "
                              "c_datetime, c_timestamp, c_geography, c_json, c_interval, c_array, c_struct, c_range, "
                              "c_timestamp_picos FROM ds1.alltypes ORDER BY c_int DESC";
    /* Must equal the number of columns in the select list above, since the loops read columns 1 to
       COLUMNS. */
    enum { COLUMNS = 18 };
    /* The reference values by form and column. Each must fit 512 bytes with its terminator, or the
       whole read below reports it as cut. */
    static unsigned char whole[2][COLUMNS][512];
    static long wholeLength[2][COLUMNS];
    SQLHSTMT stmt = Statement(in_dbc);
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        const int unit = wide ? g_unit : 1;
        const SQLSMALLINT type = wide ? SQL_C_WCHAR : SQL_C_CHAR;
        if (!Succeeded(Run(stmt, sql)) || !Succeeded(odbc.Fetch(stmt)))
        {
            return;
        }
        long most = 0;
        for (int c = 0; c < COLUMNS; ++c)
        {
            SQLLEN indicator = 0;
            SQLRETURN rc = odbc.GetData(stmt, (SQLUSMALLINT)(c + 1), type, whole[wide][c], sizeof(whole[wide][c]), &indicator);
            snprintf(g_doing, sizeof(g_doing), "column %d as %s, whole", c + 1, wide ? "wide text" : "text");
            Expect(SQL_SUCCESS == rc, States(SQL_HANDLE_STMT, stmt));
            /* A column that could not be read whole has no reference; -1 makes the loop below pass
               over it, after the failure was counted once. */
            wholeLength[wide][c] = (SQL_SUCCESS == rc) ? (long)indicator : -1;
            /* The longest column sets how far the lengths go; shorter ones drop out once the
               length is two units past their own end. */
            most = (wholeLength[wide][c] > most) ? wholeLength[wide][c] : most;
        }
        for (long length = 0; length <= most + 2 * unit; ++length)
        {
            for (int layout = 0; layout < 2; ++layout)
            {
                /* One run of the query serves all the columns at this length, because each is read
                   once and in rising order. */
                if (!Succeeded(Run(stmt, sql)) || !Succeeded(odbc.Fetch(stmt)))
                {
                    return;
                }
                for (int c = 0; c < COLUMNS; ++c)
                {
                    const long full = wholeLength[wide][c];
                    if (full < 0 || length > full + 2 * unit)
                    {
                        continue;
                    }
                    unsigned char* buffer = Place((size_t)length, layout);
                    SQLLEN indicator = -99;
                    snprintf(g_doing, sizeof(g_doing), "column %d as %s, length %ld%s", c + 1, wide ? "wide text" : "text",
                             length, layout ? " (canary)" : "");
                    SQLRETURN rc = odbc.GetData(stmt, (SQLUSMALLINT)(c + 1), type, buffer, (SQLLEN)length, &indicator);
                    ++g_checks;
                    if (!CanaryIntact(layout))
                    {
                        Fail("%s", "the canary after the buffer is overwritten");
                    }
                    const long room = length / unit;
                    if (SQL_SUCCESS == rc)
                    {
                        /* Plain success promises the whole value: the same length, the same bytes,
                           a terminator after them and a buffer that had room for both. */
                        if (indicator != full || full / unit >= room || 0 != memcmp(buffer, whole[wide][c], (size_t)full) ||
                            0 != Unit(buffer, unit, full / unit))
                        {
                            Fail("%s", "a whole value differs from the one read whole");
                        }
                    }
                    else if (SQL_SUCCESS_WITH_INFO == rc && room >= 1)
                    {
                        long end = 0;
                        while (end < room && 0 != Unit(buffer, unit, end))
                        {
                            ++end;
                        }
                        /* How much of the value a cut one keeps depends on its type, so only two
                           things are asked: it ends within the buffer, and it is a start of the
                           whole text. */
                        if (end >= room || 0 != memcmp(buffer, whole[wide][c], (size_t)(end * unit)))
                        {
                            Fail("%s", "a cut value is not a terminated start of the whole one");
                        }
                    }
                    else if (SQL_ERROR != rc && SQL_SUCCESS_WITH_INFO != rc)
                    {
                        Fail("failed: %s", States(SQL_HANDLE_STMT, stmt));
                    }
                }
            }
        }
    }
    /* The row of NULLs: the indicator says so and the buffer is not written. */
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        /* Starts at length 0: a NULL needs no room, so it must be told even where no text would
           fit. */
        for (long length = 0; length <= 2 * g_unit; ++length)
        {
            if (!Succeeded(Run(stmt, "SELECT c_string, c_bytes, c_date, c_float, c_struct FROM ds1.alltypes WHERE c_int IS NULL")) ||
                !Succeeded(odbc.Fetch(stmt)))
            {
                return;
            }
            for (SQLUSMALLINT c = 1; c <= 5; ++c)
            {
                unsigned char* buffer = Place((size_t)length, 1);
                SQLLEN indicator = -99;
                snprintf(g_doing, sizeof(g_doing), "NULL column %d as %s, length %ld", (int)c, wide ? "wide text" : "text",
                         length);
                SQLRETURN rc = odbc.GetData(stmt, c, wide ? SQL_C_WCHAR : SQL_C_CHAR, buffer, (SQLLEN)length, &indicator);
                int untouched = CanaryIntact(1);
                for (long i = 0; i < length; ++i)
                {
                    untouched = untouched && (CANARY == buffer[i]);
                }
                /* All three at once: success, the NULL indicator and the fill value still in every
                   byte. An empty text written as a terminator would fail the last. */
                Expect(SQL_SUCCESS == rc && SQL_NULL_DATA == indicator && untouched, "a NULL is not told, or is written");
            }
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* An application whose narrow text is Shift_JIS: a cell in parts and a column name, narrow. */
static void CaseShiftJis(SQLHDBC in_dbc)
{
    static const unsigned char sjis[] = { 0x93, 0xfa, 0x96, 0x7b, 0x8c, 0xea, 'a', 'b', 'c', 0x83, 0x65 };
    /* The literal is split before abc because a hex escape takes in every hex digit that follows
       it; in one piece, \x9e would swallow the three letters. Run sends the text in the wide form,
       so the statement does not depend on the narrow encoding. */
    const char* sql = "SELECT '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "abc\xe3\x83\x86' AS `\xe5\x88\x97\xe5\x90\x8d` FROM ds1.people";
    const struct Cell cell = { sql, SQL_C_CHAR, sjis, sizeof(sjis), 1, 1, -1 };
    SQLHSTMT stmt = Statement(in_dbc);
    for (long length = 0; length <= (long)sizeof(sjis) + 2; ++length)
    {
        for (int layout = 0; layout < 2; ++layout)
        {
            if (!Succeeded(Run(stmt, sql)) || !Succeeded(odbc.Fetch(stmt)))
            {
                return;
            }
            /* ProbeParts compares with the bytes in sjis, so the driver has to convert the cell
               and then cut it without leaving half of a two-byte character at the end of a part. */
            ProbeParts(stmt, &cell, length, layout);
        }
    }
    Run(stmt, sql);
    /* One Call for both probes: the column number serves SQLDescribeCol, and the field code is
       read by SQLColAttribute only. */
    struct Call c = { stmt, SQL_HANDLE_STMT, 0, SQL_DESC_NAME, 1 };
    /* Makes CheckOut ask for whole characters; with g_shiftJis set, CharacterBoundary then walks
       the byte pairs. */
    g_cutAnyUnit = 0;
    ProbeText("SQLDescribeCol name ", 0, 1, ReadColumnName, &c, SQL_HANDLE_STMT, stmt);
    ProbeText("SQLColAttribute name ", 0, 0, ReadColAttribute, &c, SQL_HANDLE_STMT, stmt);
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Catalog results read as text: each cell of the first rows at every length. */
static SQLRETURN ReadCell(void* in_c, void* out_buffer, long in_length, long* out_reported)
{
    /* Column in m_number, form in m_wide. The indicator of SQLGetData is a byte count in both
       forms, so CheckOut is given text measured in bytes. */
    struct Call* c = in_c;
    SQLLEN indicator = -99;
    /* Each read is the cell's first: the statement is fetched again by the caller. */
    SQLRETURN rc = odbc.GetData(c->m_handle, (SQLUSMALLINT)c->m_number, c->m_wide ? SQL_C_WCHAR : SQL_C_CHAR, out_buffer,
                                (SQLLEN)in_length, &indicator);
    *out_reported = indicator;
    return rc;
}

static void CaseCatalog(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    /* The rows are read by column: each column of the first row at every length, the result made
       again for each read. */
    for (int which = 0; which < 2; ++which)
    {
        /* The columns to read as text, by position in the result: from SQLGetTypeInfo here, and
           from SQLTables in the list below. Both lists must have five entries for the loop over k. */
        static const SQLUSMALLINT typeInfoText[] = { 1, 4, 5, 6, 13 };
        static const SQLUSMALLINT tablesText[] = { 1, 2, 3, 4, 5 };
        for (int k = 0; k < 5; ++k)
        {
            const SQLUSMALLINT column = which ? tablesText[k] : typeInfoText[k];
            for (int wide = g_firstForm; wide < 2; ++wide)
            {
                static unsigned char whole[4096];
                const int unit = wide ? g_unit : 1;
                SQLLEN indicator = 0;
                odbc.FreeStmt(stmt, SQL_CLOSE);
                SQLRETURN rc = which ? odbc.Tables[0](stmt, (SQLCHAR*)"p", SQL_NTS, (SQLCHAR*)"ds1", SQL_NTS,
                                                      (SQLCHAR*)"%", SQL_NTS, NULL, 0)
                                     : odbc.GetTypeInfo[0](stmt, SQL_ALL_TYPES);
                snprintf(g_doing, sizeof(g_doing), "%s column %d", which ? "SQLTables" : "SQLGetTypeInfo", (int)column);
                if (!Succeeded(rc) || !Succeeded(odbc.Fetch(stmt)))
                {
                    Fail("failed: %s", States(SQL_HANDLE_STMT, stmt));
                    continue;
                }
                rc = odbc.GetData(stmt, column, wide ? SQL_C_WCHAR : SQL_C_CHAR, whole, sizeof(whole), &indicator);
                /* A column that is NULL in the first row has no text to cut, so it is passed over
                   without a check. */
                if (SQL_NULL_DATA == indicator || !Succeeded(rc))
                {
                    continue;
                }
                /* The length comes from the indicator of the whole read, in bytes, and is divided
                   into units. */
                struct Text text = { whole, indicator / unit, unit, 0 };
                for (long length = 0; length <= indicator + unit + 2; ++length)
                {
                    for (int layout = 0; layout < 2; ++layout)
                    {
                        /* The result is made and fetched again for each read, because reading a
                           column a second time would go on after the first read instead of
                           starting over. */
                        odbc.FreeStmt(stmt, SQL_CLOSE);
                        rc = which ? odbc.Tables[0](stmt, (SQLCHAR*)"p", SQL_NTS, (SQLCHAR*)"ds1", SQL_NTS,
                                                    (SQLCHAR*)"%", SQL_NTS, NULL, 0)
                                   : odbc.GetTypeInfo[0](stmt, SQL_ALL_TYPES);
                        odbc.Fetch(stmt);
                        unsigned char* buffer = Place((size_t)length, layout);
                        struct Call c = { stmt, SQL_HANDLE_STMT, wide, 0, column };
                        long reported = -99;
                        snprintf(g_doing, sizeof(g_doing), "%s column %d %s length %ld%s",
                                 which ? "SQLTables" : "SQLGetTypeInfo", (int)column, wide ? "wide" : "char", length,
                                 layout ? " (canary)" : "");
                        rc = ReadCell(&c, buffer, length, &reported);
                        /* The length is compared only when the driver gave one; SQL_NO_TOTAL is a
                           permitted answer for a cut cell. */
                        CheckOut(&text, length, layout, buffer, rc, reported, SQL_NO_TOTAL != reported, SQL_HANDLE_STMT,
                                 stmt);
                    }
                }
            }
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Row arrays bound row-wise at an offset and column-wise, the last row's slot ending at the guard. */
static void CaseBind(SQLHDBC in_dbc)
{
    /* The values expected in id order, each with the suffix that the query adds. The suffix takes
       three bytes in UTF-8, so many of the lengths cut inside it. */
    static const char* names[] = { "Ada\xe2\x82\xac", "Brian\xe2\x82\xac", "Chen\xe2\x82\xac", "Dara\xe2\x82\xac",
                                   "\xc3\x89mile\xe2\x82\xac" };
    SQLHSTMT stmt = Statement(in_dbc);
    enum { ROWS = 5 };
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        const int unit = wide ? g_unit : 1;
        for (long length = 0; length <= 12 * unit; ++length)
        {
            for (int rowWise = 0; rowWise < 2; ++rowWise)
            {
                /* Row-wise, the slot is rounded up to 8 bytes and 8 more are added: length 5 gives
                   16, length 8 gives 16, length 9 gives 24. That keeps the indicators aligned and
                   leaves a gap to watch after each value. Column-wise, the values lie side by
                   side, length bytes apart. */
                const long stride = rowWise ? ((length + 7) / 8) * 8 + 8 : length;
                const SQLLEN offset = rowWise ? 24 : 0;
                /* Larger than one indicator per row, because row-wise they lie a stride apart:
                   with 4-byte units the longest stride is 56, so the last one ends at byte 4 * 56
                   + 8 = 232. */
                SQLLEN indicators[ROWS * 16];
                SQLULEN fetched = 0;
                SQLUSMALLINT status[ROWS];
                /* Four strides and the last value: the gap after the last row is left out, so that
                   row's slot ends exactly at the page. */
                unsigned char* base = Place((size_t)(stride * (ROWS - 1) + length), 0);
                SQLLEN bindOffset = offset;
                odbc.FreeStmt(stmt, SQL_UNBIND);
                odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)ROWS, 0);
                odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(SQLULEN)(rowWise ? stride : 0), 0);
                odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, rowWise ? &bindOffset : NULL, 0);
                odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
                odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0);
                Run(stmt, "SELECT name || '\xe2\x82\xac' FROM ds1.people ORDER BY id");
                /* With row-wise binding the indicators share the stride: they live in an array of
                   their own, each at the start of its row's slot. */
                unsigned char* indicatorBase = (unsigned char*)indicators;
                /* Both addresses are bound 24 bytes too low in the row-wise run, and the bind
                   offset brings them back when rows are fetched. A driver that ignores the offset
                   writes outside the slots and is found out by the text or the indicators.
                   Column-wise the offset is 0. */
                odbc.BindCol(stmt, 1, wide ? SQL_C_WCHAR : SQL_C_CHAR, base - offset, (SQLLEN)length,
                             (SQLLEN*)(void*)(indicatorBase - offset));
                snprintf(g_doing, sizeof(g_doing), "bound %s %s length %ld", rowWise ? "row-wise" : "column-wise",
                         wide ? "wide" : "char", length);
                SQLRETURN rc = odbc.Fetch(stmt);
                ++g_checks;
                /* All five rows must arrive in the one fetch; the row checks below have nothing to
                   look at otherwise. */
                if (!Succeeded(rc) || ROWS != fetched)
                {
                    Fail("fetch failed: %s", States(SQL_HANDLE_STMT, stmt));
                    continue;
                }
                for (int row = 0; row < ROWS; ++row)
                {
                    unsigned char full[64];
                    const long units = Encode(names[row], (long)strlen(names[row]), unit, full);
                    memset(full + units * unit, 0, (size_t)unit);
                    struct Text text = { full, units, unit, 0 };
                    SQLLEN indicator;
                    /* Row-wise the indicators are a stride apart, column-wise they are a plain
                       array. */
                    memcpy(&indicator, indicatorBase + (rowWise ? row * stride : row * (long)sizeof(SQLLEN)),
                           sizeof(SQLLEN));
                    const int fits = units < length / unit;
                    snprintf(g_doing, sizeof(g_doing), "bound %s %s length %ld row %d", rowWise ? "row-wise" : "column-wise",
                             wide ? "wide" : "char", length, row);
                    /* A bound cell is expected to fill its slot up to the terminator even if that
                       splits a character, so the strict form of the check is switched on around
                       this one call. */
                    g_cutAnyUnit = 1;
                    /* One return code covers the whole rowset, so each row is given the code it
                       would have had alone, and no handle. Whether the fetch did warn about a cut
                       row is checked separately below. */
                    CheckOut(&text, length, 0, base + row * stride, fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, indicator,
                             1, 0, NULL);
                    g_cutAnyUnit = 0;
                    Expect(fits || SQL_SUCCESS_WITH_INFO == rc, "a cut row gives no warning");
                    if (row + 1 < ROWS)
                    {
                        /* The bytes from the end of a value to the start of the next slot must
                           still hold the fill value: a terminator written one unit too far shows
                           here. Column-wise the stride equals the length, so the loop is empty. */
                        for (long k = length; k < stride; ++k)
                        {
                            if (CANARY != base[row * stride + k])
                            {
                                Fail("%s", "a byte between the rows' slots is overwritten");
                                break;
                            }
                        }
                    }
                }
            }
        }
    }
    /* Rowsets of 4 over 5 rows, the status array ending at the guard and the fetched count before
       it (both aligned): the second rowset holds 1 row. */
    for (int layout = 0; layout < 2; ++layout)
    {
        enum { SIZE = 4 };
        char cells[SIZE][16];
        SQLLEN indicators[SIZE];
        /* The count takes 8 bytes and the four states 2 each, on a 64-bit build 16 in all. Ending
           at the page or 16 bytes before it, the block starts at an aligned address in both
           layouts. */
        unsigned char* area = Place(sizeof(SQLULEN) + SIZE * sizeof(SQLUSMALLINT), layout);
        SQLULEN* fetched = (SQLULEN*)(void*)area;
        SQLUSMALLINT* status = (SQLUSMALLINT*)(void*)(area + sizeof(SQLULEN));
        odbc.FreeStmt(stmt, SQL_UNBIND);
        odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)SIZE, 0);
        odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(SQLULEN)SQL_BIND_BY_COLUMN, 0);
        odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, NULL, 0);
        odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROWS_FETCHED_PTR, fetched, 0);
        odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0);
        Run(stmt, "SELECT name FROM ds1.people ORDER BY id");
        odbc.BindCol(stmt, 1, SQL_C_CHAR, cells, sizeof(cells[0]), indicators);
        snprintf(g_doing, sizeof(g_doing), "rowsets of 4 over 5 rows%s", layout ? " (canary)" : "");
        SQLRETURN first = odbc.Fetch(stmt);
        /* Copied, because the second fetch writes its own count into the same place. */
        const SQLULEN firstCount = *fetched;
        SQLRETURN second = odbc.Fetch(stmt);
        /* The second rowset has the fifth row alone: count 1, the first state a row and the others
           checked marked as no row. The name in the first cell shows that the rowset moved on. */
        Expect(SQL_SUCCESS == first && 4 == firstCount && SQL_SUCCESS == second && 1 == *fetched &&
                   SQL_ROW_SUCCESS == status[0] && SQL_ROW_NOROW == status[1] && SQL_ROW_NOROW == status[3] &&
                   0 == strcmp(cells[0], "\xc3\x89mile"),
               "the second rowset is not the last row");
        Expect(SQL_NO_DATA == odbc.Fetch(stmt), "a rowset past the end");
        Expect(CanaryIntact(layout), "the canary after the status array is overwritten");
    }
    /* The statement still points at placed memory, which the next Place gives to another buffer.
       The pointers are taken back before anything else is fetched. */
    odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROWS_FETCHED_PTR, NULL, 0);
    odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_STATUS_PTR, NULL, 0);
    odbc.SetStmtAttr[0](stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)1, 0);
    /* SQLExtendedFetch of rowsets of 4 over 5 rows, its status array and row count ending at the
       guard. */
    for (int layout = 0; layout < 2; ++layout)
    {
        enum { SIZE = 4 };
        char cells[SIZE][16];
        SQLLEN indicators[SIZE];
        unsigned char* area = Place(sizeof(SQLULEN) + SIZE * sizeof(SQLUSMALLINT), layout);
        SQLULEN* rows = (SQLULEN*)(void*)area;
        SQLUSMALLINT* status = (SQLUSMALLINT*)(void*)(area + sizeof(SQLULEN));
        odbc.FreeStmt(stmt, SQL_UNBIND);
        /* SQLExtendedFetch takes its rowset size from this attribute and not from the row array
           size, which was just put back to 1. */
        odbc.SetStmtAttr[0](stmt, SQL_ROWSET_SIZE, (SQLPOINTER)(SQLULEN)SIZE, 0);
        Run(stmt, "SELECT name FROM ds1.people ORDER BY id");
        odbc.BindCol(stmt, 1, SQL_C_CHAR, cells, sizeof(cells[0]), indicators);
        snprintf(g_doing, sizeof(g_doing), "SQLExtendedFetch rowsets of 4 over 5 rows%s", layout ? " (canary)" : "");
        /* The count and the states go to the arguments of the call instead of to statement
           attributes, so both places are named anew on each call. */
        SQLRETURN first = odbc.ExtendedFetch(stmt, SQL_FETCH_NEXT, 0, rows, status);
        const SQLULEN firstCount = *rows;
        SQLRETURN second = odbc.ExtendedFetch(stmt, SQL_FETCH_NEXT, 0, rows, status);
        char detail[300];
        snprintf(detail, sizeof(detail), "%d %lu, %d %lu: %s", (int)first, (unsigned long)firstCount, (int)second,
                 (unsigned long)*rows, States(SQL_HANDLE_STMT, stmt));
        Expect(SQL_SUCCESS == first && 4 == firstCount && SQL_SUCCESS == second && 1 == *rows &&
                   SQL_ROW_SUCCESS == status[0] && SQL_ROW_NOROW == status[3] && 0 == strcmp(cells[0], "\xc3\x89mile") &&
                   CanaryIntact(layout),
               detail);
    }
    odbc.SetStmtAttr[0](stmt, SQL_ROWSET_SIZE, (SQLPOINTER)(SQLULEN)1, 0);
    odbc.FreeStmt(stmt, SQL_UNBIND);
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* --- inputs ----------------------------------------------------------------------------------- */

/* Text in the form's units ending at the guard page, without a terminator; its length in units. */
static void* GuardedInput(const char* in_text, long in_bytes, int in_wide, long* out_units)
{
    /* The text is encoded here first and then copied to the page. The pointer returned is into the
       shared region, so the next placement of any kind ends its use, and calls that take several
       texts can have one of them at the page. */
    static unsigned char units[8192];
    const int unit = in_wide ? g_unit : 1;
    long n = Encode(in_text, in_bytes, unit, units);
    *out_units = n;
    return PlaceInput(units, (size_t)(n * unit));
}

static void CaseInputs(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        const int unit = wide ? g_unit : 1;
        long units = 0;
        void* sql;
        SQLRETURN rc;
        /* Statement text with a length and no terminator, for SQLExecDirect and SQLPrepare. */
        for (int prepare = 0; prepare < 2; ++prepare)
        {
            static const char text[] = "SELECT 'x\xc3\xa9' AS a";
            odbc.FreeStmt(stmt, SQL_CLOSE);
            sql = GuardedInput(text, (long)strlen(text), wide, &units);
            snprintf(g_doing, sizeof(g_doing), "%s%s text at the guard", prepare ? "SQLPrepare" : "SQLExecDirect", FORM(wide));
            /* The explicit length is the only thing that ends the text. A function that looks for
               a terminator, or reads one unit ahead, faults. */
            rc = prepare ? odbc.Prepare[wide](stmt, sql, (SQLINTEGER)units) : odbc.ExecDirect[wide](stmt, sql, (SQLINTEGER)units);
            if (prepare && Succeeded(rc))
            {
                rc = odbc.Execute(stmt);
            }
            Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
            /* A length that ends before the text's end: the rest is not read. */
            static const char cut[] = "SELECT 2 AS b; garbage that is not SQL";
            odbc.FreeStmt(stmt, SQL_CLOSE);
            sql = GuardedInput(cut, (long)strlen(cut), wide, &units);
            /* 13 units is exactly "SELECT 2 AS b". If the rest were read too, the statement would
               fail as bad SQL. */
            rc = prepare ? odbc.Prepare[wide](stmt, sql, 13) : odbc.ExecDirect[wide](stmt, sql, 13);
            if (prepare && Succeeded(rc))
            {
                rc = odbc.Execute(stmt);
            }
            snprintf(g_doing, sizeof(g_doing), "%s%s text cut by its length", prepare ? "SQLPrepare" : "SQLExecDirect", FORM(wide));
            Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
            /* A zero length and a negative one. */
            static const struct
            {
                /* Lengths that must be refused. -3 is not among them, because it is SQL_NTS and
                   would mean a terminated text. */
                SQLINTEGER m_length;
            } refused[] = { { 0 }, { -1 }, { -2 }, { -100 } };
            for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i)
            {
                odbc.FreeStmt(stmt, SQL_CLOSE);
                sql = GuardedInput("SELECT 1", 8, wide, &units);
                snprintf(g_doing, sizeof(g_doing), "%s%s length %d", prepare ? "SQLPrepare" : "SQLExecDirect", FORM(wide),
                         (int)refused[i].m_length);
                rc = prepare ? odbc.Prepare[wide](stmt, sql, refused[i].m_length)
                             : odbc.ExecDirect[wide](stmt, sql, refused[i].m_length);
                char what[300];
                snprintf(what, sizeof(what), "returned %d with %s", (int)rc, States(SQL_HANDLE_STMT, stmt));
                Expect(RefusedLength(rc, SQL_HANDLE_STMT, stmt), what);
            }
        }
        /* Embedded NULs within an explicit length. */
        {
            static const char text[] = "SELECT 'a\0b' AS a";
            odbc.FreeStmt(stmt, SQL_CLOSE);
            /* sizeof less one, because strlen would stop at the NUL inside the text. */
            sql = GuardedInput(text, (long)sizeof(text) - 1, wide, &units);
            snprintf(g_doing, sizeof(g_doing), "SQLExecDirect%s embedded NUL", FORM(wide));
            rc = odbc.ExecDirect[wide](stmt, sql, (SQLINTEGER)units);
            /* Either the whole text runs or it is refused; it never runs cut at the NUL. */
            if (Succeeded(rc) && Succeeded(odbc.Fetch(stmt)))
            {
                unsigned char cell[16];
                SQLLEN indicator = 0;
                odbc.GetData(stmt, 1, SQL_C_BINARY, cell, sizeof(cell), &indicator);
                /* Three bytes with the NUL in the middle, read as binary so that no terminator can
                   hide a cut. */
                Expect(3 == indicator && 0 == memcmp(cell, "a\0b", 3), "the text is not the one given");
            }
        }
        /* A lone surrogate in wide text. */
        if (wide && 2 == g_unit)
        {
            unsigned short lone[] = { 'S', 'E', 'L', 'E', 'C', 'T', ' ', '\'', 0xD800, '\'' };
            odbc.FreeStmt(stmt, SQL_CLOSE);
            sql = PlaceInput(lone, sizeof(lone));
            snprintf(g_doing, sizeof(g_doing), "SQLExecDirectW lone surrogate");
            rc = odbc.ExecDirect[1](stmt, sql, 10);
            /* Whether the driver runs or refuses such text is its own choice; what counts is that
               it answers at all without running into the page. The checks of text cut inside a
               character work the same way. */
            Expect(SQL_ERROR == rc || Succeeded(rc), "neither runs nor fails");
        }
        /* Text whose last character is cut by its length, at the guard page. */
        {
            static const char pair[] = "SELECT 'a\xf0\x9f\x98\x80";
            long full = 0;
            unsigned char units[64];
            full = Encode(pair, (long)strlen(pair), unit, units);
            /* Narrow, the last two of the four bytes are dropped: 13 becomes 11. With 2-byte units
               the low surrogate goes: 11 becomes 10. With 4-byte units the character is one unit
               and cannot be split, so the text stays whole. */
            const long cut = wide ? full - (4 == unit ? 0 : 1) : full - 2;
            odbc.FreeStmt(stmt, SQL_CLOSE);
            sql = PlaceInput(units, (size_t)(cut * unit));
            snprintf(g_doing, sizeof(g_doing), "SQLExecDirect%s text ending inside a character", FORM(wide));
            rc = odbc.ExecDirect[wide](stmt, sql, (SQLINTEGER)cut);
            Expect(SQL_ERROR == rc || Succeeded(rc), "neither runs nor fails");
        }
        /* SQLSetCursorName with a length. */
        {
            static const char name[] = "cur_\xc3\xa9";
            sql = GuardedInput(name, (long)strlen(name), wide, &units);
            snprintf(g_doing, sizeof(g_doing), "SQLSetCursorName%s at the guard", FORM(wide));
            odbc.FreeStmt(stmt, SQL_CLOSE);
            rc = odbc.SetCursorName[wide](stmt, sql, (SQLSMALLINT)units);
            Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
            unsigned char back[256];
            unsigned char expected[256];
            SQLSMALLINT length = 0;
            const long n = Encode(name, (long)strlen(name), g_unit, expected);
            /* Read back in the wide form whichever form set it, so both encodings of the name must
               give the same units. The size is given in characters: 256 bytes hold 64 of the
               widest unit. */
            odbc.GetCursorName[1](stmt, back, sizeof(back) / 4, &length);
            Expect(length == n && 0 == memcmp(back, expected, (size_t)(n * g_unit)), "the name read back differs");
            sql = GuardedInput("cur_x", 5, wide, &units);
            /* The refusal must come from the length alone: the name itself is well formed. */
            rc = odbc.SetCursorName[wide](stmt, sql, -1);
            snprintf(g_doing, sizeof(g_doing), "SQLSetCursorName%s length -1", FORM(wide));
            /* unixODBC hands the driver no name for a negative length. */
            Expect(RefusedLength(rc, SQL_HANDLE_STMT, stmt) || (g_unixOdbc && HasState(SQL_HANDLE_STMT, stmt, "HY009")),
                   States(SQL_HANDLE_STMT, stmt));
        }
        /* SQL_ATTR_CURRENT_CATALOG with a length in bytes: whole units, and for wide text a length
           that ends inside the unit after them, that unit's bytes up to the guard page. */
        {
            for (int extra = 0; extra < unit; ++extra)
            {
                unsigned char bytes[8];
                Encode("pq", 2, unit, bytes);
                /* One unit when nothing is added, otherwise one unit and the first bytes of the
                   next: for 2-byte units 2 and then 3 bytes, for narrow text 1 byte only. */
                const long given = (0 == extra) ? unit : unit + extra;
                unsigned char* value = PlaceInput(bytes, (size_t)given);
                snprintf(g_doing, sizeof(g_doing), "SQLSetConnectAttr%s CURRENT_CATALOG %ld bytes", FORM(wide), given);
                rc = odbc.SetConnectAttr[wide](in_dbc, SQL_ATTR_CURRENT_CATALOG, value, (SQLINTEGER)given);
                char what[300];
                snprintf(what, sizeof(what), "returned %d with %s", (int)rc, States(SQL_HANDLE_DBC, in_dbc));
                /* A length of whole units has to be accepted. One that ends inside a unit may be
                   refused or taken, but if taken, the catalog must be the first unit alone, which
                   the read below confirms. */
                Expect((0 != extra && SQL_ERROR == rc) || Succeeded(rc), what);
                if (Succeeded(rc))
                {
                    char back[64] = "";
                    SQLINTEGER length = 0;
                    odbc.GetConnectAttr[0](in_dbc, SQL_ATTR_CURRENT_CATALOG, back, sizeof(back), &length);
                    Expect(0 == strcmp(back, "p"), back);
                }
            }
            sql = GuardedInput("p", 1, wide, &units);
            rc = odbc.SetConnectAttr[wide](in_dbc, SQL_ATTR_CURRENT_CATALOG, sql, -7);
            snprintf(g_doing, sizeof(g_doing), "SQLSetConnectAttr%s CURRENT_CATALOG length -7", FORM(wide));
            Expect(RefusedLength(rc, SQL_HANDLE_DBC, in_dbc), States(SQL_HANDLE_DBC, in_dbc));
        }
        /* Catalog arguments with lengths, each ending at the guard. */
        {
            /* Static, so the rest of each slot is zero and the names are also terminated; the call
               with length -9 further down passes two of them with SQL_NTS. */
            static unsigned char names[3][64];
            const char* given[] = { "p", "ds1", "people" };
            long lengths[3];
            for (int i = 0; i < 3; ++i)
            {
                lengths[i] = Encode(given[i], (long)strlen(given[i]), unit, names[i]);
            }
            for (int function = 0; function < 2; ++function)
            {
                for (int at = 0; at < 3; ++at)
                {
                    void* args[3];
                    for (int i = 0; i < 3; ++i)
                    {
                        args[i] = names[i];
                    }
                    /* There is one guard page, so each round puts another argument there while the
                       other two stay in their ordinary slots. */
                    args[at] = PlaceInput(names[at], (size_t)(lengths[at] * unit));
                    odbc.FreeStmt(stmt, SQL_CLOSE);
                    snprintf(g_doing, sizeof(g_doing), "%s%s argument %d at the guard", function ? "SQLColumns" : "SQLTables",
                             FORM(wide), at + 1);
                    rc = (function ? odbc.Columns[wide] : odbc.Tables[wide])(
                        stmt, args[0], (SQLSMALLINT)lengths[0], args[1], (SQLSMALLINT)lengths[1], args[2],
                        (SQLSMALLINT)lengths[2], NULL, 0);
                    Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
                    /* Counting the rows shows that the names arrived intact: a name read wrongly
                       would succeed too, but match nothing. */
                    int rows = 0;
                    while (Succeeded(odbc.Fetch(stmt)))
                    {
                        ++rows;
                    }
                    Expect(rows > 0, "no rows");
                }
                odbc.FreeStmt(stmt, SQL_CLOSE);
                snprintf(g_doing, sizeof(g_doing), "%s%s length -9", function ? "SQLColumns" : "SQLTables", FORM(wide));
                /* One bad length among good arguments must refuse the whole call. */
                rc = (function ? odbc.Columns[wide] : odbc.Tables[wide])(stmt, names[0], -9, names[1], SQL_NTS, names[2],
                                                                         SQL_NTS, NULL, 0);
                Expect(RefusedLength(rc, SQL_HANDLE_STMT, stmt), States(SQL_HANDLE_STMT, stmt));
            }
        }
        /* The connection string with a length, ending at the guard (iODBC copies it to its
           terminator before the driver sees it: its ANSI forms are not run). */
        {
            SQLHDBC dbc = SQL_NULL_HDBC;
            odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
            sql = GuardedInput(g_connection, (long)strlen(g_connection), wide, &units);
            snprintf(g_doing, sizeof(g_doing), "SQLDriverConnect%s string at the guard", FORM(wide));
            /* A new connection for each form, since the shared one is already connected. The
               string has no terminator, so its length is passed in units. */
            rc = odbc.DriverConnect[wide](dbc, NULL, sql, (SQLSMALLINT)units, NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
            Expect(Succeeded(rc), States(SQL_HANDLE_DBC, dbc));
            Release(dbc);
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Reads the one-row, one-column result as binary: its bytes and their count. */
static long ReadBack(SQLHSTMT in_stmt, unsigned char* out_bytes, long in_room)
{
    /* Returns the byte count of the first column of the next row, or -1 if the row or the cell
       could not be read. A NULL gives -1 as well, as its indicator has that value. */
    SQLLEN indicator = -99;
    if (!Succeeded(odbc.Fetch(in_stmt)) ||
        !Succeeded(odbc.GetData(in_stmt, 1, SQL_C_BINARY, out_bytes, (SQLLEN)in_room, &indicator)))
    {
        return -1;
    }
    return (long)indicator;
}

/* Parameters, data at execution, catalog functions of every kind, escapes, descriptor names and
   connection names, each text ending at the guard page. */
static void CaseParams(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = Statement(in_dbc);
    for (int wide = g_firstForm; wide < 2; ++wide)
    {
        const int unit = wide ? g_unit : 1;
        const SQLSMALLINT cType = wide ? SQL_C_WCHAR : SQL_C_CHAR;
        long units = 0;
        unsigned char back[256];
        SQLRETURN rc;
        /* A bound value of explicit length ending at the guard, for every length of a text. */
        static const char text[] = "x\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80y";
        /* Starts with the empty value, which is placed at the page itself: any read of it faults. */
        for (long cut = 0; cut <= (long)strlen(text); ++cut)
        {
            unsigned char encoded[64];
            if (wide && 0x80 == (text[cut] & 0xC0))
            {
                continue; /* wide text holds whole characters */
            }
            const long n = Encode(text, cut, unit, encoded);
            void* value = PlaceInput(encoded, (size_t)(n * unit));
            /* Passed both as the buffer's length and as the indicator. The driver reads the
               indicator when the statement runs, so the variable must live until after the
               execution below. */
            SQLLEN length = (SQLLEN)(n * unit);
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
            snprintf(g_doing, sizeof(g_doing), "SQLBindParameter %s value of %ld bytes at the guard", wide ? "wide" : "char",
                     (long)length);
            rc = odbc.BindParameter(stmt, 1, SQL_PARAM_INPUT, cType, SQL_VARCHAR, 40, 0, value, length, &length);
            if (Succeeded(rc))
            {
                /* The cast to BLOB makes the value come back as bytes, so a character that was
                   replaced or completed shows up. */
                rc = odbc.ExecDirect[0](stmt, (SQLCHAR*)"SELECT CAST(? AS BLOB) AS a", SQL_NTS);
            }
            /* Text cut inside a character is either refused or read up to the cut. */
            if (Succeeded(rc))
            {
                const long got = ReadBack(stmt, back, sizeof(back));
                /* A start of the text is enough, because a cut character may be dropped; more
                   bytes than the text has, or other bytes, fail. */
                Expect(got >= 0 && got <= (long)strlen(text) && 0 == memcmp(back, text, (size_t)(got > 0 ? got : 0)),
                       "the value read back is not the start of the one given");
            }
        }
        /* A row-wise array of parameter sets, the last set's value ending at the guard (each set an
           aligned length followed by its value). */
        {
            enum { SETS = 3 };
            static const char* values[SETS] = { "a", "bb", "ccc" };
            /* Eight units of value after eight bytes of length: with 1-byte units a stride of 16,
               with 2-byte units 24. Each is a multiple of 8, so every length is aligned with the
               block's end at the page. */
            const long size = 8 * unit;
            const long stride = 8 + size;
            unsigned char* base = Place((size_t)(stride * (SETS - 1) + 8 + size), 0);
            SQLUSMALLINT status[SETS];
            SQLULEN processed = 0;
            for (int i = 0; i < SETS; ++i)
            {
                unsigned char encoded[32];
                const long n = Encode(values[i], (long)strlen(values[i]), unit, encoded);
                SQLLEN length = (SQLLEN)(n * unit);
                /* The length at the start of the set and the value 8 bytes after it. The rest of
                   the value's room keeps the fill value, so a driver that ignores the length sends
                   bytes that are not part of the value. */
                memcpy(base + i * stride, &length, sizeof(length));
                memcpy(base + i * stride + 8, encoded, (size_t)(n * unit));
            }
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)(SQLULEN)stride, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)SETS, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
            snprintf(g_doing, sizeof(g_doing), "row-wise %s parameter sets at the guard", wide ? "wide" : "char");
            /* Only the first set's addresses are bound; the driver finds the others by adding the
               stride set as the bind type. */
            rc = odbc.BindParameter(stmt, 1, SQL_PARAM_INPUT, cType, SQL_VARCHAR, 3, 0, base + 8, (SQLLEN)size,
                                    (SQLLEN*)(void*)base);
            if (Succeeded(rc))
            {
                rc = odbc.ExecDirect[0](stmt, (SQLCHAR*)"SELECT ? AS a", SQL_NTS);
            }
            Expect(Succeeded(rc) && SETS == processed, States(SQL_HANDLE_STMT, stmt));
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
            /* The states and the count are locals of this block and the stride belongs to this
               layout, so all four attributes go back to their defaults before the statement is
               used again. */
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)(SQLULEN)1, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)(SQLULEN)SQL_PARAM_BIND_BY_COLUMN, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAM_STATUS_PTR, NULL, 0);
            odbc.SetStmtAttr[0](stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, NULL, 0);
        }
        /* Data at execution in pieces ending at the guard: lengths, SQL_NTS on a terminated
           piece, and for wide text byte lengths that end inside a code unit. */
        {
            SQLLEN atExec = SQL_LEN_DATA_AT_EXEC(0);
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
            snprintf(g_doing, sizeof(g_doing), "SQLPutData %s at the guard", wide ? "wide" : "char");
            /* The 1 is a token, not an address: with data at execution the driver hands it back
               from SQLParamData and does not read through it. */
            rc = odbc.BindParameter(stmt, 1, SQL_PARAM_INPUT, cType, SQL_VARCHAR, 40, 0, (SQLPOINTER)1, 0, &atExec);
            rc = odbc.ExecDirect[0](stmt, (SQLCHAR*)"SELECT CAST(? AS BLOB) AS a", SQL_NTS);
            SQLPOINTER token = NULL;
            /* Two steps: the execution asks for data, then SQLParamData names the parameter.
               SQLPutData is allowed only after the second. */
            Expect(SQL_NEED_DATA == rc && SQL_NEED_DATA == odbc.ParamData(stmt, &token), States(SQL_HANDLE_STMT, stmt));
            void* piece = GuardedInput("ab", 2, wide, &units);
            rc = odbc.PutData(stmt, piece, (SQLLEN)(units * unit));
            Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
            unsigned char terminated[16];
            /* Three bytes of the literal, so its terminator is encoded as well and SQL_NTS has an
               end to find, right before the page. */
            const long n = Encode("cd", 3, unit, terminated);
            piece = PlaceInput(terminated, (size_t)(n * unit));
            rc = odbc.PutData(stmt, piece, SQL_NTS);
            Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
            if (wide)
            {
                /* An odd byte length: the bytes of the cut unit up to the guard. */
                unsigned char e[8];
                Encode("e", 1, unit, e);
                /* One byte less than a unit. The driver may refuse it or keep the odd bytes, but
                   may not complete the unit from behind the page. */
                piece = PlaceInput(e, (size_t)(unit - 1));
                rc = odbc.PutData(stmt, piece, (SQLLEN)(unit - 1));
                Expect(Succeeded(rc) || SQL_ERROR == rc, States(SQL_HANDLE_STMT, stmt));
            }
            /* Ends the data for the parameter and runs the statement. */
            rc = odbc.ParamData(stmt, &token);
            if (Succeeded(rc))
            {
                const long got = ReadBack(stmt, back, sizeof(back));
                /* Only the first four bytes are fixed, as the cut unit may or may not have added
                   something after them. */
                Expect(got >= 4 && 0 == memcmp(back, "abcd", 4), "the pieces are not the value read back");
            }
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
        }
        /* Statement text cut by its length inside an escape, a literal, a quoted name or a comment. */
        {
            static const char* texts[] = { "SELECT {fn UCASE('a')}", "SELECT {d '2024-01-02'}", "SELECT 'abc'",
                                           "SELECT `ds1`.`people`", "SELECT 1 -- note", "SELECT 1 /* note */",
                                           "SELECT {oj ds1.people p LEFT OUTER JOIN ds1.people q ON p.id = q.id}",
                                           "SELECT ? AS a", "SELECT \"abc\"", "SELECT {escape '\\\\'}" };
            for (size_t t = 0; t < sizeof(texts) / sizeof(texts[0]); ++t)
            {
                const long length = (long)strlen(texts[t]);
                /* Starts right after "SELECT " and ends one short of the full text, so each
                   construct is left open at each of its positions. The texts are plain ASCII, so
                   the cut falls between characters in every unit size. */
                for (long cut = 7; cut < length; ++cut)
                {
                    odbc.FreeStmt(stmt, SQL_CLOSE);
                    void* sql = GuardedInput(texts[t], cut, wide, &units);
                    snprintf(g_doing, sizeof(g_doing), "SQLPrepare%s of %.*s at the guard", FORM(wide), (int)cut, texts[t]);
                    rc = odbc.Prepare[wide](stmt, sql, (SQLINTEGER)units);
                    /* Cut text may be good or bad SQL; the check is that the scan for the closing
                       brace, quote or comment end stops at the length given. */
                    Expect(SQL_ERROR == rc || Succeeded(rc), "neither prepared nor refused");
                    unsigned char native[512];
                    SQLINTEGER nativeLength = 0;
                    sql = GuardedInput(texts[t], cut, wide, &units);
                    snprintf(g_doing, sizeof(g_doing), "SQLNativeSql%s of %.*s at the guard", FORM(wide), (int)cut, texts[t]);
                    rc = odbc.NativeSql[wide](in_dbc, sql, (SQLINTEGER)units, native, sizeof(native) / 4, &nativeLength);
                    Expect(SQL_ERROR == rc || Succeeded(rc), "neither rewritten nor refused");
                }
            }
        }
        /* Every catalog function with each name ending at the guard. */
        {
            unsigned char names[6][64];
            const char* given[6] = { "p", "ds1", "people", "p", "ds1", "people" };
            long lengths[6];
            for (int i = 0; i < 6; ++i)
            {
                lengths[i] = Encode(given[i], (long)strlen(given[i]), unit, names[i]);
            }
            static const char* functions[] = { "SQLPrimaryKeys", "SQLProcedures", "SQLTablePrivileges",
                                               "SQLColumnPrivileges", "SQLProcedureColumns", "SQLForeignKeys",
                                               "SQLStatistics", "SQLSpecialColumns" };
            /* The number of name arguments of each function above, in the same order; it bounds
               which argument goes to the page, and 4 marks the functions with a column name. */
            static const int counts[] = { 3, 3, 3, 4, 4, 6, 3, 3 };
            for (int f = 0; f < 8; ++f)
            {
                for (int at = 0; at < counts[f]; ++at)
                {
                    void* a[6];
                    SQLSMALLINT n[6];
                    for (int i = 0; i < 6; ++i)
                    {
                        a[i] = names[i];
                        n[i] = (SQLSMALLINT)lengths[i];
                    }
                    if (4 == counts[f])
                    {
                        a[3] = names[2]; /* a column or procedure column name pattern */
                        n[3] = (SQLSMALLINT)lengths[2];
                    }
                    /* Copied from its ordinary slot to the page; the others keep their slots, with
                       their explicit lengths. */
                    a[at] = PlaceInput(a[at], (size_t)(n[at] * unit));
                    odbc.FreeStmt(stmt, SQL_CLOSE);
                    snprintf(g_doing, sizeof(g_doing), "%s%s argument %d at the guard", functions[f], FORM(wide), at + 1);
                    /* The case numbers follow the order of functions and counts, so the three have
                       to be changed together. */
                    switch (f)
                    {
                    case 0: rc = odbc.PrimaryKeys[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2]); break;
                    case 1: rc = odbc.Procedures[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2]); break;
                    case 2: rc = odbc.TablePrivileges[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2]); break;
                    case 3: rc = odbc.ColumnPrivileges[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3]); break;
                    case 4: rc = odbc.ProcedureColumns[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3]); break;
                    case 5:
                        rc = odbc.ForeignKeys[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], a[4], n[4], a[5], n[5]);
                        break;
                    case 6: rc = odbc.Statistics[wide](stmt, a[0], n[0], a[1], n[1], a[2], n[2], SQL_INDEX_ALL, SQL_QUICK); break;
                    default:
                        rc = odbc.SpecialColumns[wide](stmt, SQL_BEST_ROWID, a[0], n[0], a[1], n[1], a[2], n[2], SQL_SCOPE_SESSION,
                                                       SQL_NULLABLE);
                        break;
                    }
                    Expect(Succeeded(rc), States(SQL_HANDLE_STMT, stmt));
                    /* Reads the result to its end. Nothing is asked of the rows, as some of these
                       results may well be empty. */
                    while (Succeeded(odbc.Fetch(stmt)))
                    {
                    }
                }
            }
        }
        /* A parameter's name set in the IPD with a length ending at the guard (for wide text a byte
           length, odd ones included), read back at every length. */
        {
            SQLHDESC ipd = SQL_NULL_HDESC;
            SQLINTEGER one = 0;
            odbc.FreeStmt(stmt, SQL_CLOSE);
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
            odbc.Prepare[0](stmt, (SQLCHAR*)"SELECT ? AS a", SQL_NTS);
            /* Binding creates record 1 in the parameter descriptor, the record whose name is set
               below. */
            odbc.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &one, 0, NULL);
            odbc.GetStmtAttr[0](stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, NULL);
            for (int extra = 0; extra < (wide ? unit : 1); ++extra)
            {
                static const char name[] = "p\xc3\xa9_name";
                unsigned char encoded[64];
                const long n = Encode(name, (long)strlen(name), unit, encoded);
                /* For wide text the last unit loses up to unit - 1 of its bytes; narrow text is
                   given whole, in one round. */
                const long given = wide ? n * unit - extra : n;
                void* value = PlaceInput(encoded, (size_t)given);
                snprintf(g_doing, sizeof(g_doing), "SQLSetDescField%s SQL_DESC_NAME of %ld bytes", FORM(wide), given);
                rc = odbc.SetDescField[wide](ipd, 1, SQL_DESC_NAME, value, (SQLINTEGER)given);
                Expect(Succeeded(rc) || (0 != extra && SQL_ERROR == rc), States(SQL_HANDLE_DESC, ipd));
            }
            /* Reads whichever name was stored last, in each form and at every length. The name
               read whole is the reference, so it does not matter whether a cut unit was taken. */
            for (int w = g_firstForm; w < 2; ++w)
            {
                struct Call d = { ipd, SQL_HANDLE_DESC, w, SQL_DESC_NAME, 1 };
                g_claim = 1 << 20;
                ProbeText("SQLGetDescField IPD name ", w, 0, ReadDescField, &d, SQL_HANDLE_DESC, ipd);
                g_claim = 32767;
            }
            odbc.FreeStmt(stmt, SQL_RESET_PARAMS);
        }
    }
    /* SQLConnect's names with lengths ending at the guard, loaded directly (a manager reads the
       data source itself). */
    if (!g_unixOdbc && !g_iodbc)
    {
        for (int wide = 0; wide < 2; ++wide)
        {
            SQLHDBC dbc = SQL_NULL_HDBC;
            long units = 0;
            odbc.AllocHandle(SQL_HANDLE_DBC, g_env, &dbc);
            /* The data source of this name must be set up on the machine, as the driver looks it
               up by itself here. The user and password are left out. */
            void* dsn = GuardedInput("vantubounds", 11, wide, &units);
            snprintf(g_doing, sizeof(g_doing), "SQLConnect%s data source at the guard", FORM(wide));
            SQLRETURN rc = odbc.ConnectNames[wide](dbc, dsn, (SQLSMALLINT)units, NULL, 0, NULL, 0);
            Expect(Succeeded(rc), States(SQL_HANDLE_DBC, dbc));
            Release(dbc);
        }
    }
    odbc.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* --- the program ------------------------------------------------------------------------------ */

static void* Find(void* in_library, const char* in_name)
{
    /* Ends the program if the function is missing, so that each pointer filled through here can be
       called without a test. */
    void* function = dlsym(in_library, in_name);
    if (NULL == function)
    {
        fprintf(stderr, "no %s in the library\n", in_name);
        exit(2);
    }
    return function;
}

/* Uses the caller's local named library, and joins the letter W to the name at compile time, so
   name must be a string literal. It expands to two statements, so it cannot stand as the single
   statement of an if without braces. */
#define BOTH(field, name)                                                                                             \
    odbc.field[0] = (void*)Find(library, name);                                                                       \
    odbc.field[1] = (void*)Find(library, name "W")

static void Load(const char* in_path)
{
    /* RTLD_NOW resolves the library's own symbols at once, so a missing one is reported here and
       not in the middle of a case. RTLD_LOCAL keeps its SQL names from being used to resolve those
       of libraries loaded later. The library stays loaded until the program ends. */
    void* library = dlopen(in_path, RTLD_NOW | RTLD_LOCAL);
    if (NULL == library)
    {
        fprintf(stderr, "cannot load %s: %s\n", in_path, dlerror());
        exit(2);
    }
    odbc.AllocHandle = (AllocHandleFn)Find(library, "SQLAllocHandle");
    odbc.FreeHandle = (FreeHandleFn)Find(library, "SQLFreeHandle");
    odbc.SetEnvAttr = (SetEnvAttrFn)Find(library, "SQLSetEnvAttr");
    odbc.Disconnect = (HandleFn)Find(library, "SQLDisconnect");
    odbc.Fetch = (HandleFn)Find(library, "SQLFetch");
    odbc.Execute = (HandleFn)Find(library, "SQLExecute");
    odbc.FreeStmt = (FreeStmtFn)Find(library, "SQLFreeStmt");
    odbc.GetData = (GetDataFn)Find(library, "SQLGetData");
    odbc.BindCol = (BindColFn)Find(library, "SQLBindCol");
    odbc.BindParameter = (BindParameterFn)Find(library, "SQLBindParameter");
    BOTH(GetTypeInfo, "SQLGetTypeInfo");
    BOTH(DriverConnect, "SQLDriverConnect");
    BOTH(BrowseConnect, "SQLBrowseConnect");
    BOTH(ExecDirect, "SQLExecDirect");
    BOTH(Prepare, "SQLPrepare");
    BOTH(ColAttribute, "SQLColAttribute");
    BOTH(DescribeCol, "SQLDescribeCol");
    BOTH(GetDiagRec, "SQLGetDiagRec");
    BOTH(GetDiagField, "SQLGetDiagField");
    BOTH(SetConnectAttr, "SQLSetConnectAttr");
    BOTH(GetConnectAttr, "SQLGetConnectAttr");
    BOTH(SetStmtAttr, "SQLSetStmtAttr");
    BOTH(GetStmtAttr, "SQLGetStmtAttr");
    BOTH(GetInfo, "SQLGetInfo");
    BOTH(GetDescField, "SQLGetDescField");
    BOTH(GetDescRec, "SQLGetDescRec");
    BOTH(NativeSql, "SQLNativeSql");
    BOTH(GetCursorName, "SQLGetCursorName");
    BOTH(SetCursorName, "SQLSetCursorName");
    BOTH(Tables, "SQLTables");
    BOTH(Columns, "SQLColumns");
    odbc.ParamData = (ParamDataFn)Find(library, "SQLParamData");
    odbc.GetFunctions = (GetFunctionsFn)Find(library, "SQLGetFunctions");
    odbc.ExtendedFetch = (ExtendedFetchFn)Find(library, "SQLExtendedFetch");
    /* A manager's own function: the driver has none. */
    odbc.DataSources[0] = (DataSourcesFn)dlsym(library, "SQLDataSources");
    odbc.DataSources[1] = (DataSourcesFn)dlsym(library, "SQLDataSourcesW");
    odbc.PutData = (PutDataFn)Find(library, "SQLPutData");
    BOTH(PrimaryKeys, "SQLPrimaryKeys");
    BOTH(Procedures, "SQLProcedures");
    BOTH(TablePrivileges, "SQLTablePrivileges");
    BOTH(ColumnPrivileges, "SQLColumnPrivileges");
    BOTH(ProcedureColumns, "SQLProcedureColumns");
    BOTH(ForeignKeys, "SQLForeignKeys");
    BOTH(Statistics, "SQLStatistics");
    BOTH(SpecialColumns, "SQLSpecialColumns");
    BOTH(SetDescField, "SQLSetDescField");
    BOTH(ConnectNames, "SQLConnect");
}

/* The cases, in the order a run without names takes them; the last one only when named. */
static const struct
{
    /* The name as given on the command line and in the "done" line. */
    const char* m_name;
    /* Gets the shared connection and must leave it connected and in its usual state for the next
       case. Cases that open connections of their own ignore it. */
    void (*m_run)(SQLHDBC);
} CASES[] = { { "info", CaseInfo },         { "connattr", CaseConnectAttr }, { "diag", CaseDiag },
              { "describe", CaseDescribe }, { "nativesql", CaseNativeSql },  { "cursorname", CaseCursorName },
              { "getdata", CaseGetData },   { "cells", CaseCells },          { "catalog", CaseCatalog },
              { "bind", CaseBind },         { "inputs", CaseInputs },        { "params", CaseParams },
              { "sources", CaseSources },   { "connect", CaseConnect },      { "browse", CaseBrowse },
              { "sjis", CaseShiftJis } };
/* Leaves out the last entry, so a new case that is to run by default has to be placed before it. */
static const int UNNAMED_CASES = (int)(sizeof(CASES) / sizeof(CASES[0])) - 1;

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: vantu_bounds <library> <connection string> <unit size> [case...]\n");
        return 2;
    }
    /* Each line goes out when it is complete, also into a pipe. The fault handler leaves through
       _exit, which does not flush, so lines still held back would be lost. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    /* The order of the steps up to the connection is fixed: the functions must be loaded before
       any is called, and the options and the region must be there before the first case. */
    Load(argv[1]);
    g_connection = argv[2];
    g_unit = atoi(argv[3]);
    g_iodbc = NULL != strchr(argv[3], 'i');
    g_firstForm = g_iodbc;
    g_unixOdbc = NULL != strchr(argv[3], 'u');
    g_shiftJis = NULL != strchr(argv[3], 's');
    MakeRegion();
    /* Set before the library is first used to connect. A touch of a protected page arrives as one
       signal or the other, depending on the system. */
    signal(SIGSEGV, OnFault);
    signal(SIGBUS, OnFault);
    odbc.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_env);
    /* An environment must be told the ODBC version before connection handles can be allocated from
       it. */
    odbc.SetEnvAttr(g_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLHDBC dbc = Connect();
    const int count = (argc > 4) ? argc - 4 : UNNAMED_CASES;
    for (int i = 0; i < count; ++i)
    {
        /* With names given, the cases run in the order of the command line, and a name given twice
           runs twice; without, in the order of the table. */
        const char* name = (argc > 4) ? argv[4 + i] : CASES[i].m_name;
        const int before = g_checks;
        /* Set before the lookup, so that whatever the case reports carries its name. */
        g_case = name;
        int found = 0;
        for (size_t c = 0; (c < sizeof(CASES) / sizeof(CASES[0])) && !found; ++c)
        {
            if (0 == strcmp(name, CASES[c].m_name))
            {
                CASES[c].m_run(dbc);
                found = 1;
            }
        }
        if (!found)
        {
            fprintf(stderr, "no case %s\n", name);
            /* An unknown name ends the run at once, with the status for wrong usage, after the
               cases named before it have run. */
            return 2;
        }
        /* Printed for a case with failures too; these show in their own lines and in the exit
           status. */
        printf("done %s checks %d\n", name, g_checks - before);
    }
    Release(dbc);
    odbc.FreeHandle(SQL_HANDLE_ENV, g_env);
    return g_failures ? 1 : 0;
}
