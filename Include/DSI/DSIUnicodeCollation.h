#pragma once

#include "DSI/DSICollatingSequence.h"
#include "DSI/ICollation.h"

#include <unicode/ucol.h>

namespace Orvex {
namespace DSI {

// Orders, hashes, keys and matches text by the rules of a language and region, through the
// Unicode library's collators. Holds no library resources itself: each worker opens its own
// collator.
class DSIUnicodeCollation : public ICollation
{
public:
    explicit DSIUnicodeCollation(const DSICollatingSequence& in_collatingSequence);

    // The collation type, the locale parts and the switches: "phonebook_de_DE_CI_AS_HI".
    const Support::orvex_wstring& GetCollationName() const override;

    const Support::TDWGuid& GetTypeID() const override;

    // The same type and an equal sequence.
    bool IsEqual(const ICollation& in_other) const override;

    const DSICollatingSequence& GetCollatingSequence() const { return m_collatingSequence; }

    Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) const override;

    Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(
        const unsigned char* in_pattern,
        std::uint32_t in_patternLength,
        const unsigned char* in_escape,
        std::uint32_t in_escapeLength,
        Support::EncodingType in_encoding) const override;

    Support::AutoPtr<Support::IHasher> CreateHasher(Support::EncodingType in_encoding) const override;

    Support::AutoPtr<Support::ISortKeyGetter> CreateSortKeyGetter(Support::EncodingType in_encoding) const override;

    // "de_DE@collation=phonebook"; the standard type adds no keyword. An empty language fails an
    // assertion.
    static std::string CreateUnicodeLocaleString(const DSICollatingSequence& in_collatingSequence);

    // An open collator with the sequence's settings; the caller closes it. The encoding is not used.
    static UCollator* CreateCollator(const DSICollatingSequence& in_collatingSequence,
        Support::EncodingType in_encoding, const std::string& in_locale);

private:
    static Support::orvex_wstring CreateUnicodeCollationString(const DSICollatingSequence& in_collatingSequence);

    static const Support::TDWGuid s_typeID;

    const DSICollatingSequence m_collatingSequence;
    const Support::orvex_wstring m_collationName;
};

} // namespace DSI
} // namespace Orvex
