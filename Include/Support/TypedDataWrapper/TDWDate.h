// Calendar date in the layout of the ODBC date structure.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWDate
{
public:
    // 1900-01-01.
    TDWDate() : Year(1900), Month(1), Day(1) {}

    std::int16_t Year;
    std::uint16_t Month;
    std::uint16_t Day;
};

static_assert(sizeof(TDWDate) == 6, "the ODBC date structure");

}} // namespace Orvex::Support

#endif
