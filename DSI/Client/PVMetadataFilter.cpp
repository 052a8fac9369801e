#include "DSI/PVMetadataFilter.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/ICollation.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

PVMetadataFilter::PVMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_pattern,
    const orvex_wstring& in_escape,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_pattern(in_pattern),
    m_escape(in_escape)
{
    m_likeMatcher = CreateLikeMatcher(m_pattern, m_escape, m_encoding);
}

PVMetadataFilter::PVMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_pattern,
    const orvex_wstring& in_escape,
    AutoPtr<ILikeMatcher> in_likeMatcher,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_pattern(in_pattern),
    m_escape(in_escape),
    m_likeMatcher(std::move(in_likeMatcher))
{
    if (m_pattern.IsNull() != m_likeMatcher.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "m_filterValue.IsNull() == m_likeMatcher.IsNull()");
    }
}

AutoPtr<DSIMetadataFilter> PVMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new PVMetadataFilter(m_connection, m_pattern, m_escape, GetTag(), IsWide()));
}

AutoPtr<ILikeMatcher> PVMetadataFilter::CreateLikeMatcher(
    const orvex_wstring& in_pattern,
    const orvex_wstring& in_escape,
    EncodingType in_encoding)
{
    if (in_pattern.IsNull())
    {
        return AutoPtr<ILikeMatcher>();
    }
    IWStringConverter* converter = GetConverter();
    const AutoArrayPtr<unsigned char> pattern = ConvertToEncoding(in_pattern, in_encoding, converter);
    const AutoArrayPtr<unsigned char> escape = in_escape.IsEmpty()
        ? AutoArrayPtr<unsigned char>()
        : ConvertToEncoding(in_escape, in_encoding, converter);
    const SharedPtr<ICollation> collation = DSIColumnMetadata::GetDefaultCollation();
    return collation->CreateLikeMatcher(
        pattern.Get(), pattern.GetLength(), escape.Get(), escape.GetLength(), in_encoding);
}

bool PVMetadataFilter::HasSearchPattern(const orvex_wstring& in_pattern, const orvex_wstring& in_escape)
{
    if (in_pattern.IsNull())
    {
        return false;
    }
    if ((in_pattern.Find(orvex_wstring("_"), 0) >= 0) || (in_pattern.Find(orvex_wstring("%"), 0) >= 0))
    {
        return true;
    }
    return !in_escape.IsNull() && !in_escape.IsEmpty() && (in_pattern.Find(in_escape, 0) >= 0);
}

bool PVMetadataFilter::HasSearchPattern() const
{
    return HasSearchPattern(m_pattern, m_escape);
}

bool PVMetadataFilter::Filter()
{
    if (m_likeMatcher.IsNull())
    {
        return true;
    }
    std::uint32_t length = 0;
    const unsigned char* bytes = GetCellBytes(length);
    static const unsigned char s_none = 0;
    return m_likeMatcher->Match(bytes ? bytes : &s_none, length);
}

void PVMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterValue(in_log, "PVMetadataFilter", m_pattern);
}

void PVMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void PVMetadataFilter::GetStringFilterValue(orvex_wstring& out_value) const
{
    out_value = m_pattern;
}

} // namespace DSI
} // namespace Orvex
