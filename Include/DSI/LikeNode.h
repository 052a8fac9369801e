#pragma once

namespace Orvex {
namespace DSI {

enum LikeNodeKind
{
    // The literal stands at the current position.
    LIKE_NODE_LITERAL = 0,
    // A run holding "%": the literal that follows the run occurs at or after the position.
    LIKE_NODE_SEARCH = 1,
    // A run of "_": skips count characters.
    LIKE_NODE_SKIP = 2
};

enum LikeWildCardTypes
{
    LIKE_WILDCARD_MULTIPLE = 0,  // "%"
    LIKE_WILDCARD_SINGLE = 1     // "_"
};

// One step of a prepared pattern; lengths and positions are in bytes.
struct LikeNode
{
    int m_kind;
    // Into the prepared pattern the matcher owns; null for an empty literal.
    const unsigned char* m_literal;
    int m_literalLength;
    // Characters a Skip node skips; 0 for the others.
    int m_count;
    // The Search node resumed when this node fails; -1 for none (and for every Search node).
    int m_backtrackTarget;
};

// A wildcard of a prepared pattern at its byte position.
struct LikeWildCard
{
    int m_position;
    LikeWildCardTypes m_type;
};

} // namespace DSI
} // namespace Orvex
