// Fetches a seeded generated result of the stand-in through unixODBC in bound row arrays of native
// C types, or row by row with SQLGetData per cell into the same buffers ("getdata"), and prints its
// row count and the checksum the stand-in computes on its side: the sum, mod 2^64, of
// (8 * row + column + 1) * CRC-32 of each cell's canonical text.
//   vantu_checksum <connection string> <statement> [getdata]
#include <sql.h>
#include <sqlext.h>
#include <zlib.h>

#include "SeededCells.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const SQLULEN ROWS = 1000;
typedef SeededCells::RowArray<ROWS> RowBuffers;
const SQLUSMALLINT COLUMNS = RowBuffers::COLUMNS;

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

int Fail(const std::string& in_what, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    std::fprintf(stderr, "%s: %s\n", in_what.c_str(), Diagnostic(in_kind, in_handle).c_str());
    return 1;
}

// The column buffers of one row array.
struct Rows : RowBuffers
{
    struct Binding
    {
        SQLSMALLINT m_type;
        void* m_data;
        SQLLEN m_width;
    };

    // The C type, buffer and buffer length of the column's cell in row in_row of the array.
    Binding At(SQLUSMALLINT in_column, SQLULEN in_row)
    {
        switch (in_column)
        {
        case 1:
            return {SQL_C_SBIGINT, &m_id[in_row], 0};
        case 2:
            return {SQL_C_SBIGINT, &m_big[in_row], 0};
        case 3:
            return {SQL_C_DOUBLE, &m_float[in_row], 0};
        case 4:
            return {SQL_C_CHAR, &m_text[in_row * TEXT_WIDTH], TEXT_WIDTH};
        case 5:
            return {SQL_C_BIT, &m_flag[in_row], 0};
        case 6:
            return {SQL_C_CHAR, &m_numeric[in_row * TEXT_WIDTH], TEXT_WIDTH};
        case 7:
            return {SQL_C_TYPE_TIMESTAMP, &m_stamp[in_row], sizeof(SQL_TIMESTAMP_STRUCT)};
        default:
            return {SQL_C_TYPE_DATE, &m_date[in_row], sizeof(SQL_DATE_STRUCT)};
        }
    }

    bool Bind(SQLHSTMT in_stmt)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Binding b = At(c, 0);
            if (!SQL_SUCCEEDED(SQLBindCol(in_stmt, c, b.m_type, b.m_data, b.m_width, Indicators(c))))
            {
                return false;
            }
        }
        return true;
    }

    // SQLGetData of every cell of the current row into row in_row of the array; false on a
    // warning or an error.
    bool Get(SQLHSTMT in_stmt, SQLULEN in_row)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Binding b = At(c, in_row);
            if (SQL_SUCCESS != SQLGetData(in_stmt, c, b.m_type, b.m_data, b.m_width, Indicators(c) + in_row))
            {
                return false;
            }
        }
        return true;
    }

};

} // namespace

int main(int argc, char** argv)
{
    const bool getData = (4 == argc) && (0 == std::strcmp(argv[3], "getdata"));
    if ((3 != argc) && !getData)
    {
        std::fprintf(stderr, "usage: vantu_checksum <connection string> <statement> [getdata]\n");
        return 2;
    }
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
    Rows rows;
    SQLULEN fetched = 0;
    if (!getData)
    {
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(ROWS), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, rows.m_status.data(), 0);
    }
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(argv[2]), SQL_NTS)))
    {
        return Fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    if (!getData && !rows.Bind(stmt))
    {
        return Fail("SQLBindCol", SQL_HANDLE_STMT, stmt);
    }
    std::uint64_t checksum = 0;
    std::uint64_t row = 0;
    for (;;)
    {
        if (getData)
        {
            // Rows read with SQLGetData fill the array one by one; it is summed when full or at the end.
            fetched = 0;
            SQLRETURN rc = SQL_SUCCESS;
            while ((fetched < ROWS) && (SQL_NO_DATA != (rc = SQLFetch(stmt))))
            {
                if (SQL_SUCCESS != rc)
                {
                    return Fail("SQLFetch after row " + std::to_string(row + fetched), SQL_HANDLE_STMT, stmt);
                }
                if (!rows.Get(stmt, fetched))
                {
                    return Fail("SQLGetData of row " + std::to_string(row + fetched), SQL_HANDLE_STMT, stmt);
                }
                rows.m_status[fetched++] = SQL_ROW_SUCCESS;
            }
            if (0 == fetched)
            {
                break;
            }
        }
        else
        {
            const SQLRETURN rc = SQLFetch(stmt);
            if (SQL_NO_DATA == rc)
            {
                break;
            }
            if (SQL_SUCCESS != rc)
            {
                // A warning means a cell did not fit or was changed on the way: a fault here.
                return Fail("SQLFetch after row " + std::to_string(row), SQL_HANDLE_STMT, stmt);
            }
        }
        for (SQLULEN r = 0; r < fetched; ++r, ++row)
        {
            if (SQL_ROW_SUCCESS != rows.m_status[r])
            {
                std::fprintf(stderr, "row %" PRIu64 " has status %u\n", row, static_cast<unsigned>(rows.m_status[r]));
                return 1;
            }
            for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
            {
                const std::string cell = rows.Cell(r, c);
                const std::uint64_t crc =
                    crc32(0L, reinterpret_cast<const Bytef*>(cell.data()), static_cast<uInt>(cell.size()));
                checksum += (8 * row + c) * crc;
            }
        }
    }
    std::printf("rows=%" PRIu64 " checksum=%" PRIu64 "\n", row, checksum);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
