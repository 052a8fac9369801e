// Makes the interval literal parser on first use and keeps it.
#ifndef ORVEX_SUPPORT_INTERVALPARSER_INTERVALPARSERFACADE_H
#define ORVEX_SUPPORT_INTERVALPARSER_INTERVALPARSERFACADE_H

#include <memory>

#include "Support/IntervalParser/IntervalData.h"
#include "Support/tcb_span.h"

namespace Orvex { namespace Support {

class IntervalParser;

class IntervalParserFacade
{
public:
    IntervalParserFacade();
    IntervalParserFacade(const IntervalParserFacade&) = delete;
    IntervalParserFacade& operator=(const IntervalParserFacade&) = delete;
    ~IntervalParserFacade();

    IntervalParser& GetParser();
    bool Parse(orvex_thirdparty_tcb::span<const char> in_text, IntervalData& out_data);

private:
    std::unique_ptr<IntervalParser> m_parser;
};

}} // namespace Orvex::Support

#endif
