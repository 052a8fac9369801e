#pragma once

#include "Support/ThreadSafeSharedObject.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DSI {

// How the values of a character or binary column compare; shared through SharedPtr, the last
// release deletes it. Only the identity of a collation exists so far: its workers (collator,
// LIKE matcher, hasher, sort-key getter) come with the collation layer.
class ICollation : public Support::ThreadSafeSharedObject
{
public:
    // The name of a collation that does not name itself: empty.
    static inline const Support::orvex_wstring COLNAME = Support::orvex_wstring("");

    ~ICollation() override {}

    // Whether the two compare alike.
    virtual bool IsEqual(const ICollation& in_other) const = 0;

    virtual const Support::orvex_wstring& GetCollationName() const { return COLNAME; }
};

} // namespace DSI
} // namespace Orvex
