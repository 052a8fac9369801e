// Parser of SQL interval literals: INTERVAL [sign] 'value' qualifier, also in braces.
#ifndef ORVEX_SUPPORT_INTERVALPARSER_INTERVALPARSER_H
#define ORVEX_SUPPORT_INTERVALPARSER_INTERVALPARSER_H

#include <string>

#include "Support/IntervalParser/IntervalData.h"
#include "Support/tcb_span.h"

namespace Orvex { namespace Support {

class IntervalParser
{
public:
    IntervalParser();
    IntervalParser(const IntervalParser&) = delete;
    IntervalParser& operator=(const IntervalParser&) = delete;
    ~IntervalParser();

    // True when in_text is one interval literal; out_data then holds what it declares. False on a
    // syntax error (out_data may hold values of the part read). A precision beyond the 32-bit
    // range raises the number conversion's out-of-range error.
    bool Parse(orvex_thirdparty_tcb::span<const char> in_text, IntervalData& out_data);

private:
    // The copy of the text followed by two NUL characters.
    std::string m_scanBuff;
};

}} // namespace Orvex::Support

#endif
