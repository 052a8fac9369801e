#include "QueryManager/PushedParamConverter.h"

#include "Support/OrvexAbort.h"

namespace Orvex {
namespace ODBC {

PushedParamConverter::PushedParamConverter(Statement& in_statement) :
    m_statement(in_statement), m_active(false), m_discard(false), m_coord(), m_state(0)
{
}

PushedParamConverter::~PushedParamConverter() {}

bool PushedParamConverter::IsInInitialState() const
{
    return (0 == m_state) || (3 == m_state) || (6 == m_state) || (9 == m_state) || (11 == m_state);
}

void PushedParamConverter::OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets&, bool in_discard)
{
    m_coord = in_coord;
    m_discard = in_discard;
    m_active = true;
    m_state = 0;
}

void PushedParamConverter::PutData(void*, SQLLEN, ConversionTarget&)
{
    ORVEX_THROW_ASSERTION("%s", "No data-at-execution parameter is being received.");
}

} // namespace ODBC
} // namespace Orvex
