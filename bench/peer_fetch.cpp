// One fetch of a result of eight columns (two integers, float, string, boolean, numeric,
// timestamp, date) through unixODBC, in a process of its own: bound SQL_C_CHAR row arrays of
// 1000 ("char"), bound row arrays of native C types ("native") or SQLFetch of one row and
// SQLGetData per cell ("getdata"). Every cell's bytes go into the stand-in's checksum: the sum,
// mod 2^64, of (8 * row + column + 1) * CRC-32 of each cell's canonical text. Prints the rows,
// the checksum, the wall time of SQLExecDirect and the fetch together, the process CPU and the
// peak RSS. The checksum's own CPU (the application's share) is printed apart: it is taken a block
// of rows at a time, so SQLGetData fills a block of 1000 rows before the block is summed.
// bench/peer_fetch.py runs it against this driver and a peer driver.
//   bench_peer_fetch <connection string> <statement> <char|native|getdata>
//   ORVEX_BENCH_DUMP=<rows>: the canonical cells of the first rows to stderr.
#include <sql.h>
#include <sqlext.h>
#include <zlib.h>

// The canonical cell texts of the stand-in's checksum.
#include "../tests/endtoend/SeededCells.h"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const SQLUSMALLINT COLUMNS = 8;
// The room of a text cell: the string column's may be some 2 KB long.
SQLLEN Width(SQLUSMALLINT in_column) { return (4 == in_column) ? 4096 : 64; }

enum class Road
{
    CHAR,
    NATIVE,
    GETDATA
};

std::string Diagnostic(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length)))
    {
        return "(no diagnostic)";
    }
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

double Seconds(clockid_t in_clock)
{
    timespec now = {};
    ::clock_gettime(in_clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A cell's canonical text as up to four pieces: views of the fetched bytes, of constants or of
// m_room, where a text the cell's value gives is written. Nothing is built or allocated per cell.
struct Canonical
{
    std::string_view m_pieces[4];
    int m_count = 0;
    char m_room[80];

    void Set(std::string_view in_text)
    {
        m_pieces[0] = in_text;
        m_count = 1;
    }
    void Add(std::string_view in_piece) { m_pieces[m_count++] = in_piece; }
    void SetRoom(const char* in_end) { Set(std::string_view(m_room, static_cast<std::size_t>(in_end - m_room))); }
};

// The canonical text of a cell given as text (any driver's SQL_C_CHAR form of its type) of
// in_length bytes (and a terminator).
void CanonicalText(SQLUSMALLINT in_column, const char* in_text, std::size_t in_length, Canonical& out_cell)
{
    const std::string_view text(in_text, in_length);
    switch (in_column)
    {
    case 3:
    {
        double value = 0;
        if (std::errc() != std::from_chars(text.data(), text.data() + text.size(), value).ec)
        {
            value = std::strtod(in_text, nullptr);
        }
        SeededCells::FloatBits(value, out_cell.m_room);
        out_cell.SetRoom(out_cell.m_room + 16);
        return;
    }
    case 5:
        out_cell.Set((('1' == in_text[0]) || ('t' == in_text[0]) || ('T' == in_text[0])) ? "1" : "0");
        return;
    case 6:
    {
        std::string_view pieces[3];
        const int count = SeededCells::NumericPieces(text, pieces);
        out_cell.Set(pieces[0]);
        for (int i = 1; i < count; ++i)
        {
            out_cell.Add(pieces[i]);
        }
        return;
    }
    case 7:
    {
        // "YYYY-MM-DD HH:MM:SS[.f...]": the fraction to six digits.
        const std::size_t point = std::min(text.find('.'), text.size());
        if (point + 7 == text.size())
        {
            // Six fraction digits: the text is its canonical text.
            out_cell.Set(text);
            return;
        }
        std::string_view fraction = text.substr(std::min(point + 1, text.size()));
        const std::size_t kept = fraction.find_last_not_of('0');
        fraction = fraction.substr(0, (std::string_view::npos == kept) ? 0 : kept + 1);
        out_cell.Set(text.substr(0, point));
        out_cell.Add(".");
        out_cell.Add(fraction);
        out_cell.Add((fraction.size() > 6) ? std::string_view("+ns") : std::string_view("000000", 6 - fraction.size()));
        return;
    }
    default:
        out_cell.Set(text);
        return;
    }
}

// CRC-32 (zlib's polynomial) eight bytes a step: zlib's own costs some 30 ns for a short cell,
// more than the fetch of it. Checked against zlib's at the start.
class Crc32
{
public:
    Crc32()
    {
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
            {
                c = (c >> 1) ^ ((0 != (c & 1)) ? 0xEDB88320u : 0);
            }
            m_table[0][i] = c;
        }
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            for (int t = 1; t < 8; ++t)
            {
                m_table[t][i] = (m_table[t - 1][i] >> 8) ^ m_table[0][m_table[t - 1][i] & 0xFF];
            }
        }
    }

    // The running register after in_length more bytes (it starts at 0xFFFFFFFF and is inverted at
    // the end). The first in_length % 8 bytes go as one word behind zero bytes, which leave a zero
    // register as it is: the register's bytes past them are shifted out and the others folded in,
    // so that a cell takes no branch per byte.
    std::uint32_t Update(std::uint32_t in_c, const char* in_data, std::size_t in_length) const
    {
        const unsigned char* at = reinterpret_cast<const unsigned char*>(in_data);
        std::uint64_t c = in_c;
        const unsigned head = static_cast<unsigned>(in_length % 8);
        if (0 != head)
        {
            const std::uint64_t mask = (std::uint64_t(1) << (8 * head)) - 1;
            const std::uint64_t bytes = (in_length >= 8) ? Load64(at) : Short(at, head);
            c = (c >> (8 * head)) ^ Slice8(((bytes ^ c) & mask) << (8 * (8 - head)));
            at += head;
            in_length -= head;
        }
        for (; 0 != in_length; in_length -= 8, at += 8)
        {
            c = Slice8(Load64(at) ^ c);
        }
        return static_cast<std::uint32_t>(c);
    }

    std::uint32_t operator()(const char* in_data, std::size_t in_length) const
    {
        return Update(0xFFFFFFFFu, in_data, in_length) ^ 0xFFFFFFFFu;
    }

    std::uint32_t operator()(const Canonical& in_cell) const
    {
        std::uint32_t c = 0xFFFFFFFFu;
        for (int i = 0; i < in_cell.m_count; ++i)
        {
            c = Update(c, in_cell.m_pieces[i].data(), in_cell.m_pieces[i].size());
        }
        return c ^ 0xFFFFFFFFu;
    }

    // Whether every length up to 300 of a pseudo-random text, and every cut of the lengths up to
    // 64 into two pieces, gives zlib's CRC.
    bool AsZlib() const
    {
        char text[300];
        std::uint32_t seed = 12345;
        for (char& c : text)
        {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        for (std::size_t length = 0; length <= sizeof(text); ++length)
        {
            for (std::size_t from = 0; from < 8 && from + length <= sizeof(text); ++from)
            {
                const uLong zlib = crc32(0L, reinterpret_cast<const Bytef*>(text + from), static_cast<uInt>(length));
                if ((*this)(text + from, length) != zlib)
                {
                    return false;
                }
                for (std::size_t cut = 0; (length <= 64) && (cut <= length); ++cut)
                {
                    Canonical pieces;
                    pieces.Set(std::string_view(text + from, cut));
                    pieces.Add(std::string_view(text + from + cut, length - cut));
                    if ((*this)(pieces) != zlib)
                    {
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    // Eight bytes as a little-endian word.
    static std::uint64_t Load64(const unsigned char* in_at)
    {
        std::uint64_t word;
        std::memcpy(&word, in_at, sizeof(word));
        return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? word : __builtin_bswap64(word);
    }

    // One to seven bytes as a little-endian word, by loads within them.
    static std::uint64_t Short(const unsigned char* in_at, unsigned in_count)
    {
        if (in_count >= 4)
        {
            const auto word = [](const unsigned char* in_bytes) {
                return std::uint64_t(in_bytes[0] | (in_bytes[1] << 8) | (in_bytes[2] << 16) |
                    (static_cast<std::uint32_t>(in_bytes[3]) << 24));
            };
            return word(in_at) | (word(in_at + in_count - 4) << (8 * (in_count - 4)));
        }
        return in_at[0] | (std::uint64_t(in_at[in_count / 2]) << (8 * (in_count / 2))) |
            (std::uint64_t(in_at[in_count - 1]) << (8 * (in_count - 1)));
    }

    // The register after the eight bytes of a word (the register folded in) from a zero register.
    std::uint32_t Slice8(std::uint64_t in_word) const
    {
        return m_table[7][in_word & 0xFF] ^ m_table[6][(in_word >> 8) & 0xFF] ^ m_table[5][(in_word >> 16) & 0xFF] ^
            m_table[4][(in_word >> 24) & 0xFF] ^ m_table[3][(in_word >> 32) & 0xFF] ^
            m_table[2][(in_word >> 40) & 0xFF] ^ m_table[1][(in_word >> 48) & 0xFF] ^ m_table[0][in_word >> 56];
    }

    std::uint32_t m_table[8][256];
};

// The buffers of one row array, bound as text or in native C types (NUMERIC and STRING as text).
struct Rows
{
    explicit Rows(SQLULEN in_size) : m_size(in_size) {}

    SQLULEN m_size;
    std::vector<char> m_text = std::vector<char>((7 * Width(1) + Width(4)) * m_size);
    std::vector<SQLBIGINT> m_id = std::vector<SQLBIGINT>(m_size);
    std::vector<SQLBIGINT> m_big = std::vector<SQLBIGINT>(m_size);
    std::vector<double> m_float = std::vector<double>(m_size);
    std::vector<unsigned char> m_flag = std::vector<unsigned char>(m_size);
    std::vector<SQL_TIMESTAMP_STRUCT> m_stamp = std::vector<SQL_TIMESTAMP_STRUCT>(m_size);
    std::vector<SQL_DATE_STRUCT> m_date = std::vector<SQL_DATE_STRUCT>(m_size);
    std::vector<SQLLEN> m_indicators = std::vector<SQLLEN>(COLUMNS * m_size);

    char* Text(SQLUSMALLINT in_column, SQLULEN in_row)
    {
        const SQLLEN before = (in_column - 1) * Width(1) + ((in_column > 4) ? Width(4) - Width(1) : 0);
        return &m_text[before * m_size + in_row * Width(in_column)];
    }
    SQLLEN* Indicators(SQLUSMALLINT in_column) { return &m_indicators[(in_column - 1) * m_size]; }

    struct Target
    {
        SQLSMALLINT m_type;
        SQLPOINTER m_data;
        SQLLEN m_width;
    };

    // Where a column's cells go in the native C types.
    Target Native(SQLUSMALLINT in_column)
    {
        switch (in_column)
        {
        case 1:
            return {SQL_C_SBIGINT, m_id.data(), 0};
        case 2:
            return {SQL_C_SBIGINT, m_big.data(), 0};
        case 3:
            return {SQL_C_DOUBLE, m_float.data(), 0};
        case 5:
            return {SQL_C_BIT, m_flag.data(), 0};
        case 7:
            return {SQL_C_TYPE_TIMESTAMP, m_stamp.data(), sizeof(SQL_TIMESTAMP_STRUCT)};
        case 8:
            return {SQL_C_TYPE_DATE, m_date.data(), sizeof(SQL_DATE_STRUCT)};
        default:
            return {SQL_C_CHAR, Text(in_column, 0), Width(in_column)};
        }
    }

    // The native target of one row of the array.
    Target NativeAt(SQLUSMALLINT in_column, SQLULEN in_row)
    {
        Target target = Native(in_column);
        const std::size_t element = (SQL_C_CHAR == target.m_type) ? static_cast<std::size_t>(target.m_width)
            : (SQL_C_BIT == target.m_type) ? 1 : (0 == target.m_width) ? 8 : static_cast<std::size_t>(target.m_width);
        target.m_data = static_cast<char*>(target.m_data) + element * in_row;
        if (0 == target.m_width)
        {
            target.m_width = static_cast<SQLLEN>(element);
        }
        return target;
    }

    bool Bind(SQLHSTMT in_stmt, bool in_native)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Target target = in_native ? Native(c) : Target{SQL_C_CHAR, Text(c, 0), Width(c)};
            if (!SQL_SUCCEEDED(SQLBindCol(in_stmt, c, target.m_type, target.m_data, target.m_width, Indicators(c))))
            {
                return false;
            }
        }
        return true;
    }

    // The canonical text of a cell of the array, as fetched into its native C type or as text.
    void Cell(SQLULEN in_row, SQLUSMALLINT in_column, bool in_native, Canonical& out_cell)
    {
        const SQLLEN indicator = Indicators(in_column)[in_row];
        if (SQL_NULL_DATA == indicator)
        {
            out_cell.Set(std::string_view("", 1));
            return;
        }
        const auto text = [&] {
            // A text longer than its room is cut as the driver cut it.
            const SQLLEN room = Width(in_column) - 1;
            CanonicalText(in_column, Text(in_column, in_row),
                static_cast<std::size_t>(((indicator < 0) || (indicator > room)) ? room : indicator), out_cell);
        };
        if (!in_native)
        {
            text();
            return;
        }
        switch (in_column)
        {
        case 1:
        case 2:
        {
            const SQLBIGINT value = (1 == in_column) ? m_id[in_row] : m_big[in_row];
            out_cell.SetRoom(std::to_chars(out_cell.m_room, out_cell.m_room + 24, value).ptr);
            return;
        }
        case 3:
            SeededCells::FloatBits(m_float[in_row], out_cell.m_room);
            out_cell.SetRoom(out_cell.m_room + 16);
            return;
        case 5:
            out_cell.Set((0 != m_flag[in_row]) ? "1" : "0");
            return;
        case 7:
            out_cell.SetRoom(SeededCells::StampText(m_stamp[in_row], out_cell.m_room));
            return;
        case 8:
            out_cell.SetRoom(SeededCells::DateText(m_date[in_row], out_cell.m_room));
            return;
        default:
            text();
            return;
        }
    }
};

int Fail(const std::string& in_what, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    std::fprintf(stderr, "%s: %s\n", in_what.c_str(), Diagnostic(in_kind, in_handle).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = (4 == argc) ? argv[3] : "";
    if ((mode != "char") && (mode != "native") && (mode != "getdata"))
    {
        std::fprintf(stderr, "usage: bench_peer_fetch <connection string> <statement> <char|native|getdata>\n");
        return 2;
    }
    const Road road = ("char" == mode) ? Road::CHAR : ("native" == mode) ? Road::NATIVE : Road::GETDATA;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(argv[1]), SQL_NTS, nullptr, 0,
            nullptr, SQL_DRIVER_NOPROMPT)))
    {
        return Fail("SQLDriverConnect", SQL_HANDLE_DBC, dbc);
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    const Crc32 crc32Of;
    if (!crc32Of.AsZlib())
    {
        std::fprintf(stderr, "the CRC-32 differs from zlib's\n");
        return 1;
    }
    Rows rows(1000);
    SQLULEN fetched = 0;
    if (Road::GETDATA != road)
    {
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows.m_size), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double start = Seconds(CLOCK_MONOTONIC);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(argv[2]), SQL_NTS)))
    {
        return Fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    const double executed = Seconds(CLOCK_MONOTONIC);
    if ((Road::GETDATA != road) && !rows.Bind(stmt, Road::NATIVE == road))
    {
        return Fail("SQLBindCol", SQL_HANDLE_STMT, stmt);
    }
    std::uint64_t checksum = 0;
    std::uint64_t row = 0;
    double appCpu = 0;
    // ORVEX_BENCH_DUMP: the canonical cells of that many first rows go to stderr (to find a cell
    // that differs).
    const char* dumpRows = std::getenv("ORVEX_BENCH_DUMP");
    const std::uint64_t dump = (nullptr == dumpRows) ? 0 : std::strtoull(dumpRows, nullptr, 10);
    Canonical cell;
    // The checksum of the rows of the array, timed as the application's share.
    auto sum = [&](SQLULEN in_rows) {
        const double before = Seconds(CLOCK_THREAD_CPUTIME_ID);
        for (SQLULEN r = 0; r < in_rows; ++r, ++row)
        {
            for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
            {
                rows.Cell(r, c, Road::CHAR != road, cell);
                if (row < dump)
                {
                    for (int i = 0; i < cell.m_count; ++i)
                    {
                        std::fprintf(stderr, "%.*s", static_cast<int>(cell.m_pieces[i].size()), cell.m_pieces[i].data());
                    }
                    std::fprintf(stderr, "%s", (COLUMNS == c) ? "\n" : "|");
                }
                const std::uint64_t crc = crc32Of(cell);
                checksum += (8 * row + c) * crc;
            }
        }
        appCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - before;
    };
    SQLULEN held = 0;
    for (;;)
    {
        const SQLRETURN rc = SQLFetch(stmt);
        if (SQL_NO_DATA == rc)
        {
            break;
        }
        if (!SQL_SUCCEEDED(rc))
        {
            return Fail("SQLFetch after row " + std::to_string(row + held), SQL_HANDLE_STMT, stmt);
        }
        if (Road::GETDATA != road)
        {
            sum(fetched);
            continue;
        }
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Rows::Target target = rows.NativeAt(c, held);
            if (!SQL_SUCCEEDED(SQLGetData(stmt, c, target.m_type, target.m_data, target.m_width,
                    rows.Indicators(c) + held)))
            {
                return Fail("SQLGetData of row " + std::to_string(row + held), SQL_HANDLE_STMT, stmt);
            }
        }
        if (rows.m_size == ++held)
        {
            sum(held);
            held = 0;
        }
    }
    sum(held);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    const double end = Seconds(CLOCK_MONOTONIC);
    const double cpuEnd = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    // The process's own peak (ru_maxrss would keep the parent's across exec).
    long peakKb = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (0 == line.compare(0, 6, "VmHWM:"))
        {
            peakKb = std::atol(line.c_str() + 6);
        }
    }
    std::printf("rows=%" PRIu64 " checksum=%" PRIu64 " seconds=%.4f execute_seconds=%.4f cpu_seconds=%.4f "
                "app_cpu_seconds=%.4f peak_rss_kb=%ld\n",
        row, checksum, end - start, executed - start, cpuEnd - cpu, appCpu, peakKb);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
