#pragma once

#include "DSI/ICollation.h"

namespace Orvex {
namespace DSI {

// Compares the bytes of the encoded values. Every instance behaves the same; one is the default
// collation of column metadata.
class DSIBinaryCollation : public ICollation
{
public:
    // Any two byte-wise collations are equal.
    bool IsEqual(const ICollation& in_other) const override;

    // "BINARY".
    const Support::orvex_wstring& GetCollationName() const override;
};

} // namespace DSI
} // namespace Orvex
