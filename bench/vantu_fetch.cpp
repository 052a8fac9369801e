// The warehouse driver through unixODBC against the local stand-in serving a seeded result of eight
// columns from memory (no SQLite), on both roads (pages, and the storage read path's Avro blocks):
// rows per second for bound SQL_C_CHAR row arrays of 1000 and for native C types, the time to the
// first row, and peak RSS after 100k, 1M and 10M rows; the same pages fetched with plain libcurl
// (how fast the stand-in serves them) and parsed with a single-core RapidJSON SAX pass (the floor
// of the driver's own work); one long text value read with SQLGetData in 4 KB parts.
// The storage read path needs the stand-in's namespace, where gRPC resolves the service's names:
//   tests/service/standin.py netns -- build/plain/bench/bench_vantu_fetch
// outside it the storage cases end with the driver's error.
//   ORVEX_BENCH_DRIVER names the driver library (default: ../cmake/driver/libyondarcorvantaodbc.so
//   beside this program); ORVEX_BENCH_MAXTHREADS the driver's MaxThreads (default 8);
//   ORVEX_BENCH_PAGE the rows of a page (RowsFetchedPerBlock, default 100000); ORVEX_BENCH_KEYS more
//   connection keys ("Key=Value;..."). A smoke run reads 3000 rows in pages of 1000 (peak RSS
//   after 1000, 3000 and 10000) and values of 64 KB units instead of MB.
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <curl/curl.h>

// The stand-in helper of the tests; ORVEX_SOURCE_DIR comes from the build.
#include "../tests/vantu/RestTestSupport.h"
#include "BenchClock.h"
#include "BenchSize.h"
#include "ReadInParts.h"
#include "SaxPass.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const SQLULEN ARRAY = 1000;
const SQLUSMALLINT COLUMNS = 8;
const SQLLEN WIDTH = 64;
const char* const SEED = "4242";
// The rows of the result read, and the "MB" of the long values.
const long long ROWS = BenchSize(1000000LL, 3000LL);
const long long MB = BenchSize(1LL << 20, 1LL << 16);

// The roads a fetch benchmark takes: pages (0), and the storage read path (1) where its service is
// reachable, inside the stand-in's private namespace (tests/service/standin.py netns -- <program>),
// whose names gRPC resolves.
std::vector<std::int64_t> Roads()
{
    const char* netns = std::getenv("ORVEX_STANDIN_NETNS");
    return ((nullptr != netns) && (0 == std::strcmp(netns, "1"))) ? std::vector<std::int64_t>{0, 1}
                                                                  : std::vector<std::int64_t>{0};
}

std::string Setting(const char* in_name, const std::string& in_default)
{
    const char* value = std::getenv(in_name);
    return ((nullptr == value) || ('\0' == *value)) ? in_default : std::string(value);
}

std::string ProgramFolder()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string text(path, (length > 0) ? static_cast<std::size_t>(length) : 0);
    return text.substr(0, text.rfind('/'));
}

std::string Statement(long long in_rows)
{
    // Every page carries its token before its rows, as the service writes them.
    return "SELECT * FROM generated.rows_" + std::to_string(in_rows) + "_seed_" + SEED + " -- standin:token_first";
}

std::string Diagnostic(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length);
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

// The stand-in, the private unixODBC files and one connection, made once.
struct Connection
{
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    std::string m_error;
    std::string m_page;
    // The folder of the ini files; it goes when the program ends.
    std::string m_folder;

    // in_keys: more connection keys ("Key=Value;...").
    explicit Connection(const std::string& in_keys)
    {
        RestTest::StandIn& standIn = RestTest::StandIn::Get();
        if (!standIn.IsRunning())
        {
            m_error = standIn.GetError();
            return;
        }
        m_folder = Setting("TMPDIR", "/tmp") + "/orvex-bench-vantu-" + std::to_string(::getpid());
        const std::string& folder = m_folder;
        std::filesystem::create_directories(folder);
        const std::string driver =
            Setting("ORVEX_BENCH_DRIVER", ProgramFolder() + "/../cmake/driver/libyondarcorvantaodbc.so");
        std::ofstream(folder + "/odbcinst.ini") << "[Corvanta]\nDriver = " << driver << "\nThreading = 0\n";
        const std::string config = "[Driver]\nMaxThreads=" + Setting("ORVEX_BENCH_MAXTHREADS", "8") + "\n";
        std::ofstream(folder + "/orvex.ini") << config;
        std::ofstream(folder + "/orvex.yondarcorvantaodbc.ini") << config;
        ::setenv("ODBCSYSINI", folder.c_str(), 1);
        ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
        ::setenv("ORVEXINI", (folder + "/orvex.ini").c_str(), 1);
        ::setenv("ORVEXYONDARCORVANTAODBCINI", (folder + "/orvex.yondarcorvantaodbc.ini").c_str(), 1);
        for (const char* proxy : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
        {
            ::unsetenv(proxy);
        }
        m_page = Setting("ORVEX_BENCH_PAGE", BenchSize<std::string>("100000", "1000"));
        const Orvex::Vantu::VJsonDocument& info = standIn.GetInfo();
        std::string text = "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=" +
            RestTest::Member(info["fixtures"], "service_account") + ";" + standIn.GetConnection() +
            ";RowsFetchedPerBlock=" + m_page + ";" + in_keys;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS, nullptr,
                0, nullptr, SQL_DRIVER_NOPROMPT)))
        {
            m_error = "connect: " + Diagnostic(SQL_HANDLE_DBC, m_dbc);
        }
    }

    ~Connection()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The page road: the ratio of rows to the first page's that the storage read path needs is
    // never reached.
    static Connection& Get()
    {
        static Connection s_connection("HTAPI_ActivationThreshold=4294967295;" + Setting("ORVEX_BENCH_KEYS", ""));
        return s_connection;
    }

    // The storage read path for every result of more than one page.
    static Connection& GetStorage()
    {
        static Connection s_connection("HTAPI_ActivationThreshold=1;" + Setting("ORVEX_BENCH_KEYS", ""));
        return s_connection;
    }

    static Connection& Get(bool in_storage) { return in_storage ? GetStorage() : Get(); }

    // Character columns described as SQL_WVARCHAR (UTF-16 cells).
    static Connection& GetWide()
    {
        static Connection s_connection("HTAPI_ActivationThreshold=4294967295;" + Setting("ORVEX_BENCH_KEYS", "") +
            ";UseWVarChar=1");
        return s_connection;
    }
};

// Row-array buffers: every column as text, or each in its native C type (NUMERIC as text).
struct Buffers
{
    std::vector<char> m_text = std::vector<char>(COLUMNS * ARRAY * WIDTH);
    std::vector<SQLBIGINT> m_id = std::vector<SQLBIGINT>(ARRAY);
    std::vector<SQLBIGINT> m_big = std::vector<SQLBIGINT>(ARRAY);
    std::vector<double> m_float = std::vector<double>(ARRAY);
    std::vector<unsigned char> m_flag = std::vector<unsigned char>(ARRAY);
    std::vector<SQL_TIMESTAMP_STRUCT> m_stamp = std::vector<SQL_TIMESTAMP_STRUCT>(ARRAY);
    std::vector<SQL_DATE_STRUCT> m_date = std::vector<SQL_DATE_STRUCT>(ARRAY);
    std::vector<SQLLEN> m_indicators = std::vector<SQLLEN>(COLUMNS * ARRAY);

    char* Text(SQLUSMALLINT in_column) { return &m_text[(in_column - 1) * ARRAY * WIDTH]; }
    SQLLEN* Indicators(SQLUSMALLINT in_column) { return &m_indicators[(in_column - 1) * ARRAY]; }

    void BindText(SQLHSTMT in_stmt)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            SQLBindCol(in_stmt, c, SQL_C_CHAR, Text(c), WIDTH, Indicators(c));
        }
    }

    void BindNative(SQLHSTMT in_stmt)
    {
        SQLBindCol(in_stmt, 1, SQL_C_SBIGINT, m_id.data(), 0, Indicators(1));
        SQLBindCol(in_stmt, 2, SQL_C_SBIGINT, m_big.data(), 0, Indicators(2));
        SQLBindCol(in_stmt, 3, SQL_C_DOUBLE, m_float.data(), 0, Indicators(3));
        SQLBindCol(in_stmt, 4, SQL_C_CHAR, Text(4), WIDTH, Indicators(4));
        SQLBindCol(in_stmt, 5, SQL_C_BIT, m_flag.data(), 0, Indicators(5));
        SQLBindCol(in_stmt, 6, SQL_C_CHAR, Text(6), WIDTH, Indicators(6));
        SQLBindCol(in_stmt, 7, SQL_C_TYPE_TIMESTAMP, m_stamp.data(), sizeof(SQL_TIMESTAMP_STRUCT), Indicators(7));
        SQLBindCol(in_stmt, 8, SQL_C_TYPE_DATE, m_date.data(), sizeof(SQL_DATE_STRUCT), Indicators(8));
    }
};

long MinorFaults()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The wall time of the last SQLExecDirect (the first page arrives in it; its rows are parsed while
// they are fetched).
double s_executeSeconds = 0;

// The wall time from SQLExecDirect to the end of the first SQLFetch of the last read.
double s_firstRowSeconds = 0;

// Executes the statement and fetches to the end in row arrays (the first array only when
// in_firstOnly); the rows, or -1 (state skipped).
long long FetchAll(benchmark::State& io_state, long long in_rows, bool in_native, bool in_storage,
                   bool in_firstOnly = false)
{
    Connection& connection = Connection::Get(in_storage);
    static Buffers s_buffers;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection.m_dbc, &stmt);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(ARRAY), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    std::string sql = Statement(in_rows);
    const double start = Seconds(CLOCK_MONOTONIC);
    const SQLRETURN executed = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(&sql[0]), SQL_NTS);
    s_executeSeconds = Seconds(CLOCK_MONOTONIC) - start;
    if (!SQL_SUCCEEDED(executed))
    {
        io_state.SkipWithError(("execute: " + Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return -1;
    }
    in_native ? s_buffers.BindNative(stmt) : s_buffers.BindText(stmt);
    long long rows = 0;
    SQLRETURN rc = SQL_SUCCESS;
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt)))
    {
        if (0 == rows)
        {
            s_firstRowSeconds = Seconds(CLOCK_MONOTONIC) - start;
        }
        rows += static_cast<long long>(fetched);
        if (in_firstOnly)
        {
            SQLCloseCursor(stmt);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            return rows;
        }
    }
    if (SQL_NO_DATA != rc)
    {
        io_state.SkipWithError(("fetch: " + Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
        rows = -1;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if ((rows >= 0) && (rows != in_rows))
    {
        io_state.SkipWithError(("fetched " + std::to_string(rows) + " rows").c_str());
        rows = -1;
    }
    return rows;
}

void FetchRows(benchmark::State& io_state, bool in_native)
{
    const bool storage = (0 != io_state.range(1));
    if (!Connection::Get(storage).m_error.empty())
    {
        io_state.SkipWithError(Connection::Get(storage).m_error.c_str());
        return;
    }
    const long long rows = io_state.range(0);
    // A first read renders the pages or blocks into the stand-in's memory; the timed reads come
    // from there.
    if (FetchAll(io_state, rows, in_native, storage) < 0)
    {
        return;
    }
    long long total = 0;
    double execute = 0;
    // The CPU time of every thread of this process (the driver's workers among them), not only
    // of the thread that calls SQLFetch.
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const long faults = MinorFaults();
    for (auto _ : io_state)
    {
        if (FetchAll(io_state, rows, in_native, storage) < 0)
        {
            return;
        }
        execute += s_executeSeconds;
        total += rows;
    }
    const double iterations = static_cast<double>(io_state.iterations());
    io_state.SetItemsProcessed(total);
    io_state.counters["execute_ms"] = 1000 * execute / iterations;
    io_state.counters["process_cpu_ms"] = 1000 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / iterations;
    // Touching fresh memory is dear on some virtual machines: the faults show how much a read does.
    io_state.counters["page_faults"] = static_cast<double>(MinorFaults() - faults) / iterations;
}

void BM_DriverFetchCharRowArray1000(benchmark::State& io_state) { FetchRows(io_state, false); }
BENCHMARK(BM_DriverFetchCharRowArray1000)->ArgsProduct({{ROWS}, Roads()})->ArgNames({"rows", "storage"})
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DriverFetchNativeRowArray1000(benchmark::State& io_state) { FetchRows(io_state, true); }
BENCHMARK(BM_DriverFetchNativeRowArray1000)->ArgsProduct({{ROWS}, Roads()})->ArgNames({"rows", "storage"})
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// From SQLExecDirect to the first row array of a 1M-row result (the job, its first page and, on the
// storage read path, the destination table's jobs.get, the read session and the first block).
void BM_DriverTimeToFirstRow(benchmark::State& io_state)
{
    const bool storage = (0 != io_state.range(1));
    if (!Connection::Get(storage).m_error.empty())
    {
        io_state.SkipWithError(Connection::Get(storage).m_error.c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : io_state)
    {
        if (FetchAll(io_state, io_state.range(0), true, storage, true) < 0)
        {
            return;
        }
        seconds += s_firstRowSeconds;
    }
    io_state.counters["first_row_ms"] = 1000 * seconds / static_cast<double>(io_state.iterations());
}
BENCHMARK(BM_DriverTimeToFirstRow)->ArgsProduct({{ROWS}, Roads()})->ArgNames({"rows", "storage"})
    ->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Row by row, every cell read with SQLGetData as SQL_C_CHAR: the entry frame and the statement's
// per-call locks weigh most here (nine calls a row). The run under perf record -g is the profile of
// the frame.
void BM_DriverGetDataPerCell(benchmark::State& io_state)
{
    Connection& connection = Connection::Get();
    if (!connection.m_error.empty())
    {
        io_state.SkipWithError(connection.m_error.c_str());
        return;
    }
    const long long rows = io_state.range(0);
    std::string sql = Statement(rows);
    char cell[WIDTH];
    long long total = 0;
    for (auto _ : io_state)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, connection.m_dbc, &stmt);
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(&sql[0]), SQL_NTS)))
        {
            io_state.SkipWithError(("execute: " + Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            return;
        }
        long long read = 0;
        SQLRETURN rc = SQL_SUCCESS;
        while (SQL_SUCCEEDED(rc = SQLFetch(stmt)))
        {
            for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
            {
                SQLLEN length = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, c, SQL_C_CHAR, cell, WIDTH, &length)))
                {
                    io_state.SkipWithError(("SQLGetData: " + Diagnostic(SQL_HANDLE_STMT, stmt)).c_str());
                    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
                    return;
                }
            }
            ++read;
        }
        const std::string error = (SQL_NO_DATA != rc) ? "fetch: " + Diagnostic(SQL_HANDLE_STMT, stmt) : "";
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (!error.empty() || (read != rows))
        {
            io_state.SkipWithError(error.empty() ? ("fetched " + std::to_string(read) + " rows").c_str() : error.c_str());
            return;
        }
        total += read;
    }
    io_state.SetItemsProcessed(total);
    io_state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(total * (COLUMNS + 1)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DriverGetDataPerCell)->Arg(BenchSize(200000, 3000))->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- one long value read with SQLGetData in parts ----------------------------------------------

// One value of about range(0) MB, of one-, two-, three- and four-byte characters ("a", U+00E9,
// U+20AC, U+1F600: 10 bytes as UTF-8 and as UTF-16), read with SQLGetData in 4 KB parts as
// SQL_C_CHAR (range(1) 0) or SQL_C_WCHAR (1) from a STRING column described as SQL_VARCHAR
// (range(2) 0: UTF-8 cells) or SQL_WVARCHAR (1: UTF-16 cells, transcoded from the page's UTF-8).
// Only the parts are timed: the time per MB is the same for a 1 MB and a 4 MB value when each
// part costs time in proportion to its own size. The parts must add up to the value, and every
// length told (SQL_NO_TOTAL aside) must be the bytes still to come.
void BM_DriverGetDataInParts(benchmark::State& io_state)
{
    Connection& connection = (0 == io_state.range(2)) ? Connection::Get() : Connection::GetWide();
    if (!connection.m_error.empty())
    {
        io_state.SkipWithError(connection.m_error.c_str());
        return;
    }
    const long long groups = (io_state.range(0) * MB) / 10;
    const SQLSMALLINT cType = (0 == io_state.range(1)) ? SQL_C_CHAR : SQL_C_WCHAR;
    std::string sql = "SELECT replace(hex(zeroblob(" + std::to_string(groups)
        + ")), '00', 'a' || char(233, 8364, 128512)) AS s";
    const std::size_t expected = static_cast<std::size_t>(10 * groups);
    std::vector<char> part(4096);
    long long parts = 0;
    long long lengthsTold = 0;
    double seconds = 0;
    // One read of the value in parts: empty when the parts and their lengths add up, else what
    // went wrong.
    const auto readOnce = [&]() -> std::string {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, connection.m_dbc, &stmt);
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(&sql[0]), SQL_NTS)) ||
            !SQL_SUCCEEDED(SQLFetch(stmt)))
        {
            const std::string error = "execute: " + Diagnostic(SQL_HANDLE_STMT, stmt);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            return error;
        }
        const double start = Seconds(CLOCK_MONOTONIC);
        const PartsRead read = ReadInParts(
            [&](SQLPOINTER in_buffer, SQLLEN in_length, SQLLEN* out_length) {
                return SQLGetData(stmt, 1, cType, in_buffer, in_length, out_length);
            },
            cType, part, expected);
        seconds += Seconds(CLOCK_MONOTONIC) - start;
        parts += read.m_parts;
        lengthsTold += read.m_lengthsTold;
        const std::string error = (SQL_SUCCESS != read.m_rc) ? "SQLGetData: " + Diagnostic(SQL_HANDLE_STMT, stmt) : "";
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (!error.empty())
        {
            return error;
        }
        return ((read.m_received != expected) || !read.m_lengthsRight)
            ? "the parts or their lengths do not add up to the value"
            : "";
    };
    std::string error;
    for (auto _ : io_state)
    {
        error = readOnce();
        if (!error.empty())
        {
            io_state.SkipWithError(error.c_str());
            return;
        }
    }
    const double iterations = static_cast<double>(io_state.iterations());
    io_state.SetBytesProcessed(io_state.iterations() * static_cast<std::int64_t>(expected));
    io_state.counters["parts"] = static_cast<double>(parts) / iterations;
    io_state.counters["lengths_told"] = static_cast<double>(lengthsTold) / iterations;
    io_state.counters["ms_per_MB"] = seconds * 1e3 * static_cast<double>(1 << 20) / (static_cast<double>(expected) * iterations);
}
BENCHMARK(BM_DriverGetDataInParts)
    ->ArgsProduct({{1, 4}, {0, 1}, {0, 1}})
    ->ArgNames({"MB", "wchar", "wide_column"})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --- the same pages with plain libcurl, then parsed with RapidJSON SAX --------------------------

std::size_t Collect(char* in_data, std::size_t in_size, std::size_t in_count, void* io_text)
{
    static_cast<std::string*>(io_text)->append(in_data, in_size * in_count);
    return in_size * in_count;
}

// The page token of a page's text: it stands before the rows or ends the text.
std::string::size_type FindToken(const std::string& in_text, const std::string& in_key)
{
    const std::string::size_type window = 4096;
    const std::string::size_type head = in_text.substr(0, window).find(in_key);
    if (std::string::npos != head)
    {
        return head;
    }
    const std::string::size_type from = (in_text.size() > window) ? in_text.size() - window : 0;
    const std::string::size_type tail = in_text.substr(from).rfind(in_key);
    return (std::string::npos == tail) ? tail : from + tail;
}

// Every page of the result, in order, as the service's bytes, into the strings of io_pages (their
// room is reused, so that the client touches no new memory); empty on an error (in out_error).
void CurlPages(long long in_rows, std::vector<std::string>& io_pages, std::string& out_error)
{
    RestTest::StandIn& standIn = RestTest::StandIn::Get();
    std::string mint = standIn.Admin("/token", "{\"kind\": \"sa\"}");
    Orvex::Vantu::VJsonDocument token;
    token.Parse(mint.c_str());
    const std::string bearer = "Authorization: Bearer " + RestTest::Member(token, "access_token");
    const std::string base = standIn.GetRestEndpoint() + "/corvanta/v2/projects/p/queries";
    const std::string page = Connection::Get().m_page;
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, bearer.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO, standIn.GetCa().c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    std::size_t count = 0;
    std::string body = "{\"query\":\"" + Statement(in_rows) + "\",\"maxResults\":" + page + ",\"timeoutMs\":10000}";
    std::string url = base + "?prettyPrint=false";
    std::string job;
    for (;;)
    {
        if (io_pages.size() <= count)
        {
            io_pages.emplace_back();
        }
        std::string& text = io_pages[count];
        text.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
        if (body.empty())
        {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        else
        {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        }
        long status = 0;
        if ((CURLE_OK != curl_easy_perform(curl)) ||
            (CURLE_OK != curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status)) || (200 != status))
        {
            out_error = "page " + std::to_string(count) + " answered " + std::to_string(status);
            count = 0;
            break;
        }
        body.clear();
        if (job.empty())
        {
            const std::string key = "\"jobId\":\"";
            const std::string::size_type at = text.find(key);
            job = (std::string::npos == at) ? "?" : text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
        }
        // The token stands before or after the rows; the rows hold no such member name.
        const std::string key = "\"pageToken\":\"";
        const std::string::size_type at = FindToken(text, key);
        ++count;
        if (std::string::npos == at)
        {
            break;
        }
        const std::string& last = text;
        const std::string next = last.substr(at + key.size(), last.find('"', at + key.size()) - at - key.size());
        url = base + "/" + job + "?prettyPrint=false&maxResults=" + page + "&pageToken=" + next;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    io_pages.resize(count);
}

std::vector<std::string>& Pages()
{
    static std::vector<std::string> s_pages;
    return s_pages;
}

void BM_StandInPagesToCurl(benchmark::State& io_state)
{
    if (!Connection::Get().m_error.empty())
    {
        io_state.SkipWithError(Connection::Get().m_error.c_str());
        return;
    }
    const long long rows = io_state.range(0);
    std::int64_t bytes = 0;
    long long total = 0;
    for (auto _ : io_state)
    {
        std::string error;
        CurlPages(rows, Pages(), error);
        if (Pages().empty())
        {
            io_state.SkipWithError(error.c_str());
            return;
        }
        for (const std::string& page : Pages())
        {
            bytes += static_cast<std::int64_t>(page.size());
        }
        total += rows;
    }
    io_state.SetItemsProcessed(total);
    io_state.SetBytesProcessed(bytes);
    io_state.counters["pages"] = static_cast<double>(Pages().size());
}
BENCHMARK(BM_StandInPagesToCurl)->Arg(ROWS)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same pages asked for by index on as many connections as the driver has fetch workers, each
// thread taking every n-th page: the stand-in's rate for a reader that fetches ahead.
void BM_StandInPagesToParallelCurl(benchmark::State& io_state)
{
    if (!Connection::Get().m_error.empty())
    {
        io_state.SkipWithError(Connection::Get().m_error.c_str());
        return;
    }
    RestTest::StandIn& standIn = RestTest::StandIn::Get();
    Orvex::Vantu::VJsonDocument token;
    token.Parse(standIn.Admin("/token", "{\"kind\": \"sa\"}").c_str());
    const std::string bearer = "Authorization: Bearer " + RestTest::Member(token, "access_token");
    const long long rows = io_state.range(0);
    const long long page = std::atoll(Connection::Get().m_page.c_str());
    const int threads = std::max(1, std::atoi(Setting("ORVEX_BENCH_MAXTHREADS", "8").c_str()));
    const std::string base = standIn.GetRestEndpoint() + "/corvanta/v2/projects/p/queries";
    std::atomic<std::int64_t> bytes(0);
    std::atomic<bool> failed(false);
    for (auto _ : io_state)
    {
        // The job, from a first page of one row.
        std::string first;
        {
            CURL* curl = curl_easy_init();
            curl_slist* headers = curl_slist_append(curl_slist_append(nullptr, bearer.c_str()),
                "Content-Type: application/json");
            const std::string body = "{\"query\":\"" + Statement(rows) + "\",\"maxResults\":1,\"timeoutMs\":10000}";
            const std::string url = base + "?prettyPrint=false";
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_CAINFO, standIn.GetCa().c_str());
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &first);
            curl_easy_perform(curl);
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
        }
        const std::string key = "\"jobId\":\"";
        const std::string::size_type at = first.find(key);
        if (std::string::npos == at)
        {
            io_state.SkipWithError("no job in the first answer");
            return;
        }
        const std::string job = first.substr(at + key.size(), first.find('"', at + key.size()) - at - key.size());
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
        {
            workers.emplace_back([&, t] {
                CURL* curl = curl_easy_init();
                curl_slist* headers = curl_slist_append(nullptr, bearer.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
                curl_easy_setopt(curl, CURLOPT_CAINFO, standIn.GetCa().c_str());
                curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
                std::string text;
                for (long long start = t * page; start < rows; start += threads * page)
                {
                    text.clear();
                    const std::string url = base + "/" + job + "?prettyPrint=false&maxResults=" +
                        std::to_string(page) + "&startIndex=" + std::to_string(start);
                    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
                    long status = 0;
                    if ((CURLE_OK != curl_easy_perform(curl)) ||
                        (CURLE_OK != curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status)) || (200 != status))
                    {
                        failed = true;
                        break;
                    }
                    bytes += static_cast<std::int64_t>(text.size());
                }
                curl_slist_free_all(headers);
                curl_easy_cleanup(curl);
            });
        }
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        if (failed)
        {
            io_state.SkipWithError("a page request failed");
            return;
        }
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()) * rows);
    io_state.SetBytesProcessed(bytes);
    io_state.counters["threads"] = threads;
}
BENCHMARK(BM_StandInPagesToParallelCurl)->Arg(ROWS)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One SAX pass over the bytes of every page (in situ, as the driver's page parser reads them),
// handling nothing: what parsing alone costs on one core.
void BM_RapidJsonSaxPages(benchmark::State& io_state)
{
    if (Pages().empty())
    {
        io_state.SkipWithError("no pages: BM_StandInPagesToCurl runs first");
        return;
    }
    std::int64_t bytes = 0;
    std::vector<char> copy;
    for (auto _ : io_state)
    {
        for (const std::string& page : Pages())
        {
            if (!SaxPass(io_state, page, copy))
            {
                io_state.SkipWithError("a page does not parse");
                return;
            }
            bytes += static_cast<std::int64_t>(page.size());
        }
    }
    io_state.SetBytesProcessed(bytes);
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()) * ROWS);
}
BENCHMARK(BM_RapidJsonSaxPages)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- peak RSS ---------------------------------------------------------------------------------------

long StatusKb(const char* in_field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(in_field);
    while (std::getline(status, line))
    {
        if (0 == line.compare(0, length, in_field))
        {
            return std::atol(line.c_str() + length);
        }
    }
    return -1;
}

// The peak RSS of one read of the whole result, from a peak reset to the RSS before it (the pages
// that curl held are given back first); the growth must not follow the row count.
void BM_DriverPeakRss(benchmark::State& io_state)
{
    if (!Connection::Get(0 != io_state.range(1)).m_error.empty())
    {
        io_state.SkipWithError(Connection::Get(0 != io_state.range(1)).m_error.c_str());
        return;
    }
    std::vector<std::string>().swap(Pages());
    for (auto _ : io_state)
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        if (FetchAll(io_state, io_state.range(0), false, 0 != io_state.range(1)) < 0)
        {
            return;
        }
        io_state.counters["rss_before_kb"] = static_cast<double>(before);
        io_state.counters["peak_rss_kb"] = static_cast<double>(StatusKb("VmHWM:"));
        io_state.counters["peak_growth_kb"] = static_cast<double>(StatusKb("VmHWM:") - before);
    }
}
BENCHMARK(BM_DriverPeakRss)
    ->ArgsProduct({{BenchSize(100000, 1000), BenchSize(1000000, 3000), BenchSize(10000000, 10000)}, Roads()})
    ->ArgNames({"rows", "storage"})
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
