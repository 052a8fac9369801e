// Fixed knowledge about SQLSTATEs: the 3.x state of each diagnostic state, the 2.x state of a 3.x
// one, the class and subclass origins, and which states are ODBC-specific. Read-only; no locks.
#ifndef ORVEX_ODBC_STATEUTILITIES_H
#define ORVEX_ODBC_STATEUTILITIES_H

#include "Support/DiagState.h"
#include "Support/SQLState.h"

#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace ODBC {

class StateUtilities
{
public:
    static Support::SQLState GetODBC3xState(Support::DiagState in_state);
    static Support::SQLState ConvertODBC3xTo2xState(const Support::SQLState& in_state);
    static const std::string& GetClassOrigin(const Support::SQLState& in_state);
    static bool IsStateODBCSpecific(Support::DiagState in_state);
    static const std::string& GetSubclassOrigin(Support::DiagState in_state);

    Support::SQLState GetODBC2xStateFrom3xState(const Support::SQLState& in_state) const;

    // The number of entries of the 2.x map.
    std::size_t GetMapSize() const { return m_2xMap.size(); }

    static const StateUtilities s_instance;

private:
    struct StateLess
    {
        bool operator()(const Support::SQLState& in_a, const Support::SQLState& in_b) const;
    };

    StateUtilities();

    std::map<Support::SQLState, Support::SQLState, StateLess> m_2xMap;
    std::vector<bool> m_odbcSpecific;
};

} // namespace ODBC
} // namespace Orvex

#endif
