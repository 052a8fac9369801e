#pragma once

#include "DSI/ICollation.h"

namespace Orvex {
namespace DSI {

// Compares the bytes of the encoded values, trailing blanks ignored. Every instance behaves the
// same; one is the default collation of column metadata.
class DSIBinaryCollation : public ICollation
{
public:
    // Any two byte-wise collations are equal.
    bool IsEqual(const ICollation& in_other) const override;

    // "BINARY".
    const Support::orvex_wstring& GetCollationName() const override;

    const Support::TDWGuid& GetTypeID() const override;

    Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) const override;

    Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(
        const unsigned char* in_pattern,
        std::uint32_t in_patternLength,
        const unsigned char* in_escape,
        std::uint32_t in_escapeLength,
        Support::EncodingType in_encoding) const override;

    // Trailing blanks do not count.
    Support::AutoPtr<Support::IHasher> CreateHasher(Support::EncodingType in_encoding) const override;

    // Keys keep trailing blanks, so that the value comes back whole from its key.
    Support::AutoPtr<Support::ISortKeyGetter> CreateSortKeyGetter(Support::EncodingType in_encoding) const override;

    // True.
    bool CanConstructOriginalKey(IConnection& in_connection, IColumn& in_column) const override;

private:
    static const Support::TDWGuid s_typeID;
};

} // namespace DSI
} // namespace Orvex
