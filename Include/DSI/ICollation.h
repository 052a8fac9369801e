#pragma once

#include "DSI/ICollator.h"
#include "DSI/ILikeMatcher.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IHasher.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/TypedDataWrapper/ISortKeyGetter.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class IColumn;
class IConnection;

// How the values of a character or binary column compare, match LIKE patterns, hash and form
// sort keys: a factory of workers, each made for one encoding and owned by its caller. Shared
// through SharedPtr, the last release deletes it; immutable, so any thread may use it.
class ICollation : public Support::ThreadSafeSharedObject
{
public:
    // The name of a collation that does not name itself: empty.
    static inline const Support::orvex_wstring COLNAME = Support::orvex_wstring("");

    ~ICollation() override {}

    // Whether the two compare alike.
    virtual bool IsEqual(const ICollation& in_other) const = 0;

    virtual const Support::orvex_wstring& GetCollationName() const { return COLNAME; }

    // Identifies the implementing class.
    virtual const Support::TDWGuid& GetTypeID() const = 0;

    virtual Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) const = 0;

    // Pattern and escape are text in the encoding; an escape of length 0 means none. Raises 22019
    // for an invalid escape character and 22025 for an invalid escape sequence.
    virtual Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(
        const unsigned char* in_pattern,
        std::uint32_t in_patternLength,
        const unsigned char* in_escape,
        std::uint32_t in_escapeLength,
        Support::EncodingType in_encoding) const = 0;

    virtual Support::AutoPtr<Support::IHasher> CreateHasher(Support::EncodingType in_encoding) const = 0;

    // Null: no sort keys.
    virtual Support::AutoPtr<Support::ISortKeyGetter> CreateSortKeyGetter(Support::EncodingType in_encoding) const;

    // Whether a value can be rebuilt from its sort key. False.
    virtual bool CanConstructOriginalKey(IConnection& in_connection, IColumn& in_column) const;
};

} // namespace DSI
} // namespace Orvex
