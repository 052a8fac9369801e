// One cell read with SQLGetData in parts of one buffer until a call does not truncate, for the
// benchmarks that read long values.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

struct PartsRead
{
    // The code of the last call: SQL_SUCCESS when the value was read to its end.
    SQLRETURN m_rc = SQL_SUCCESS_WITH_INFO;
    long long m_parts = 0;
    // Lengths other than SQL_NO_TOTAL, and whether each was the bytes still to come.
    long long m_lengthsTold = 0;
    bool m_lengthsRight = true;
    std::size_t m_received = 0;
};

// in_getData(buffer, buffer length, length pointer) calls SQLGetData on the cell; in_expected is
// the value's length in bytes of the C type. The value must hold no NUL: each part's bytes end at
// its terminator.
template <class GetData>
PartsRead ReadInParts(GetData in_getData, SQLSMALLINT in_cType, std::vector<char>& io_part, std::size_t in_expected)
{
    PartsRead read;
    while (SQL_SUCCESS_WITH_INFO == read.m_rc)
    {
        SQLLEN length = 0;
        read.m_rc = in_getData(io_part.data(), static_cast<SQLLEN>(io_part.size()), &length);
        if (!SQL_SUCCEEDED(read.m_rc))
        {
            break;
        }
        if (SQL_NO_TOTAL != length)
        {
            read.m_lengthsRight = read.m_lengthsRight && (static_cast<SQLLEN>(in_expected - read.m_received) == length);
            ++read.m_lengthsTold;
        }
        read.m_received += (SQL_C_WCHAR == in_cType)
            ? 2 * std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(io_part.data()))
            : std::strlen(io_part.data());
        ++read.m_parts;
    }
    return read;
}
