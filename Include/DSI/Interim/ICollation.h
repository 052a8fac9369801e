// INTERIM: a minimal declaration of the collation interface and the byte-wise collation, kept
// here until the collation package provides its own headers; then this file goes and its
// includes point there.
#pragma once

#include "Support/ThreadSafeSharedObject.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DSI {

// A shared collation.
class ICollation : public Support::ThreadSafeSharedObject
{
public:
    // The name a collation reports when it does not name itself (empty).
    static inline const Support::orvex_wstring COLNAME = Support::orvex_wstring("");

    ~ICollation() override {}

    // Whether the two collations compare alike.
    virtual bool IsEqual(const ICollation& in_other) const = 0;

    virtual const Support::orvex_wstring& GetCollationName() const { return COLNAME; }
};

// Compares the bytes of the values.
class DSIBinaryCollation : public ICollation
{
public:
    bool IsEqual(const ICollation& in_other) const override
    {
        return nullptr != dynamic_cast<const DSIBinaryCollation*>(&in_other);
    }

    const Support::orvex_wstring& GetCollationName() const override
    {
        static const Support::orvex_wstring s_name("BINARY");
        return s_name;
    }
};

} // namespace DSI
} // namespace Orvex
