#pragma once

#include "DSI/DSIExtCollationTypeTable.h"

#include <string>

namespace Orvex {
namespace DSI {

// What a locale-aware collation is wanted to be: a locale, a collation type and its switches.
struct DSICollatingSequence
{
    // Must not be empty.
    std::string m_language;
    std::string m_country;
    std::string m_variant;
    DSICollationType m_collationType = DSI_COLLATION_STANDARD;
    // 0 not ignorable, 1 ignored (shifted), 2 shifted to the quaternary level; else the locale's.
    int m_ignorePunctuation = -1;
    // The highest variable class: 0 spaces, 1 punctuation, 2 symbols, 3 currency; else the default.
    int m_maxVariable = -1;
    // 1 lower case first, 2 upper case first; else the locale's.
    int m_caseFirst = 0;
    // Accents compared from the end of the text.
    bool m_frenchCollation = false;
    bool m_normalization = false;
    bool m_numericOrdering = false;
    bool m_caseSensitive = false;
    bool m_accentSensitive = false;
    bool m_kanaSensitive = false;
    bool m_identical = false;

    bool operator==(const DSICollatingSequence& in_other) const
    {
        return (m_language == in_other.m_language) && (m_country == in_other.m_country) &&
            (m_variant == in_other.m_variant) && (m_collationType == in_other.m_collationType) &&
            (m_ignorePunctuation == in_other.m_ignorePunctuation) && (m_maxVariable == in_other.m_maxVariable) &&
            (m_caseFirst == in_other.m_caseFirst) && (m_frenchCollation == in_other.m_frenchCollation) &&
            (m_normalization == in_other.m_normalization) && (m_numericOrdering == in_other.m_numericOrdering) &&
            (m_caseSensitive == in_other.m_caseSensitive) && (m_accentSensitive == in_other.m_accentSensitive) &&
            (m_kanaSensitive == in_other.m_kanaSensitive) && (m_identical == in_other.m_identical);
    }
};

} // namespace DSI
} // namespace Orvex
