#include "Support/IntervalParser/IntervalParserFacade.h"

#include "Support/IntervalParser/IntervalParser.h"

namespace Orvex { namespace Support {

IntervalParserFacade::IntervalParserFacade() = default;

IntervalParserFacade::~IntervalParserFacade() = default;

IntervalParser& IntervalParserFacade::GetParser()
{
    if (!m_parser)
    {
        m_parser.reset(new IntervalParser());
    }
    return *m_parser;
}

bool IntervalParserFacade::Parse(orvex_thirdparty_tcb::span<const char> in_text, IntervalData& out_data)
{
    return GetParser().Parse(in_text, out_data);
}

}} // namespace Orvex::Support
