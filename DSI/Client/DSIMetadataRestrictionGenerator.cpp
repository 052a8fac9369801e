#include "DSI/DSIMetadataRestrictionGenerator.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/IntegerSetMetadataFilter.h"
#include "DSI/IsNullOrEmptyMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Support/NumberConverter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

template <class F>
const F* Checked(const F* in_filter)
{
    if (nullptr == in_filter)
    {
        ErrorSites::Raise("InvalidFilterInMetadataRestrictionGenerator");
    }
    return in_filter;
}

// The argument at the position as an unsigned 16-bit number in decimal.
orvex_wstring UInt16Text(const std::vector<Variant>& in_restrictions, std::size_t in_position)
{
    return NumberConverter::ConvertUInt16ToWString(in_restrictions.at(in_position).GetUInt16Value());
}

} // namespace

DSIMetadataRestrictionGenerator::DSIMetadataRestrictionGenerator(
    DSIMetadataRestrictions& io_restrictions,
    bool in_isFilteringRows) :
    m_restrictions(io_restrictions),
    m_isFilteringRows(in_isFilteringRows)
{
}

void DSIMetadataRestrictionGenerator::Visit(const DSIMetadataFilter* in_filter)
{
    Checked(in_filter);
}

void DSIMetadataRestrictionGenerator::Visit(const IsNullOrEmptyMetadataFilter* in_filter)
{
    m_restrictions[Checked(in_filter)->GetTag()] = orvex_wstring();
}

void DSIMetadataRestrictionGenerator::Visit(const IntegerSetMetadataFilter* in_filter)
{
    orvex_wstring text;
    Checked(in_filter)->GetStringFilterValue(text);
    m_restrictions[in_filter->GetTag()] = text;
}

void DSIMetadataRestrictionGenerator::Visit(const SmallIntMetadataFilter* in_filter)
{
    m_restrictions[Checked(in_filter)->GetTag()] = NumberConverter::ConvertInt16ToWString(in_filter->GetInt16FilterValue());
}

void DSIMetadataRestrictionGenerator::Visit(const IDMetadataFilter* in_filter)
{
    orvex_wstring value;
    Checked(in_filter)->GetStringFilterValue(value);
    if (!value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::Visit(const OAMetadataFilter* in_filter)
{
    orvex_wstring value;
    Checked(in_filter)->GetStringFilterValue(value);
    if (!value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::Visit(const PVMetadataFilter* in_filter)
{
    orvex_wstring value;
    Checked(in_filter)->GetStringFilterValue(value);
    if (!value.IsNull() && (!m_isFilteringRows || !in_filter->HasSearchPattern()))
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::Visit(const VLMetadataFilter* in_filter)
{
    orvex_wstring value;
    Checked(in_filter)->GetStringFilterValue(value);
    if (!m_isFilteringRows && !value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::PopulateDSIInputFilterMap(
    DSIMetadataTableID in_tableId,
    const std::vector<Variant>& in_restrictions,
    const std::vector<DSIMetadataFilter*>& in_filters)
{
    for (const DSIMetadataFilter* filter : in_filters)
    {
        Checked(filter)->Accept(this);
    }
    switch (in_tableId)
    {
        case DSI_STATISTICS_METADATA:
            m_restrictions[DSI_UNIQUE_INPUT_TAG] = UInt16Text(in_restrictions, 3);
            m_restrictions[DSI_RESERVED_INPUT_TAG] = UInt16Text(in_restrictions, 4);
            break;
        case DSI_SPECIAL_COLUMNS_METADATA:
            m_restrictions[DSI_IDENTIFIER_TYPE_INPUT_TAG] = UInt16Text(in_restrictions, 0);
            m_restrictions[DSI_NULLABLE_INPUT_TAG] = UInt16Text(in_restrictions, 5);
            break;
        case DSI_SCHEMAONLY_METADATA:
            if (!in_restrictions.empty())
            {
                m_restrictions[DSI_TABLE_CAT_COLUMN_TAG] = in_restrictions[0].GetWStringValue();
            }
            break;
        default:
            break;
    }
}

} // namespace DSI
} // namespace Orvex
