// Threads at once on the warehouse driver against the stand-in. The library is the driver itself
// (loaded without a driver manager) or unixODBC's libodbc; its functions are looked up by name.
//
//   vantu_threads <library> <connection string> <case> <threads> <rows> <seed> [rounds]
//
// Cases:
//   connections  each thread its own connection and statement
//   statements   one connection, each thread its own statement
//   cancel       as statements; the main thread cancels the statement of thread 0 mid-fetch
//   shared       one statement, every thread fetching from it (the rows are not checked)
//   cycles       <threads> is a count of connect, query, disconnect cycles on one thread
//   envcycles    as cycles, each in a new environment
//   attributes   one thread allocates and frees <threads> statements beside a hundred kept ones while
//                another switches the connection's SQL_ATTR_ASYNC_ENABLE on and off and sets its
//                SQL_ATTR_MAX_ROWS, which the connection hands to its statements, and a third sets
//                the row limit of one of the kept statements; prints
//                "attributes frees <n> changes <m>", or "unexpected: stuck ..." and exits 1 when
//                neither moves for ten seconds
//   inheriting   on each of eight connections one thread allocates and frees <threads> statements
//                while another sets the connection's SQL_ATTR_MAX_ROWS; prints
//                "inheriting allocations <8 * n> changes <m>"
//
// A thread t runs SELECT * FROM generated.rows_<rows>_seed_<seed + t> in row arrays of native C
// types and prints "thread <t> rows <n> checksum <c> <end>" (the stand-in's checksum of the cells;
// end is "end" or the call that failed and its records), then a
// statement that the service refuses, naming a table of its own, and prints "diag <t> <state> <ok>",
// ok being 1 when the records name that table and no other thread's. The threads of "shared" print
// "shared <t> last <code> [<state>]" and the round "shared fetches <row arrays> rows <rows>". Each
// round is followed by "round <r> fds <open descriptors> heap <KB allocated>" once every handle of the
// round is freed (the driver's message files, open once read, left out), and the first by the same
// line with round -1 before it; an unexpected failure of a
// set-up call prints a line that starts with "unexpected". With ORVEX_THREADS_FDS set each level
// lists the open descriptors too.
#include <sql.h>
#include <sqlext.h>
#include <zlib.h>

#include "SeededCells.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The functions used, with the types the headers declare them with.
#define ORVEX_FUNCTIONS(X)                                                                                            \
    X(SQLAllocHandle) X(SQLFreeHandle) X(SQLSetEnvAttr) X(SQLDriverConnect) X(SQLDisconnect) X(SQLExecDirect)          \
    X(SQLFetch) X(SQLBindCol) X(SQLSetStmtAttr) X(SQLGetDiagRec) X(SQLCancel) X(SQLFreeStmt)          \
    X(SQLSetConnectAttr)

struct Functions
{
#define ORVEX_MEMBER(name) decltype(&::name) name;
    ORVEX_FUNCTIONS(ORVEX_MEMBER)
#undef ORVEX_MEMBER
};

Functions odbc;

void Load(const char* in_path)
{
    void* library = dlopen(in_path, RTLD_NOW | RTLD_LOCAL);
    if (nullptr == library)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", in_path, dlerror());
        std::exit(2);
    }
#define ORVEX_FIND(name)                                                                                        \
    odbc.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                                        \
    if (nullptr == odbc.name)                                                                                         \
    {                                                                                                                 \
        std::fprintf(stderr, "no %s in the library\n", #name);                                                        \
        std::exit(2);                                                                                                 \
    }
    ORVEX_FUNCTIONS(ORVEX_FIND)
#undef ORVEX_FIND
}

const SQLULEN ARRAY = 500;
typedef SeededCells::RowArray<ARRAY> RowBuffers;

std::string Records(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    std::string all;
    for (SQLSMALLINT i = 1;; ++i)
    {
        SQLCHAR state[6] = {};
        SQLCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(odbc.SQLGetDiagRec(in_kind, in_handle, i, state, &native, text, sizeof(text), &length)))
        {
            return all;
        }
        all += std::string(all.empty() ? "" : " | ") + reinterpret_cast<char*>(state) + " " +
            reinterpret_cast<char*>(text);
    }
}

std::string FirstState(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(odbc.SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length)))
    {
        return "-----";
    }
    return reinterpret_cast<char*>(state);
}

// The column buffers of one row array and the checksum over the rows fetched into it.
struct Rows : RowBuffers
{
    SQLULEN m_fetched = 0;

    bool Bind(SQLHSTMT in_stmt)
    {
        struct Binding
        {
            SQLSMALLINT m_type;
            void* m_data;
            SQLLEN m_width;
        };
        const Binding bindings[COLUMNS] = {{SQL_C_SBIGINT, m_id.data(), 0}, {SQL_C_SBIGINT, m_big.data(), 0},
            {SQL_C_DOUBLE, m_float.data(), 0}, {SQL_C_CHAR, m_text.data(), TEXT_WIDTH}, {SQL_C_BIT, m_flag.data(), 0},
            {SQL_C_CHAR, m_numeric.data(), TEXT_WIDTH},
            {SQL_C_TYPE_TIMESTAMP, m_stamp.data(), sizeof(SQL_TIMESTAMP_STRUCT)},
            {SQL_C_TYPE_DATE, m_date.data(), sizeof(SQL_DATE_STRUCT)}};
        bool bound = SQL_SUCCEEDED(odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                       reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(ARRAY)), 0)) &&
            SQL_SUCCEEDED(odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0)) &&
            SQL_SUCCEEDED(odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0));
        for (SQLUSMALLINT c = 1; bound && (c <= COLUMNS); ++c)
        {
            const Binding& b = bindings[c - 1];
            bound = SQL_SUCCEEDED(odbc.SQLBindCol(in_stmt, c, b.m_type, b.m_data, b.m_width, Indicators(c)));
        }
        return bound;
    }

    // Adds the fetched rows, the first being row in_first of the result; false for a row in error.
    bool Sum(std::uint64_t in_first, std::uint64_t& io_checksum)
    {
        for (SQLULEN r = 0; r < m_fetched; ++r)
        {
            if ((SQL_ROW_SUCCESS != m_status[r]) && (SQL_ROW_SUCCESS_WITH_INFO != m_status[r]))
            {
                return false;
            }
            for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
            {
                const std::string cell = Cell(r, c);
                const std::uint64_t crc =
                    crc32(0L, reinterpret_cast<const Bytef*>(cell.data()), static_cast<uInt>(cell.size()));
                io_checksum += (8 * (in_first + r) + c) * crc;
            }
        }
        return true;
    }
};

struct Shared
{
    SQLHENV m_env = SQL_NULL_HENV;
    std::string m_connection;
    long m_rows = 0;
    long m_seed = 0;
    std::atomic<int> m_started{0};
};

bool Connect(Shared& in_shared, SQLHDBC& out_dbc)
{
    if (!SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_DBC, in_shared.m_env, &out_dbc)))
    {
        std::printf("unexpected SQLAllocHandle(DBC): %s\n", Records(SQL_HANDLE_ENV, in_shared.m_env).c_str());
        return false;
    }
    if (!SQL_SUCCEEDED(odbc.SQLDriverConnect(out_dbc, nullptr,
            reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_shared.m_connection.c_str())), SQL_NTS, nullptr, 0,
            nullptr, SQL_DRIVER_NOPROMPT)))
    {
        std::printf("unexpected SQLDriverConnect: %s\n", Records(SQL_HANDLE_DBC, out_dbc).c_str());
        odbc.SQLFreeHandle(SQL_HANDLE_DBC, out_dbc);
        return false;
    }
    return true;
}

void Release(SQLHDBC in_dbc)
{
    if (!SQL_SUCCEEDED(odbc.SQLDisconnect(in_dbc)))
    {
        std::printf("unexpected SQLDisconnect: %s\n", Records(SQL_HANDLE_DBC, in_dbc).c_str());
    }
    odbc.SQLFreeHandle(SQL_HANDLE_DBC, in_dbc);
}

// Reads the thread's seeded result on the statement and prints its line; then a refused query.
void Query(Shared& in_shared, SQLHSTMT in_stmt, int in_thread)
{
    Rows rows;
    const std::string sql = "SELECT * FROM generated.rows_" + std::to_string(in_shared.m_rows) + "_seed_" +
        std::to_string(in_shared.m_seed + in_thread);
    std::uint64_t checksum = 0;
    std::uint64_t count = 0;
    std::string end = "end";
    ++in_shared.m_started;
    if (!rows.Bind(in_stmt))
    {
        end = "bind " + Records(SQL_HANDLE_STMT, in_stmt);
    }
    else if (!SQL_SUCCEEDED(odbc.SQLExecDirect(in_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                 SQL_NTS)))
    {
        end = "execute " + Records(SQL_HANDLE_STMT, in_stmt);
    }
    else
    {
        for (;;)
        {
            const SQLRETURN rc = odbc.SQLFetch(in_stmt);
            if (SQL_NO_DATA == rc)
            {
                break;
            }
            if (!SQL_SUCCEEDED(rc))
            {
                end = "fetch " + Records(SQL_HANDLE_STMT, in_stmt);
                break;
            }
            if (!rows.Sum(count, checksum))
            {
                end = "row status";
                break;
            }
            count += rows.m_fetched;
        }
    }
    odbc.SQLFreeStmt(in_stmt, SQL_CLOSE);
    odbc.SQLFreeStmt(in_stmt, SQL_UNBIND);
    odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    odbc.SQLSetStmtAttr(in_stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    std::printf("thread %d rows %" PRIu64 " checksum %" PRIu64 " %s\n", in_thread, count, checksum, end.c_str());

    // The refusal names the thread's table; no record of another thread's may come with it.
    const std::string own = "missing_" + std::to_string(in_thread) + "_x";
    const std::string bad = "SELECT * FROM ds1." + own;
    const SQLRETURN rc =
        odbc.SQLExecDirect(in_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(bad.c_str())), SQL_NTS);
    const std::string records = Records(SQL_HANDLE_STMT, in_stmt);
    bool foreign = false;
    for (std::size_t at = records.find("missing_"); std::string::npos != at; at = records.find("missing_", at + 1))
    {
        foreign = foreign || (0 != records.compare(at, own.size(), own));
    }
    std::printf("diag %d %s %d\n", in_thread, (SQL_ERROR == rc) ? FirstState(SQL_HANDLE_STMT, in_stmt).c_str() : "none",
        (std::string::npos != records.find(own)) && !foreign ? 1 : 0);
}

void OwnConnection(Shared& in_shared, int in_thread)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!Connect(in_shared, dbc))
    {
        return;
    }
    if (SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
    {
        Query(in_shared, stmt, in_thread);
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    Release(dbc);
}

// Descriptors open in this process, but for the message files that the driver keeps open once read
// (they close with its last environment), and the allocator's bytes in use in KB.
void Levels(int in_round)
{
    int fds = 0;
    if (DIR* dir = opendir("/proc/self/fd"))
    {
        const int own = dirfd(dir);
        while (dirent* entry = readdir(dir))
        {
            char target[512] = {};
            const std::string path = std::string("/proc/self/fd/") + entry->d_name;
            if (('.' == entry->d_name[0]) || (std::atoi(entry->d_name) == own) ||
                (readlink(path.c_str(), target, sizeof(target) - 1) <= 0))
            {
                continue;
            }
            const std::string name(target);
            const std::string messages = "Messages.xml";
            if ((name.size() >= messages.size()) &&
                (0 == name.compare(name.size() - messages.size(), messages.size(), messages)))
            {
                continue;
            }
            ++fds;
            if (nullptr != std::getenv("ORVEX_THREADS_FDS"))
            {
                std::printf("  fd %s %s\n", entry->d_name, target);
            }
        }
        closedir(dir);
    }
    // The bytes the allocator has handed out and not had back: unlike the resident size, not moved
    // by what it keeps of freed memory after the peaks of a round.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("round %d fds %d heap %zu\n", in_round, fds, (heap.uordblks + heap.hblkhd) / 1024);
}

// Statements freed on one thread while another changes attributes of their connection that the
// connection hands to each of its statements, and a third one of a statement's own.
void Attributes(Shared& io_shared, int in_frees)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Connect(io_shared, dbc))
    {
        return;
    }
    std::vector<SQLHSTMT> kept(100, SQL_NULL_HSTMT);
    for (SQLHSTMT& stmt : kept)
    {
        odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    }
    std::atomic<long> frees{0};
    std::atomic<long> changes{0};
    std::atomic<bool> done{false};
    std::thread freeing([&]() {
        for (int i = 0; i < in_frees; ++i)
        {
            SQLHSTMT stmt = SQL_NULL_HSTMT;
            if (SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
            {
                odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            }
            ++frees;
        }
        done = true;
    });
    std::thread changing([&]() {
        for (uintptr_t i = 0; !done; ++i)
        {
            // The asynchronous mode, and a statement attribute that the connection passes on.
            if (0 == i % 2)
            {
                odbc.SQLSetConnectAttr(dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>((i / 2) % 2),
                    SQL_IS_UINTEGER);
            }
            else
            {
                odbc.SQLSetConnectAttr(dbc, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(i % 1000), SQL_IS_UINTEGER);
            }
            ++changes;
        }
    });
    // And a statement's own row limit, set on a third thread while the connection's reaches it.
    std::thread limiting([&]() {
        for (uintptr_t i = 1; !done; ++i)
        {
            odbc.SQLSetStmtAttr(kept[0], SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(i % 997), SQL_IS_UINTEGER);
            ++changes;
        }
    });
    long seen = -1;
    int still = 0;
    while (!done)
    {
        usleep(100000);
        const long now = frees.load() + changes.load();
        still = (now == seen) ? still + 1 : 0;
        seen = now;
        if (still >= 100)
        {
            std::printf("unexpected: stuck after %ld frees and %ld changes\n", frees.load(), changes.load());
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
    freeing.join();
    changing.join();
    limiting.join();
    std::printf("attributes frees %ld changes %ld\n", frees.load(), changes.load());
    odbc.SQLSetConnectAttr(dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF),
        SQL_IS_UINTEGER);
    for (SQLHSTMT stmt : kept)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    Release(dbc);
}

// Statements allocated and freed on one thread while another sets the connection's row limit,
// which reaches a new statement as soon as its attributes are made, before the rest of it; eight
// connections at once.
void Inheriting(Shared& io_shared, int in_allocations)
{
    std::atomic<long> allocated{0};
    std::atomic<long> changes{0};
    std::vector<std::thread> pairs;
    for (int c = 0; c < 8; ++c)
    {
        pairs.emplace_back([&]() {
            SQLHDBC dbc = SQL_NULL_HDBC;
            if (!Connect(io_shared, dbc))
            {
                return;
            }
            std::atomic<bool> done{false};
            std::thread changing([&]() {
                for (uintptr_t i = 0; !done; ++i)
                {
                    odbc.SQLSetConnectAttr(dbc, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(i % 1000),
                        SQL_IS_UINTEGER);
                    ++changes;
                }
            });
            for (int i = 0; i < in_allocations; ++i)
            {
                SQLHSTMT stmt = SQL_NULL_HSTMT;
                if (SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
                {
                    ++allocated;
                    odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
                }
            }
            done = true;
            changing.join();
            Release(dbc);
        });
    }
    for (std::thread& t : pairs)
    {
        t.join();
    }
    std::printf("inheriting allocations %ld changes %ld\n", allocated.load(), changes.load());
}

void RunRound(Shared& io_shared, const std::string& in_case, int in_threads)
{
    std::vector<std::thread> threads;
    if ("connections" == in_case)
    {
        for (int t = 0; t < in_threads; ++t)
        {
            threads.emplace_back(OwnConnection, std::ref(io_shared), t);
        }
        for (std::thread& t : threads)
        {
            t.join();
        }
        return;
    }
    if (("cycles" == in_case) || ("envcycles" == in_case))
    {
        for (int i = 0; i < in_threads; ++i)
        {
            if ("envcycles" == in_case)
            {
                // The driver goes with its last environment and comes back with the next.
                odbc.SQLFreeHandle(SQL_HANDLE_ENV, io_shared.m_env);
                io_shared.m_env = SQL_NULL_HENV;
                if (!SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &io_shared.m_env)) ||
                    !SQL_SUCCEEDED(odbc.SQLSetEnvAttr(io_shared.m_env, SQL_ATTR_ODBC_VERSION,
                        reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
                {
                    std::printf("unexpected: no environment\n");
                    return;
                }
            }
            SQLHDBC dbc = SQL_NULL_HDBC;
            SQLHSTMT stmt = SQL_NULL_HSTMT;
            if (!Connect(io_shared, dbc))
            {
                return;
            }
            if (SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
            {
                odbc.SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1 AS n")), SQL_NTS);
                while (SQL_SUCCEEDED(odbc.SQLFetch(stmt)))
                {
                }
                odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            }
            Release(dbc);
        }
        return;
    }
    if ("attributes" == in_case)
    {
        Attributes(io_shared, in_threads);
        return;
    }
    if ("inheriting" == in_case)
    {
        Inheriting(io_shared, in_threads);
        return;
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Connect(io_shared, dbc))
    {
        return;
    }
    std::vector<SQLHSTMT> stmts(static_cast<std::size_t>(in_threads), SQL_NULL_HSTMT);
    for (SQLHSTMT& stmt : stmts)
    {
        if (!SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
        {
            std::printf("unexpected SQLAllocHandle(STMT): %s\n", Records(SQL_HANDLE_DBC, dbc).c_str());
            return;
        }
    }
    if ("shared" == in_case)
    {
        // Every thread fetches from the first statement's one cursor; none may crash or hang.
        Rows rows;
        const std::string sql = "SELECT * FROM generated.rows_" + std::to_string(io_shared.m_rows) + "_seed_" +
            std::to_string(io_shared.m_seed);
        if (!rows.Bind(stmts[0]) ||
            !SQL_SUCCEEDED(odbc.SQLExecDirect(stmts[0], reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                SQL_NTS)))
        {
            std::printf("unexpected execute: %s\n", Records(SQL_HANDLE_STMT, stmts[0]).c_str());
            return;
        }
        std::atomic<long> fetches{0};
        for (int t = 0; t < in_threads; ++t)
        {
            threads.emplace_back([&io_shared, &stmts, &fetches, t]() {
                SQLRETURN rc = SQL_SUCCESS;
                while (SQL_SUCCEEDED(rc = odbc.SQLFetch(stmts[0])))
                {
                    ++fetches;
                }
                std::printf("shared %d last %d %s\n", t, static_cast<int>(rc),
                    (SQL_NO_DATA == rc) ? "" : FirstState(SQL_HANDLE_STMT, stmts[0]).c_str());
                (void)io_shared;
            });
        }
        for (std::thread& t : threads)
        {
            t.join();
        }
        std::printf("shared fetches %ld rows %ld\n", fetches.load(), io_shared.m_rows);
    }
    else
    {
        io_shared.m_started = 0;
        for (int t = 0; t < in_threads; ++t)
        {
            threads.emplace_back(Query, std::ref(io_shared), stmts[static_cast<std::size_t>(t)], t);
        }
        if ("cancel" == in_case)
        {
            while (io_shared.m_started.load() < in_threads)
            {
                usleep(1000);
            }
            usleep(200000);
            const SQLRETURN rc = odbc.SQLCancel(stmts[0]);
            std::printf("cancel %d\n", static_cast<int>(rc));
        }
        for (std::thread& t : threads)
        {
            t.join();
        }
    }
    for (SQLHSTMT stmt : stmts)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    Release(dbc);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 7)
    {
        std::fprintf(stderr, "usage: vantu_threads <library> <connection string> <case> <threads> <rows> <seed> "
                             "[rounds]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Load(argv[1]);
    Shared shared;
    shared.m_connection = argv[2];
    const std::string which = argv[3];
    const int threads = std::atoi(argv[4]);
    shared.m_rows = std::atol(argv[5]);
    shared.m_seed = std::atol(argv[6]);
    const int rounds = (argc > 7) ? std::atoi(argv[7]) : 1;
    if (!SQL_SUCCEEDED(odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &shared.m_env)) ||
        !SQL_SUCCEEDED(odbc.SQLSetEnvAttr(shared.m_env, SQL_ATTR_ODBC_VERSION,
            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    {
        std::printf("unexpected: no environment\n");
        return 1;
    }
    Levels(-1);
    for (int r = 0; r < rounds; ++r)
    {
        RunRound(shared, which, threads);
        Levels(r);
    }
    odbc.SQLFreeHandle(SQL_HANDLE_ENV, shared.m_env);
    return 0;
}
