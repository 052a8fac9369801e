/*
 * Answers SQLGetFunctions from fixed tables of function numbers, in three forms: a 100-entry
 * array, a bitmap and a single lookup. The array and the bitmap are built once, when g_tables is
 * constructed, and then just copied out. The array and the lookup also count the ODBC 2.x numbers,
 * while the bitmap is filled from supportedFunctions alone.
 */
#include "Connection/ODBCFunctionsHelper.h"

#include "Support/OrvexAbort.h"

#include <sqlext.h>
#include <algorithm>
#include <array>
#include <cstring>

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const SQLUSMALLINT supportedFunctions[] = {4, 5, 6, 7, 8, 9, 11, 12, 13, 16, 17, 18, 19, 20, 21,
            40, 41, 43, 44, 45, 47, 48, 49, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 70,
            71, 72, 1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 1016, 1017, 1018,
            1019, 1020, 1021, 1022};
        const std::size_t numSupportedFunctions = sizeof(supportedFunctions) / sizeof(supportedFunctions[0]);
        static_assert(sizeof(supportedFunctions) / sizeof(supportedFunctions[0]) == 60, "60 functions");

        const SQLUSMALLINT ODBC2xOnlySupportedFunctions[] = {1, 2, 3, 72, 6, 10, 14, 15, 16, 22, 23, 42, 46,
            50, 51, 64};
        const std::size_t numODBC2xOnlySupportedFunctions =
            sizeof(ODBC2xOnlySupportedFunctions) / sizeof(ODBC2xOnlySupportedFunctions[0]);
        static_assert(sizeof(ODBC2xOnlySupportedFunctions) / sizeof(ODBC2xOnlySupportedFunctions[0]) == 16, "16");

        // Pairs an ODBC 2.x number with the number whose support decides the answer for other
        // versions. There is one entry fewer than in the list above: 72 needs no pair, as
        // supportedFunctions already contains it.
        const SQLUSMALLINT ODBC2xTo3xFunctionMap[][2] = {{1, 1001}, {2, 1001}, {3, 1001}, {6, 6}, {10, 1011},
            {14, 1006}, {15, 1006}, {16, 1006}, {22, 72}, {23, 1005}, {42, 1007}, {46, 1014}, {50, 1016},
            {51, 1020}, {64, 1020}};
        const std::size_t ODBC2xTo3xMapSize = sizeof(ODBC2xTo3xFunctionMap) / sizeof(ODBC2xTo3xFunctionMap[0]);
        static_assert(sizeof(ODBC2xTo3xFunctionMap) / sizeof(ODBC2xTo3xFunctionMap[0]) == 15, "15 pairs");

        const std::size_t ODBC2_SIZE = 100;
        // Words 0 to 63 cover the numbers below 1024.
        const std::size_t ODBC3_WORDS = 64;

        bool Contains(const SQLUSMALLINT* in_table, std::size_t in_size, SQLUSMALLINT in_id)
        {
            return std::find(in_table, in_table + in_size, in_id) != in_table + in_size;
        }

        struct Tables
        {
            std::array<SQLUSMALLINT, ODBC2_SIZE> odbc2x;
            std::array<SQLUSMALLINT, ODBC3_WORDS> odbc3x;

            Tables()
            {
                odbc2x.fill(SQL_FALSE);
                odbc3x.fill(0);
                for (std::size_t i = 0; i < numSupportedFunctions; ++i)
                {
                    const SQLUSMALLINT n = supportedFunctions[i];
                    if (n < ODBC2_SIZE)
                    {
                        odbc2x[n] = SQL_TRUE;
                    }
                    // Sixteen functions share a word: the number divided by 16 picks the word, its
                    // low four bits the bit. For 1001 that is word 62, bit 9; for 1022 word 63,
                    // bit 14. A number of 1024 or more would write past the array.
                    odbc3x[n >> 4] = static_cast<SQLUSMALLINT>(odbc3x[n >> 4] | (1 << (n & 0xF)));
                }
                for (std::size_t i = 0; i < numODBC2xOnlySupportedFunctions; ++i)
                {
                    // Indexed without a check, so each number in this list must stay below 100;
                    // the largest now is 72.
                    odbc2x[ODBC2xOnlySupportedFunctions[i]] = SQL_TRUE;
                }
            }
        };

        const Tables g_tables;
    }

    void ODBCFunctionsHelper::GetFunctionsODBC2(SQLUSMALLINT* io_supported)
    {
        ORVEX_ASSERT_THROW(io_supported);
        std::copy(g_tables.odbc2x.begin(), g_tables.odbc2x.end(), io_supported);
    }

    void ODBCFunctionsHelper::GetFunctionsODBC3(SQLUSMALLINT* io_supported)
    {
        ORVEX_ASSERT_THROW(io_supported);
        std::copy(g_tables.odbc3x.begin(), g_tables.odbc3x.end(), io_supported);
        // Clears words 64 to 249; the caller's array must hold all 250.
        std::fill(io_supported + ODBC3_WORDS, io_supported + SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, 0);
    }

    void ODBCFunctionsHelper::FunctionIsSupported(
        SQLUSMALLINT in_functionId,
        SQLUSMALLINT* out_supported,
        std::int32_t in_odbcVersion)
    {
        if (Contains(supportedFunctions, numSupportedFunctions, in_functionId))
        {
            *out_supported = SQL_TRUE;
            return;
        }
        if (!Contains(ODBC2xOnlySupportedFunctions, numODBC2xOnlySupportedFunctions, in_functionId))
        {
            *out_supported = SQL_FALSE;
            return;
        }
        // Number 10, for example, is only in the 2.x list: an ODBC 2 application gets SQL_TRUE at
        // once, while others get the answer for 1011, which is SQL_TRUE as well. A number in
        // neither list, such as 24, has already left with SQL_FALSE.
        if (SQL_OV_ODBC2 == in_odbcVersion)
        {
            *out_supported = SQL_TRUE;
            return;
        }
        for (std::size_t i = 0; i < ODBC2xTo3xMapSize; ++i)
        {
            if (ODBC2xTo3xFunctionMap[i][0] == in_functionId)
            {
                *out_supported = Contains(supportedFunctions, numSupportedFunctions, ODBC2xTo3xFunctionMap[i][1])
                    ? SQL_TRUE
                    : SQL_FALSE;
                return;
            }
        }
        *out_supported = SQL_FALSE;
    }
}
}
