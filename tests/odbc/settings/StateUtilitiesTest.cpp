// The SQLSTATE tables: the 2.x map, the origins and the ODBC-specific states.

#include "ODBCDiagnostics/StateUtilities.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;
using Orvex::ODBC::StateUtilities;

namespace {

// Checks the static tables that translate SQLSTATEs and name their origins. States go in as text
// or as DiagState values, and the tests compare single entries, then run over the whole
// enumeration or count entries, so that an accidental change to a table shows up even where no
// entry is named.
TEST(StateUtilities, ODBC3StatesMapToTheirODBC2States)
{
    // The map is not reversible: HY000 and 25S03 both become S1000.
    const std::pair<const char*, const char*> cases[] = {
        { "HY000", "S1000" }, { "42000", "37000" }, { "42S02", "S0002" }, { "01S07", "01000" },
        { "07009", "S1002" }, { "07005", "24000" }, { "22018", "22005" }, { "HYT01", "S1T01" },
        { "HYC00", "S1C00" }, { "25S03", "S1000" }, { "01004", "01004" }, { "IM007", "IM007" },
        // Without a pair, or already 2.x: unchanged.
        { "40002", "40002" }, { "S1002", "S1002" }, { "HY002", "HY002" }, { "99999", "99999" },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.second, StateUtilities::ConvertODBC3xTo2xState(SQLState(c.first)).c_str()) << c.first;
    }
    // Pins the number of entries, so adding or removing a pair means changing this figure as well.
    EXPECT_EQ(116u, StateUtilities::s_instance.GetMapSize());
}

// Compares two sources of the same text for each state, so a new DiagState has to be entered in
// both.
TEST(StateUtilities, EveryDiagnosticStateHasItsSQLState)
{
    for (int state = 0; state < DIAG_STATE_COUNT; ++state)
    {
        const DiagState diag = static_cast<DiagState>(state);
        EXPECT_STREQ(GetSQLStateText(diag), StateUtilities::GetODBC3xState(diag).c_str()) << ToString(diag);
    }
}

TEST(StateUtilities, OriginsFollowTheClassAndTheDiagnosticState)
{
    EXPECT_EQ("ODBC 3.0", StateUtilities::GetClassOrigin(SQLState("IM007")));
    for (const char* iso : { "HY000", "01S07", "S1000" })
    {
        EXPECT_EQ("ISO 9075", StateUtilities::GetClassOrigin(SQLState(iso))) << iso;
    }
    // An empty state has no class to judge, so the call throws instead of naming an origin.
    EXPECT_THROW(StateUtilities::GetClassOrigin(SQLState()), std::exception);

    // The class origin is asked for by SQLSTATE, the subclass origin by DiagState. 01S07 shows why
    // both exist: its class is ISO 9075, its subclass ODBC 3.0.
    EXPECT_EQ("ODBC 3.0", StateUtilities::GetSubclassOrigin(DIAG_FRACTIONAL_TRUNC));
    EXPECT_EQ("ODBC 3.0", StateUtilities::GetSubclassOrigin(DIAG_DIALOG_FAILED));
    for (DiagState iso : { DIAG_GENERAL_ERROR, DIAG_CANCEL_TREATED_AS_CLOSE, DIAG_CANT_LOAD_TRANS_DLL })
    {
        EXPECT_EQ("ISO 9075", StateUtilities::GetSubclassOrigin(iso)) << ToString(iso);
    }

    int specific = 0;
    for (int state = 0; state < DIAG_STATE_COUNT; ++state)
    {
        specific += StateUtilities::IsStateODBCSpecific(static_cast<DiagState>(state)) ? 1 : 0;
    }
    // The total guards the states that the checks above do not name.
    EXPECT_EQ(33, specific);
    // A bare number and the invalid marker are answered with false, not with an exception.
    EXPECT_FALSE(StateUtilities::IsStateODBCSpecific(static_cast<DiagState>(107)));
    EXPECT_FALSE(StateUtilities::IsStateODBCSpecific(DIAG_INVALID));
}

} // namespace
