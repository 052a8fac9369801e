#include "ODBCDiagnostics/StateUtilities.h"

#include "Support/OrvexAbort.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const std::string s_isoOrigin("ISO 9075");
const std::string s_odbcOrigin("ODBC 3.0");

// 3.x SQLSTATE -> 2.x SQLSTATE; states mapped to themselves are listed as such.
const char* const s_2xPairs[][2] = {
    {"01000", "01000"}, {"01001", "01000"}, {"01002", "01002"}, {"01003", "01000"}, {"01004", "01004"},
    {"01006", "01006"}, {"01007", "01000"}, {"01S00", "01S00"}, {"01S01", "01S01"}, {"01S02", "01S02"},
    {"01S03", "01S03"}, {"01S04", "01S04"}, {"01S05", "01S05"}, {"01S06", "01000"}, {"01S07", "01000"},
    {"01S08", "01000"}, {"01S09", "01000"},
    {"07001", "07001"}, {"07002", "S1000"}, {"07005", "24000"}, {"07006", "07006"}, {"07009", "S1002"},
    {"07S01", "S1000"},
    {"08001", "08001"}, {"08002", "08002"}, {"08003", "08003"}, {"08004", "08004"}, {"08007", "08007"},
    {"08S01", "08S01"},
    {"21000", "21000"}, {"21S01", "21S01"}, {"21S02", "21S02"},
    {"22001", "22001"}, {"22002", "S1000"}, {"22003", "22003"}, {"22005", "22005"}, {"22007", "S1000"},
    {"22008", "22008"}, {"22012", "22012"}, {"22015", "S1000"}, {"22018", "22005"}, {"22019", "S1000"},
    {"22025", "S1000"}, {"22026", "22026"},
    {"23000", "23000"}, {"24000", "24000"},
    {"25000", "25000"}, {"25S01", "S1000"}, {"25S02", "S1000"}, {"25S03", "S1000"},
    {"28000", "28000"}, {"34000", "34000"}, {"37000", "37000"}, {"3C000", "3C000"}, {"3D000", "S1000"},
    {"3F000", "S1000"},
    {"40001", "40001"}, {"40003", "S1000"},
    {"42000", "37000"}, {"42S01", "S0001"}, {"42S02", "S0002"}, {"42S11", "S0011"}, {"42S12", "S0012"},
    {"42S21", "S0021"}, {"42S22", "S0022"},
    {"44000", "S1000"}, {"70100", "70100"},
    {"HY000", "S1000"}, {"HY001", "S1001"}, {"HY003", "S1003"}, {"HY004", "S1004"}, {"HY007", "S1000"},
    {"HY008", "S1008"}, {"HY009", "S1009"}, {"HY010", "S1010"}, {"HY011", "S1011"}, {"HY012", "S1012"},
    {"HY013", "S1000"}, {"HY014", "S1000"}, {"HY015", "S1015"}, {"HY016", "S1000"}, {"HY017", "S1000"},
    {"HY018", "S1000"}, {"HY019", "S1000"}, {"HY020", "S1000"}, {"HY021", "S1000"}, {"HY024", "S1000"},
    {"HY090", "S1090"}, {"HY091", "S1091"}, {"HY092", "S1092"}, {"HY093", "S1093"}, {"HY095", "S1095"},
    {"HY096", "S1096"}, {"HY097", "S1097"}, {"HY098", "S1098"}, {"HY099", "S1099"}, {"HY100", "S1100"},
    {"HY101", "S1101"}, {"HY103", "S1103"}, {"HY104", "S1104"}, {"HY105", "S1105"}, {"HY106", "S1106"},
    {"HY107", "S1107"}, {"HY109", "S1109"}, {"HY110", "S1110"}, {"HY111", "S1111"}, {"HYC00", "S1C00"},
    {"HYT00", "S1T00"}, {"HYT01", "S1T01"},
    {"S1002", "S1002"}, {"S1094", "S1094"}, {"S1108", "S1108"}, {"S1T00", "S1T00"},
    {"IM007", "IM007"}, {"IM008", "IM008"}, {"IM009", "IM009"},
};

const DiagState s_odbcSpecificStates[] = {
    DIAG_INVALID_CONN_STR_ATTR, DIAG_ERR_IN_ROW, DIAG_OPT_VAL_CHANGED, DIAG_FETCH_BEFORE_FIRST_ROWSET_RETURNED,
    DIAG_FRACTIONAL_TRUNC, DIAG_INVALID_DFLT_PARAM, DIAG_COMM_LINK_FAILURE, DIAG_INSERT_VAL_LIST_COL_LIST_MISMATCH,
    DIAG_DEGREE_DERIVED_TABLE_COL_LIST_MISMATCH, DIAG_TRANSACTION_STATE_UNKNOWN, DIAG_TRANSACTION_STILL_ACTIVE,
    DIAG_TRANSACTION_ROLLED_BACK, DIAG_BASE_TABLE_OR_VIEW_EXISTS, DIAG_BASE_TABLE_OR_VIEW_MISSING,
    DIAG_INDEX_EXISTS, DIAG_INDEX_MISSING, DIAG_COLUMN_EXISTS, DIAG_COLUMN_MISSING, DIAG_FUNC_TYPE_OUT_OF_RANGE,
    DIAG_COL_TYPE_OUT_OF_RANGE, DIAG_SCOPE_TYPE_OUT_OF_RANGE, DIAG_NULLABLE_TYPE_OUT_OF_RANGE,
    DIAG_UNIQUENESS_OPT_OUT_OF_RANGE, DIAG_ACCURACY_OPT_OUT_OF_RANGE, DIAG_INVALID_PARAM_TYPE,
    DIAG_ROW_VAL_OUT_OF_RANGE, DIAG_INVALID_CURSOR_POS, DIAG_INVALID_DRVR_COMPLETION, DIAG_INVALID_BOOKMARK_VALUE,
    DIAG_TIMEOUT_EXPIRED, DIAG_CONN_TIMEOUT_EXPIRED, DIAG_NO_DSN_OR_DRVR_AND_DIALOG_PROHIBITED, DIAG_DIALOG_FAILED,
};

} // namespace

const StateUtilities StateUtilities::s_instance;

bool StateUtilities::StateLess::operator()(const SQLState& in_a, const SQLState& in_b) const
{
    return std::strcmp(in_a.c_str(), in_b.c_str()) < 0;
}

StateUtilities::StateUtilities() : m_odbcSpecific(DIAG_STATE_COUNT, false)
{
    for (const auto& pair : s_2xPairs)
    {
        m_2xMap.emplace(SQLState(pair[0]), SQLState(pair[1]));
    }
    for (DiagState state : s_odbcSpecificStates)
    {
        m_odbcSpecific[state] = true;
    }
}

SQLState StateUtilities::GetODBC3xState(DiagState in_state)
{
    return SQLState(in_state);
}

SQLState StateUtilities::ConvertODBC3xTo2xState(const SQLState& in_state)
{
    return s_instance.GetODBC2xStateFrom3xState(in_state);
}

SQLState StateUtilities::GetODBC2xStateFrom3xState(const SQLState& in_state) const
{
    auto found = m_2xMap.find(in_state);
    return (found == m_2xMap.end()) ? in_state : found->second;
}

const std::string& StateUtilities::GetClassOrigin(const SQLState& in_state)
{
    ORVEX_ASSERT_THROW(in_state.IsSet());
    const char* text = in_state.c_str();
    return ('I' == text[0] && 'M' == text[1]) ? s_odbcOrigin : s_isoOrigin;
}

bool StateUtilities::IsStateODBCSpecific(DiagState in_state)
{
    if (in_state < 0 || in_state >= DIAG_STATE_COUNT)
    {
        return false;
    }
    return s_instance.m_odbcSpecific[in_state];
}

const std::string& StateUtilities::GetSubclassOrigin(DiagState in_state)
{
    return IsStateODBCSpecific(in_state) ? s_odbcOrigin : s_isoOrigin;
}

} // namespace ODBC
} // namespace Orvex
