/*
 * Maps a diagnostic state to its name and its SQLSTATE text. Both tables expand from the one
 * ORVEX_DIAG_STATES list, so the same index fits both, and lookups are range-checked first.
 */
#include "Support/DiagState.h"

namespace Orvex {
namespace Support {

namespace {

#define ORVEX_DIAG_STATE_NAME(name, sqlState) #name,
const char* const s_diagStateNames[] = {ORVEX_DIAG_STATES(ORVEX_DIAG_STATE_NAME)};
#undef ORVEX_DIAG_STATE_NAME

#define ORVEX_DIAG_STATE_SQLSTATE(name, sqlState) sqlState,
const char* const s_diagStateSQLStates[] = {ORVEX_DIAG_STATES(ORVEX_DIAG_STATE_SQLSTATE)};
#undef ORVEX_DIAG_STATE_SQLSTATE

static_assert(sizeof(s_diagStateNames) / sizeof(s_diagStateNames[0]) == DIAG_STATE_COUNT, "one name per state");
// Changing the length of the list breaks the build until this number is changed too.
static_assert(DIAG_STATE_COUNT == 107, "107 diagnostic states");

bool IsValidState(DiagState in_state)
{
    return (in_state >= 0) && (in_state < DIAG_STATE_COUNT);
}

} // namespace

const char* ToString(DiagState in_state)
{
    if (DIAG_INVALID == in_state)
    {
        return "DIAG_INVALID";
    }
    return IsValidState(in_state) ? s_diagStateNames[in_state] : "DIAG_UNKNOWN";
}

const char* GetSQLStateText(DiagState in_state)
{
    // Unlike ToString, this gives null for a state outside the table.
    return IsValidState(in_state) ? s_diagStateSQLStates[in_state] : nullptr;
}

} // namespace Support
} // namespace Orvex
