/*
 * Defines a table with one entry per ODBC function, indexed by Slot, that marks the function as
 * allowed or forbidden to run asynchronously.
 */
#ifndef ORVEX_ODBC_ASYNCCONFIG_H
#define ORVEX_ODBC_ASYNCCONFIG_H

#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    // Which ODBC functions the dispatcher may run as background tasks at all.
    class AsyncConfig
    {
    public:
        // Each value is a position in s_asyncConfig, whose initialiser is purely positional. For
        // example, SLOT_SQLEXECUTE is 11 and selects the twelfth entry, ALLOW_ASYNC. A slot added
        // or moved here needs the same change in the table, or the later functions read their
        // neighbour's entry.
        enum Slot : std::int32_t
        {
            SLOT_SQLBROWSECONNECT = 0,
            SLOT_SQLCOLATTRIBUTE = 1,
            SLOT_SQLCOLUMNPRIVILEGES = 2,
            SLOT_SQLCOLUMNS = 3,
            SLOT_SQLCONNECT = 4,
            SLOT_SQLDESCRIBECOL = 5,
            SLOT_SQLDESCRIBEPARAM = 6,
            SLOT_SQLDISCONNECT = 7,
            SLOT_SQLDRIVERCONNECT = 8,
            SLOT_SQLENDTRAN = 9,
            SLOT_SQLEXECDIRECT = 10,
            SLOT_SQLEXECUTE = 11,
            SLOT_SQLFETCHSCROLL = 12,
            SLOT_SQLFETCH = 13,
            SLOT_SQLFOREIGNKEYS = 14,
            SLOT_SQLGETDATA = 15,
            SLOT_SQLGETTYPEINFO = 16,
            SLOT_SQLMORERESULTS = 17,
            SLOT_SQLNUMPARAMS = 18,
            SLOT_SQLNUMRESULTCOLS = 19,
            SLOT_SQLPARAMDATA = 20,
            SLOT_SQLPREPARE = 21,
            SLOT_SQLPRIMARYKEYS = 22,
            SLOT_SQLPROCEDURECOLUMNS = 23,
            SLOT_SQLPROCEDURES = 24,
            SLOT_SQLPUTDATA = 25,
            SLOT_SQLSETCONNECTATTR = 26,
            SLOT_SQLSETPOS = 27,
            SLOT_SQLSPECIALCOLUMNS = 28,
            SLOT_SQLSTATISTICS = 29,
            SLOT_SQLTABLEPRIVILEGES = 30,
            SLOT_SQLTABLES = 31,
            // The table size: one more than the highest slot, 31 + 1 = 32.
            NUM_SLOTS = 32
        };

        static constexpr std::int32_t ALLOW_ASYNC = -1;
        // Being 0, this is also what an entry left out at the table's end would become.
        static constexpr std::int32_t FORBID_ASYNC = 0;

        static const std::int32_t s_asyncConfig[NUM_SLOTS];
    };
}
}

#endif
