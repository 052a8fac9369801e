#pragma once

#include "DSI/DSIBinaryLikeHelper.h"
#include "DSI/DSILikeMatcher.h"
#include "DSI/DSILikePattern.h"

namespace Orvex {
namespace DSI {

// The byte-wise, case-sensitive LIKE matcher of the byte-wise collation; the catalog pattern
// filters use it. Immutable once made, but its literal comparisons go through trimmers: one
// thread at a time.
class DSIBinaryLikeMatcher : public DSILikeMatcher<DSIBinaryLikeMatcher>, public DSIBinaryLikeHelper
{
public:
    // Raises 22019 or 22025 for a bad escape (DSILikePattern); nothing is made then.
    DSIBinaryLikeMatcher(const unsigned char* in_pattern, std::uint32_t in_patternLength,
        const unsigned char* in_escape, std::uint32_t in_escapeLength, Support::EncodingType in_encoding);

    // The value as it is.
    bool ConvertAndMatch(const unsigned char* in_value, std::uint32_t in_length);

private:
    // The node literals point into it.
    const DSILikePattern m_pattern;
};

} // namespace DSI
} // namespace Orvex
