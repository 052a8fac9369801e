// Fetch through the unixODBC driver manager from the test driver over generated results of the
// test data store: rows per second for bound SQL_C_CHAR row arrays of 1000, for bound native C
// types, for integer, double and short text columns cell by cell against the bulk column path,
// and for SQLGetData per cell; peak RSS after 100k and after 10M rows. A smoke run reads 1000,
// 3000 and 10000 rows and values of 16 KB units instead of MB.
//   ORVEX_TEST_DRIVER names the test driver library (default: ../tests/liborvextestdriver.so
//   beside this program); ORVEX_MESSAGES_DIR the message files (default: ../cmake/driver).
#include <chrono>
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <unistd.h>

#include "BenchSize.h"
#include "ReadInParts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The driver manager's functions, looked up once.
struct DriverManager
{
    void* m_library = nullptr;
    SQLRETURN (*AllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = nullptr;
    SQLRETURN (*SetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*DriverConnect)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
        SQLUSMALLINT) = nullptr;
    SQLRETURN (*ExecDirect)(SQLHSTMT, SQLCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*SetStmtAttr)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*BindCol)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*Fetch)(SQLHSTMT) = nullptr;
    SQLRETURN (*GetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*FreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
    SQLRETURN (*GetDiagRec)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
        SQLSMALLINT*) = nullptr;
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    std::string m_error;

    template <class F>
    void Find(F& out_function, const char* in_name)
    {
        out_function = reinterpret_cast<F>(::dlsym(m_library, in_name));
        if (nullptr == out_function)
        {
            m_error = std::string("missing ") + in_name;
        }
    }

    bool Open()
    {
        m_library = ::dlopen("libodbc.so.2", RTLD_NOW);
        if (nullptr == m_library)
        {
            m_error = "libodbc.so.2 cannot be loaded";
            return false;
        }
        Find(AllocHandle, "SQLAllocHandle");
        Find(SetEnvAttr, "SQLSetEnvAttr");
        Find(DriverConnect, "SQLDriverConnect");
        Find(ExecDirect, "SQLExecDirect");
        Find(SetStmtAttr, "SQLSetStmtAttr");
        Find(BindCol, "SQLBindCol");
        Find(Fetch, "SQLFetch");
        Find(GetData, "SQLGetData");
        Find(FreeHandle, "SQLFreeHandle");
        Find(GetDiagRec, "SQLGetDiagRec");
        if (!m_error.empty())
        {
            return false;
        }
        AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        AllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        SQLCHAR connection[] = "DSN=orvexbench;UID=u;PWD=p";
        const SQLRETURN rc = DriverConnect(m_dbc, nullptr, connection, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
        {
            m_error = "connect: " + Diagnostic(SQL_HANDLE_DBC, m_dbc);
            return false;
        }
        return true;
    }

    std::string Diagnostic(SQLSMALLINT in_kind, SQLHANDLE in_handle)
    {
        SQLCHAR state[6] = {};
        SQLCHAR text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        GetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length);
        return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
    }
};

const int COLUMNS = 8;
// The generated results: the small and the large one of the peak RSS, and the one fetched.
const long long ROWS_SMALL = BenchSize(100000LL, 1000LL);
const long long ROWS = BenchSize(1000000LL, 3000LL);
const long long ROWS_LARGE = BenchSize(10000000LL, 10000LL);
// The "MB" of the long values.
const std::size_t MB = BenchSize<std::size_t>(1 << 20, 1 << 14);

std::string ProgramFolder()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string text(path, (length > 0) ? static_cast<std::size_t>(length) : 0);
    return text.substr(0, text.rfind('/'));
}

std::string Setting(const char* in_name, const std::string& in_default)
{
    const char* value = std::getenv(in_name);
    return (nullptr == value) ? in_default : std::string(value);
}

// UTF-8 text of about in_bytes bytes: ASCII with two-, three- and four-byte characters, without
// spaces at either end (a fixture row loses them).
std::string LongText(std::size_t in_bytes)
{
    std::string text;
    text.reserve(in_bytes + 32);
    while (text.size() < in_bytes)
    {
        text += "warehouse-text-\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80-";
    }
    return text;
}

// The folder of the private ini files and the fixture.
const std::string& ScratchFolder()
{
    static const std::string s_folder = Setting("TMPDIR", "/tmp") + "/orvex-bench-fetch-" + std::to_string(::getpid());
    return s_folder;
}

// The private ini files and the fixture of generated results, and the connection.
DriverManager* Connection()
{
    static DriverManager* s_manager = [] {
        const std::string& folder = ScratchFolder();
        std::filesystem::create_directories(folder);
        // The folder goes when the program ends (before the name does: it was made first).
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        const std::string bin = ProgramFolder();
        const std::string driver = Setting("ORVEX_TEST_DRIVER", bin + "/../tests/liborvextestdriver.so");
        const std::string messages = Setting("ORVEX_MESSAGES_DIR", bin + "/../cmake/driver");
        std::ofstream(folder + "/odbcinst.ini") << "[OrvexBench]\nDriver = " << driver << "\nThreading = 0\n";
        std::ofstream(folder + "/odbc.ini") << "[orvexbench]\nDriver = OrvexBench\n";
        std::ofstream(folder + "/orvex.ini") << "[Driver]\nERRORMESSAGESPATH=" << messages << "\n";
        std::ofstream fixture(folder + "/fixture.txt");
        for (const long long rows : {ROWS_SMALL, ROWS, ROWS_LARGE})
        {
            fixture << "sql SELECT * FROM generated_" << rows << "\n"
                    << "column c1 INTEGER\ncolumn c2 DOUBLE\ncolumn c3 INTEGER\ncolumn c4 CHAR\n"
                    << "column c5 TIMESTAMP\ncolumn c6 BIT\ncolumn c7 BIGINT\ncolumn c8 VARCHAR\n"
                    << "generate " << rows << "\nend\n";
        }
        // The same generated integer, double and short text columns, without and with bulk fetch.
        for (const char* bulk : {"", "bulk 1000\n"})
        {
            fixture << "sql SELECT * FROM three_columns" << (('\0' == *bulk) ? "" : "_bulk") << "\n"
                    << "column c1 INTEGER\ncolumn c2 DOUBLE\ncolumn c3 VARCHAR\ngenerate " << ROWS << "\n" << bulk
                    << "end\n";
        }
        // One long value of 1, 4 and 16 MB, of one- to four-byte characters.
        for (int mb : {1, 4, 16})
        {
            fixture << "sql SELECT v FROM long_" << mb << "mb\ncolumn v VARCHAR\nrow " << LongText(mb * MB) << "\nend\n";
        }
        fixture.close();
        ::setenv("ODBCSYSINI", folder.c_str(), 1);
        ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
        ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        ::setenv("ORVEXINI", (folder + "/orvex.ini").c_str(), 1);
        ::setenv("ORVEX_TEST_FIXTURE", (folder + "/fixture.txt").c_str(), 1);
        DriverManager* manager = new DriverManager();
        manager->Open();
        return manager;
    }();
    return s_manager;
}

// Executes the query of the table; null (and the state skipped) when that fails.
SQLHSTMT ExecuteTable(benchmark::State& io_state, DriverManager& io_dm, const std::string& in_table, SQLULEN in_arraySize)
{
    SQLHSTMT stmt = nullptr;
    io_dm.AllocHandle(SQL_HANDLE_STMT, io_dm.m_dbc, &stmt);
    io_dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(in_arraySize), 0);
    std::string sql = "SELECT * FROM " + in_table;
    if (!SQL_SUCCEEDED(io_dm.ExecDirect(stmt, reinterpret_cast<SQLCHAR*>(&sql[0]), SQL_NTS)))
    {
        io_state.SkipWithError(("execute: " + io_dm.Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
        io_dm.FreeHandle(SQL_HANDLE_STMT, stmt);
        return nullptr;
    }
    return stmt;
}

// Executes the generated query.
SQLHSTMT Execute(benchmark::State& io_state, DriverManager& io_dm, long long in_rows, SQLULEN in_arraySize)
{
    return ExecuteTable(io_state, io_dm, "generated_" + std::to_string(in_rows), in_arraySize);
}

// False (and the state skipped) when in_rows rows came instead of in_expected.
bool RowsAsExpected(benchmark::State& io_state, long long in_rows, long long in_expected)
{
    if (in_rows != in_expected)
    {
        io_state.SkipWithError(
            ("fetched " + std::to_string(in_rows) + " rows instead of " + std::to_string(in_expected)).c_str());
        return false;
    }
    return true;
}

// Fetches to the end; the rows fetched, or -1 (state skipped) on an error.
long long FetchAll(benchmark::State& io_state, DriverManager& io_dm, SQLHSTMT in_stmt, SQLULEN* in_fetched)
{
    long long rows = 0;
    for (;;)
    {
        const SQLRETURN rc = io_dm.Fetch(in_stmt);
        if (SQL_NO_DATA == rc)
        {
            return rows;
        }
        if (!SQL_SUCCEEDED(rc))
        {
            io_state.SkipWithError(("fetch: " + io_dm.Diagnostic(SQL_HANDLE_STMT, in_stmt)).c_str());
            return -1;
        }
        rows += static_cast<long long>(*in_fetched);
    }
}

// Fetches the table of ROWS rows to the end in row arrays of in_arraySize, bound by in_bind, as
// often as the state asks; items are rows.
void FetchBoundRowArrays(benchmark::State& io_state, const std::string& in_table, SQLULEN in_arraySize,
    const std::function<void(DriverManager&, SQLHSTMT)>& in_bind)
{
    DriverManager* dm = Connection();
    if (!dm->m_error.empty())
    {
        io_state.SkipWithError(dm->m_error.c_str());
        return;
    }
    long long total = 0;
    for (auto _ : io_state)
    {
        SQLHSTMT stmt = ExecuteTable(io_state, *dm, in_table, in_arraySize);
        if (nullptr == stmt)
        {
            return;
        }
        SQLULEN fetched = 0;
        dm->SetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        in_bind(*dm, stmt);
        const long long rows = FetchAll(io_state, *dm, stmt, &fetched);
        dm->FreeHandle(SQL_HANDLE_STMT, stmt);
        if ((rows < 0) || !RowsAsExpected(io_state, rows, ROWS))
        {
            return;
        }
        total += rows;
    }
    io_state.SetItemsProcessed(total);
}

void BM_FetchBoundCharRowArray1000(benchmark::State& io_state)
{
    const SQLULEN arraySize = 1000;
    const SQLLEN width = 48;
    std::vector<char> data(COLUMNS * arraySize * width);
    std::vector<SQLLEN> lengths(COLUMNS * arraySize);
    FetchBoundRowArrays(io_state, "generated_" + std::to_string(ROWS), arraySize, [&](DriverManager& io_dm, SQLHSTMT in_stmt) {
        for (int c = 0; c < COLUMNS; ++c)
        {
            io_dm.BindCol(in_stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, &data[c * arraySize * width], width,
                &lengths[c * arraySize]);
        }
    });
}
BENCHMARK(BM_FetchBoundCharRowArray1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FetchBoundNativeRowArray1000(benchmark::State& io_state)
{
    const SQLULEN n = 1000;
    std::vector<SQLINTEGER> c1(n), c3(n);
    std::vector<double> c2(n);
    std::vector<char> c4(n * 33), c8(n * 48);
    std::vector<SQL_TIMESTAMP_STRUCT> c5(n);
    std::vector<unsigned char> c6(n);
    std::vector<SQLBIGINT> c7(n);
    std::vector<SQLLEN> ind(COLUMNS * n);
    FetchBoundRowArrays(io_state, "generated_" + std::to_string(ROWS), n, [&](DriverManager& io_dm, SQLHSTMT in_stmt) {
        io_dm.BindCol(in_stmt, 1, SQL_C_SLONG, c1.data(), 0, &ind[0 * n]);
        io_dm.BindCol(in_stmt, 2, SQL_C_DOUBLE, c2.data(), 0, &ind[1 * n]);
        io_dm.BindCol(in_stmt, 3, SQL_C_SLONG, c3.data(), 0, &ind[2 * n]);
        io_dm.BindCol(in_stmt, 4, SQL_C_CHAR, c4.data(), 33, &ind[3 * n]);
        io_dm.BindCol(in_stmt, 5, SQL_C_TYPE_TIMESTAMP, c5.data(), sizeof(SQL_TIMESTAMP_STRUCT), &ind[4 * n]);
        io_dm.BindCol(in_stmt, 6, SQL_C_BIT, c6.data(), 0, &ind[5 * n]);
        io_dm.BindCol(in_stmt, 7, SQL_C_SBIGINT, c7.data(), 0, &ind[6 * n]);
        io_dm.BindCol(in_stmt, 8, SQL_C_CHAR, c8.data(), 48, &ind[7 * n]);
    });
}
BENCHMARK(BM_FetchBoundNativeRowArray1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bound SLONG, DOUBLE and CHAR(16) row arrays of 1000 over a million generated rows, converted
// cell by cell (0) or by column segments of 1000 rows through the bulk converters (1).
void BM_FetchThreeColumnsRowArray1000(benchmark::State& io_state)
{
    const SQLULEN n = 1000;
    std::vector<SQLINTEGER> c1(n);
    std::vector<double> c2(n);
    std::vector<char> c3(n * 16);
    std::vector<SQLLEN> ind(3 * n);
    FetchBoundRowArrays(io_state, (0 == io_state.range(0)) ? "three_columns" : "three_columns_bulk", n,
        [&](DriverManager& io_dm, SQLHSTMT in_stmt) {
            io_dm.BindCol(in_stmt, 1, SQL_C_SLONG, c1.data(), 0, &ind[0]);
            io_dm.BindCol(in_stmt, 2, SQL_C_DOUBLE, c2.data(), 0, &ind[n]);
            io_dm.BindCol(in_stmt, 3, SQL_C_CHAR, c3.data(), 16, &ind[2 * n]);
        });
}
BENCHMARK(BM_FetchThreeColumnsRowArray1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FetchGetDataPerCell(benchmark::State& io_state)
{
    DriverManager* dm = Connection();
    if (!dm->m_error.empty())
    {
        io_state.SkipWithError(dm->m_error.c_str());
        return;
    }
    long long total = 0;
    char buffer[64];
    for (auto _ : io_state)
    {
        SQLHSTMT stmt = Execute(io_state, *dm, ROWS, 1);
        if (nullptr == stmt)
        {
            return;
        }
        long long rows = 0;
        SQLRETURN rc = SQL_SUCCESS;
        while (SQL_SUCCEEDED(rc = dm->Fetch(stmt)))
        {
            for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
            {
                SQLLEN length = 0;
                if (!SQL_SUCCEEDED(dm->GetData(stmt, c, SQL_C_CHAR, buffer, sizeof(buffer), &length)))
                {
                    io_state.SkipWithError(("SQLGetData: " + dm->Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
                    dm->FreeHandle(SQL_HANDLE_STMT, stmt);
                    return;
                }
            }
            ++rows;
        }
        dm->FreeHandle(SQL_HANDLE_STMT, stmt);
        if (SQL_NO_DATA != rc)
        {
            io_state.SkipWithError("fetch failed");
            return;
        }
        if (!RowsAsExpected(io_state, rows, ROWS))
        {
            return;
        }
        total += rows;
    }
    io_state.SetItemsProcessed(total);
    io_state.counters["cells_per_s"] = benchmark::Counter(static_cast<double>(total * COLUMNS), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FetchGetDataPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

// UTF-16 bytes of UTF-8 text: two per character, four for those beyond the basic plane.
std::size_t Utf16Bytes(const std::string& in_text)
{
    std::size_t bytes = 0;
    for (const char c : in_text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        bytes += ((byte & 0xC0) != 0x80) ? 2 : 0;
        bytes += (byte >= 0xF0) ? 2 : 0;
    }
    return bytes;
}

// One long value read with SQLGetData in 4 KB parts, as SQL_C_CHAR (copied) and SQL_C_WCHAR
// (transcoded to UTF-16): the time per MB (of the parts alone) is the same for a 1 MB and a 4 MB
// value when each part costs time in proportion to its own size. Each truncated part reports the
// bytes still to come, this part's included, or SQL_NO_TOTAL when the data store cannot tell
// them; the parts must add up to the value.
void BM_GetDataInParts(benchmark::State& io_state)
{
    DriverManager* dm = Connection();
    if (!dm->m_error.empty())
    {
        io_state.SkipWithError(dm->m_error.c_str());
        return;
    }
    const int mb = static_cast<int>(io_state.range(0));
    const SQLSMALLINT cType = (0 == io_state.range(1)) ? SQL_C_CHAR : SQL_C_WCHAR;
    const std::string sql = "SELECT v FROM long_" + std::to_string(mb) + "mb";
    const std::string text = LongText(static_cast<std::size_t>(mb) * MB);
    const std::size_t expected = (SQL_C_WCHAR == cType) ? Utf16Bytes(text) : text.size();
    std::vector<char> part(4096);
    long long parts = 0;
    long long lengthsTold = 0;
    double seconds = 0;
    // One read of the value in parts; only the parts are timed (executing reads the fixture).
    // Empty when the parts and their lengths add up, else what went wrong.
    const auto readInParts = [&]() -> std::string {
        SQLHSTMT stmt = nullptr;
        dm->AllocHandle(SQL_HANDLE_STMT, dm->m_dbc, &stmt);
        if (!SQL_SUCCEEDED(dm->ExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)) ||
            !SQL_SUCCEEDED(dm->Fetch(stmt)))
        {
            const std::string error = "execute: " + dm->Diagnostic(SQL_HANDLE_STMT, stmt);
            dm->FreeHandle(SQL_HANDLE_STMT, stmt);
            return error;
        }
        const auto start = std::chrono::steady_clock::now();
        const PartsRead read = ReadInParts(
            [&](SQLPOINTER in_buffer, SQLLEN in_length, SQLLEN* out_length) {
                return dm->GetData(stmt, 1, cType, in_buffer, in_length, out_length);
            },
            cType, part, expected);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        parts += read.m_parts;
        lengthsTold += read.m_lengthsTold;
        dm->FreeHandle(SQL_HANDLE_STMT, stmt);
        if (SQL_SUCCESS != read.m_rc)
        {
            return "SQLGetData did not end with SQL_SUCCESS";
        }
        return ((read.m_received != expected) || !read.m_lengthsRight)
            ? "the parts or their lengths do not add up to the value"
            : "";
    };
    // A first read outside the measure: the first execute loads the fixture.
    std::string error = readInParts();
    parts = 0;
    lengthsTold = 0;
    seconds = 0;
    for (auto _ : io_state)
    {
        if (error.empty())
        {
            error = readInParts();
        }
        if (!error.empty())
        {
            io_state.SkipWithError(error.c_str());
            return;
        }
    }
    const double iterations = static_cast<double>(io_state.iterations());
    io_state.SetBytesProcessed(io_state.iterations() * static_cast<std::int64_t>(text.size()));
    io_state.counters["parts"] = static_cast<double>(parts) / iterations;
    io_state.counters["lengths_told"] = static_cast<double>(lengthsTold) / iterations;
    io_state.counters["ms_per_MB"] = seconds * 1e3 * (1 << 20) / (static_cast<double>(text.size()) * iterations);
}
BENCHMARK(BM_GetDataInParts)->ArgsProduct({{1, 4, 16}, {0, 1}})->Unit(benchmark::kMillisecond);

long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (0 == line.compare(0, 6, "VmHWM:"))
        {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// Peak RSS after fetching the whole result in row arrays of 1000; run 100k before 10M: the
// second figure must not grow with the row count.
void BM_PeakRssAfterFetch(benchmark::State& io_state)
{
    DriverManager* dm = Connection();
    if (!dm->m_error.empty())
    {
        io_state.SkipWithError(dm->m_error.c_str());
        return;
    }
    const long long rows = (0 == io_state.range(0)) ? ROWS_SMALL : ROWS_LARGE;
    const SQLULEN arraySize = 1000;
    const SQLLEN width = 48;
    std::vector<char> data(COLUMNS * arraySize * width);
    std::vector<SQLLEN> lengths(COLUMNS * arraySize);
    for (auto _ : io_state)
    {
        SQLHSTMT stmt = Execute(io_state, *dm, rows, arraySize);
        if (nullptr == stmt)
        {
            return;
        }
        SQLULEN fetched = 0;
        dm->SetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        for (int c = 0; c < COLUMNS; ++c)
        {
            dm->BindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, &data[c * arraySize * width], width,
                &lengths[c * arraySize]);
        }
        const long long fetchedRows = FetchAll(io_state, *dm, stmt, &fetched);
        dm->FreeHandle(SQL_HANDLE_STMT, stmt);
        if ((fetchedRows < 0) || !RowsAsExpected(io_state, fetchedRows, rows))
        {
            return;
        }
        io_state.counters["rows"] = static_cast<double>(fetchedRows);
    }
    io_state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
BENCHMARK(BM_PeakRssAfterFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
