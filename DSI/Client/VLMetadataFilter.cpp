#include "DSI/VLMetadataFilter.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Strips the first pair of in_quote: the piece becomes the text strictly between its first
// occurrence and the next one. False, the piece unchanged, when there is no pair.
bool StripPair(orvex_wstring& io_piece, const orvex_wstring& in_quote)
{
    const int open = io_piece.Find(in_quote, 0);
    if (open < 0)
    {
        return false;
    }
    const int start = open + in_quote.GetLength();
    const int close = io_piece.Find(in_quote, start);
    if (close < 0)
    {
        return false;
    }
    if (close <= open)
    {
        ORVEX_THROW_ASSERTION("%s", "closeQuotePos > openQuotePos");
    }
    io_piece = io_piece.Substr(start, close - start);
    return true;
}

void TrimBlanksAndTabs(orvex_wstring& io_text)
{
    io_text.LTrim();
    io_text.RTrim();
}

} // namespace

VLMetadataFilter::VLMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    const orvex_wstring& in_quote,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_value(in_value),
    m_matchesNothing(false)
{
    m_list = ParseFilter(m_value, in_quote, m_matchesNothing);
}

VLMetadataFilter::VLMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    const std::vector<orvex_wstring>& in_list,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_value(in_value),
    m_list(in_list),
    m_matchesNothing(false)
{
}

VLMetadataFilter::VLMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    const std::vector<orvex_wstring>& in_list,
    const orvex_wstring&,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    VLMetadataFilter(in_connection, in_value, in_list, in_tag, in_isWide)
{
}

AutoPtr<DSIMetadataFilter> VLMetadataFilter::Clone() const
{
    AutoPtr<VLMetadataFilter> copy(new VLMetadataFilter(m_connection, m_value, m_list, GetTag(), IsWide()));
    copy->m_matchesNothing = m_matchesNothing;
    return AutoPtr<DSIMetadataFilter>(std::move(copy));
}

bool VLMetadataFilter::TrimBlanksAndParseCommaSeparatedStringForTableType(
    orvex_wstring in_text,
    std::vector<orvex_wstring>& out_list)
{
    if (in_text.IsNull() || (orvex_wstring("%") == in_text))
    {
        return true;
    }
    TrimBlanksAndTabs(in_text);
    if (in_text.IsEmpty())
    {
        return false;
    }
    const orvex_wstring comma(",");
    if (in_text.EndsWith(comma))
    {
        in_text.Remove(in_text.GetLength() - 1, 1);
    }
    int position = 0;
    do
    {
        out_list.push_back(in_text.Tokenize(position, comma));
    } while (position >= 0);
    return false;
}

std::vector<orvex_wstring> VLMetadataFilter::ParseFilter(
    const orvex_wstring& in_value,
    const orvex_wstring& in_quote,
    bool& out_matchesNothing)
{
    std::vector<orvex_wstring> list;
    if (TrimBlanksAndParseCommaSeparatedStringForTableType(in_value, list))
    {
        out_matchesNothing = false;
        return list;
    }
    out_matchesNothing = list.empty();
    const orvex_wstring singleQuote("'");
    for (orvex_wstring& piece : list)
    {
        if (piece.IsNull())
        {
            ErrorSites::Raise("InvalidFilterVal");
        }
        if (in_quote.IsEmpty() || !StripPair(piece, in_quote))
        {
            StripPair(piece, singleQuote);
        }
        TrimBlanksAndTabs(piece);
    }
    return list;
}

std::vector<orvex_wstring> VLMetadataFilter::ParseFilter(const orvex_wstring& in_value, const orvex_wstring& in_quote)
{
    bool matchesNothing = false;
    return ParseFilter(in_value, in_quote, matchesNothing);
}

bool VLMetadataFilter::Filter()
{
    if (m_matchesNothing)
    {
        return false;
    }
    if (m_list.empty())
    {
        return true;
    }
    if (m_data->IsNull())
    {
        return false;
    }
    const orvex_wstring text = GetCellText();
    for (const orvex_wstring& value : m_list)
    {
        if (value.IsEqual(text, false))
        {
            return true;
        }
    }
    return false;
}

void VLMetadataFilter::LogFilter(ILogger* in_log)
{
    ORVEX_ASSERT_THROW(in_log);
    TRACE_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::DSI", "VLMetadataFilter", "LogFilter", "Filter strings are (in UTF-8): %s",
        orvex_wstring::Join(m_list.begin(), m_list.end(), orvex_wstring(", ")).GetAsUTF8().c_str());
}

void VLMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void VLMetadataFilter::GetStringFilterValue(orvex_wstring& out_value) const
{
    out_value = m_value;
}

} // namespace DSI
} // namespace Orvex
