#include "DSI/DSIUnicodeCollation.h"

#include "DSI/DSIUnicodeCollator.h"
#include "DSI/DSIUnicodeHasher.h"
#include "DSI/DSIUnicodeLikeMatcher.h"
#include "DSI/DSIUnicodeSortKeyGetter.h"
#include "Support/ICUUtils.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

void SetAttribute(UCollator* in_collator, UColAttribute in_attribute, UColAttributeValue in_value)
{
    UErrorCode status = U_ZERO_ERROR;
    ucol_setAttribute(in_collator, in_attribute, in_value, &status);
    Support::ICUUtils::CheckStatus("ucol_setAttribute", status);
}

void SetStrength(UCollator* in_collator, UCollationStrength in_strength)
{
    ucol_setStrength(in_collator, in_strength);
}

} // namespace

const TDWGuid DSIUnicodeCollation::s_typeID("4F5771D3-B27E-4B59-B12A-9E1BAACB67F6", true);

DSIUnicodeCollation::DSIUnicodeCollation(const DSICollatingSequence& in_collatingSequence) :
    m_collatingSequence(in_collatingSequence), m_collationName(CreateUnicodeCollationString(in_collatingSequence))
{
}

const orvex_wstring& DSIUnicodeCollation::GetCollationName() const
{
    return m_collationName;
}

const TDWGuid& DSIUnicodeCollation::GetTypeID() const
{
    return s_typeID;
}

bool DSIUnicodeCollation::IsEqual(const ICollation& in_other) const
{
    return (in_other.GetTypeID() == s_typeID) &&
        (static_cast<const DSIUnicodeCollation&>(in_other).m_collatingSequence == m_collatingSequence);
}

AutoPtr<ICollator> DSIUnicodeCollation::CreateCollator(EncodingType in_encoding) const
{
    return AutoPtr<ICollator>(new DSIUnicodeCollator(m_collatingSequence, in_encoding));
}

AutoPtr<ILikeMatcher> DSIUnicodeCollation::CreateLikeMatcher(const unsigned char* in_pattern,
    std::uint32_t in_patternLength, const unsigned char* in_escape, std::uint32_t in_escapeLength,
    EncodingType in_encoding) const
{
    return AutoPtr<ILikeMatcher>(new DSIUnicodeLikeMatcher(
        m_collatingSequence, in_pattern, in_patternLength, in_escape, in_escapeLength, in_encoding));
}

AutoPtr<IHasher> DSIUnicodeCollation::CreateHasher(EncodingType in_encoding) const
{
    return AutoPtr<IHasher>(new DSIUnicodeHasher(m_collatingSequence, in_encoding));
}

AutoPtr<ISortKeyGetter> DSIUnicodeCollation::CreateSortKeyGetter(EncodingType in_encoding) const
{
    return AutoPtr<ISortKeyGetter>(new DSIUnicodeSortKeyGetter(m_collatingSequence, in_encoding));
}

orvex_wstring DSIUnicodeCollation::CreateUnicodeCollationString(const DSICollatingSequence& in_sequence)
{
    std::string name = (in_sequence.m_collationType <= DSI_COLLATION_TYPE_MAX)
        ? DSIExtCollationTypeTable::GetValue(in_sequence.m_collationType)
        : std::string("UNKNOWN");
    for (const std::string* part : { &in_sequence.m_language, &in_sequence.m_country, &in_sequence.m_variant })
    {
        if (!part->empty())
        {
            name += "_" + *part;
        }
    }
    if (in_sequence.m_identical)
    {
        name += "_IDENT";
    }
    else
    {
        name += in_sequence.m_caseSensitive ? "_CS" : "_CI";
        name += in_sequence.m_accentSensitive ? "_AS" : "_AI";
        name += in_sequence.m_kanaSensitive ? "_HS" : "_HI";
    }
    name += (1 == in_sequence.m_caseFirst) ? "_CFL" : (2 == in_sequence.m_caseFirst) ? "_CFU" : "";
    name += (1 == in_sequence.m_ignorePunctuation) ? "_IPB" : (2 == in_sequence.m_ignorePunctuation) ? "_IPS" : "";
    name += in_sequence.m_frenchCollation ? "_CB" : "";
    name += in_sequence.m_normalization ? "_NFD" : "";
    name += in_sequence.m_numericOrdering ? "_NUMERIC" : "";
    return orvex_wstring(name);
}

std::string DSIUnicodeCollation::CreateUnicodeLocaleString(const DSICollatingSequence& in_sequence)
{
    ORVEX_ASSERT_THROW(!in_sequence.m_language.empty());
    std::string locale = in_sequence.m_language;
    if (!in_sequence.m_country.empty())
    {
        locale += "_" + in_sequence.m_country;
    }
    if (!in_sequence.m_variant.empty())
    {
        locale += "_" + in_sequence.m_variant;
    }
    if ((DSI_COLLATION_STANDARD < in_sequence.m_collationType) && (in_sequence.m_collationType <= DSI_COLLATION_TYPE_MAX))
    {
        locale += "@collation=" + DSIExtCollationTypeTable::GetValue(in_sequence.m_collationType);
    }
    return locale;
}

UCollator* DSIUnicodeCollation::CreateCollator(
    const DSICollatingSequence& in_sequence, EncodingType, const std::string& in_locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUCollatorPointer collator(ucol_open(in_locale.c_str(), &status));
    Support::ICUUtils::CheckStatus("ucol_open", status);
    UCollator* const coll = collator.getAlias();

    if (in_sequence.m_caseSensitive)
    {
        if (in_sequence.m_accentSensitive)
        {
            SetStrength(coll, UCOL_TERTIARY);
        }
        else
        {
            SetStrength(coll, UCOL_PRIMARY);
            SetAttribute(coll, UCOL_CASE_LEVEL, UCOL_ON);
        }
    }
    else
    {
        SetStrength(coll, in_sequence.m_accentSensitive ? UCOL_SECONDARY : UCOL_PRIMARY);
    }
    if (in_sequence.m_kanaSensitive)
    {
        SetStrength(coll, UCOL_QUATERNARY);
    }
    if (in_sequence.m_identical)
    {
        SetStrength(coll, UCOL_IDENTICAL);
    }

    if (1 == in_sequence.m_caseFirst)
    {
        SetAttribute(coll, UCOL_CASE_FIRST, UCOL_LOWER_FIRST);
    }
    else if (2 == in_sequence.m_caseFirst)
    {
        SetAttribute(coll, UCOL_CASE_FIRST, UCOL_UPPER_FIRST);
    }

    switch (in_sequence.m_ignorePunctuation)
    {
        case 0:
            SetAttribute(coll, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE);
            break;
        case 1:
            SetAttribute(coll, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED);
            break;
        case 2:
            SetAttribute(coll, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED);
            if (!in_sequence.m_identical && !in_sequence.m_kanaSensitive)
            {
                SetStrength(coll, UCOL_QUATERNARY);
            }
            break;
        default:
            break;
    }

    static const UColReorderCode s_maxVariables[] = {
        UCOL_REORDER_CODE_SPACE, UCOL_REORDER_CODE_PUNCTUATION, UCOL_REORDER_CODE_SYMBOL, UCOL_REORDER_CODE_CURRENCY
    };
    if ((0 <= in_sequence.m_maxVariable) && (in_sequence.m_maxVariable <= 3))
    {
        status = U_ZERO_ERROR;
        ucol_setMaxVariable(coll, s_maxVariables[in_sequence.m_maxVariable], &status);
        Support::ICUUtils::CheckStatus("ucol_setMaxVariable", status);
    }

    if (in_sequence.m_frenchCollation)
    {
        SetAttribute(coll, UCOL_FRENCH_COLLATION, UCOL_ON);
    }
    if (in_sequence.m_numericOrdering)
    {
        SetAttribute(coll, UCOL_NUMERIC_COLLATION, UCOL_ON);
    }
    if (in_sequence.m_normalization)
    {
        SetAttribute(coll, UCOL_NORMALIZATION_MODE, UCOL_ON);
    }
    return collator.orphan();
}

} // namespace DSI
} // namespace Orvex
