#include "DSI/DSILikePattern.h"

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/OrvexThrow.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSILikePattern::DSILikePattern(
    const unsigned char* in_pattern,
    std::uint32_t in_length,
    int in_width,
    const unsigned char* in_escape,
    std::uint32_t in_escapeLength,
    const orvex_wstring& in_escapeText,
    const unsigned char* in_percent,
    const unsigned char* in_underscore)
{
    const std::size_t width = static_cast<std::size_t>(in_width);
    auto isUnit = [width](const unsigned char* in_unit, const unsigned char* in_other) {
        return 0 == std::memcmp(in_unit, in_other, width);
    };
    if (in_escape &&
        ((in_escapeLength != width) || isUnit(in_escape, in_percent) || isUnit(in_escape, in_underscore)))
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_ESC_CHAR,
            LocalizableDiagnosticBuilder(DSI_ERROR, orvex_wstring("InvalidEscapeChar")).AddParameter(in_escapeText).Build()));
    }

    const std::size_t units = in_pattern ? (in_length / width) : 0;
    m_text.reserve(in_pattern ? in_length : 0);
    for (std::size_t i = 0; i < units; ++i)
    {
        const unsigned char* unit = in_pattern + i * width;
        if (in_escape && isUnit(unit, in_escape))
        {
            ++i;
            const unsigned char* escaped = in_pattern + i * width;
            if ((i == units) ||
                !(isUnit(escaped, in_percent) || isUnit(escaped, in_underscore) || isUnit(escaped, in_escape)))
            {
                ORVEX_THROW(ErrorException(DIAG_INVALID_ESC_SQNCE, DSI_ERROR, orvex_wstring("InvalidEscapeSequence")));
            }
            m_text.insert(m_text.end(), escaped, escaped + width);
            continue;
        }
        if (isUnit(unit, in_percent) || isUnit(unit, in_underscore))
        {
            m_wildCards.push_back(LikeWildCard{ static_cast<int>(m_text.size()),
                isUnit(unit, in_percent) ? LIKE_WILDCARD_MULTIPLE : LIKE_WILDCARD_SINGLE });
        }
        m_text.insert(m_text.end(), unit, unit + width);
    }
    // The bytes of a partial last unit stay literal.
    if (in_pattern)
    {
        m_text.insert(m_text.end(), in_pattern + units * width, in_pattern + in_length);
    }
}

} // namespace DSI
} // namespace Orvex
