#pragma once

#include "DSI/ILikeMatcher.h"
#include "DSI/LikeNode.h"
#include "Support/OrvexAbort.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

// The matching frame shared by the LIKE matchers: the node list of a prepared pattern and the
// last-star method over it. TMatcher brings a value into its helper's representation
// (ConvertAndMatch, which calls MatchImpl) and supplies the steps, positions in bytes:
//   StartsWith(literal, literal length, value, value length, position, matched bytes)
//   Search(start, literal, literal length, value, value length, found length, found position):
//       the first occurrence at or after start
//   SearchLast(the same): the last occurrence that begins at or after start
//   SkipN(value, value length, position, characters, skipped bytes)
//   CheckForTrailingSpaces(value, value length, position): only U+0020 follows
template <class TMatcher>
class DSILikeMatcher : public ILikeMatcher
{
public:
    bool Match(const unsigned char* in_value, std::uint32_t in_length) override
    {
        return static_cast<TMatcher&>(*this).ConvertAndMatch(in_value, in_length);
    }

protected:
    explicit DSILikeMatcher(int in_width) : m_width(in_width) {}

    // Splits the prepared pattern into literal segments and wildcard runs (adjacent wildcards):
    // a run's "_" make one Skip node, a "%" in it makes the following segment a Search node,
    // else that segment is a Literal node; failing nodes resume the most recent Search node.
    void InitializeLikeNodeTree(const unsigned char* in_pattern, int in_length, const std::vector<LikeWildCard>& in_wildCards)
    {
        m_nodes.clear();
        if (in_wildCards.empty())
        {
            m_nodes.push_back(MakeNode(LIKE_NODE_LITERAL, in_pattern, 0, in_length, 0, -1));
        }
        else
        {
            if (0 < in_wildCards.front().m_position)
            {
                m_nodes.push_back(MakeNode(LIKE_NODE_LITERAL, in_pattern, 0, in_wildCards.front().m_position, 0, -1));
            }
            int lastSearch = -1;
            std::size_t next = 0;
            while (next < in_wildCards.size())
            {
                int underscores = 0;
                bool percent = false;
                int end = in_wildCards[next].m_position;
                while ((next < in_wildCards.size()) && (in_wildCards[next].m_position == end))
                {
                    percent = percent || (LIKE_WILDCARD_MULTIPLE == in_wildCards[next].m_type);
                    underscores += (LIKE_WILDCARD_SINGLE == in_wildCards[next].m_type) ? 1 : 0;
                    end += m_width;
                    ++next;
                }
                const int segmentEnd = (next < in_wildCards.size()) ? in_wildCards[next].m_position : in_length;
                if (0 < underscores)
                {
                    m_nodes.push_back(MakeNode(LIKE_NODE_SKIP, in_pattern, 0, 0, underscores, lastSearch));
                }
                if (percent)
                {
                    m_nodes.push_back(MakeNode(LIKE_NODE_SEARCH, in_pattern, end, segmentEnd, 0, -1));
                    lastSearch = static_cast<int>(m_nodes.size()) - 1;
                }
                else if (end < segmentEnd)
                {
                    m_nodes.push_back(MakeNode(LIKE_NODE_LITERAL, in_pattern, end, segmentEnd, 0, lastSearch));
                }
            }
        }
        m_searchStarts.assign(m_nodes.size(), 0);
    }

    // A value matches when a prefix of it matches the pattern and only spaces follow.
    bool MatchImpl(const unsigned char* in_value, std::uint32_t in_length)
    {
        TMatcher& steps = static_cast<TMatcher&>(*this);
        const std::size_t last = m_nodes.size() - 1;
        std::uint32_t position = 0;
        std::size_t index = 0;
        bool resumed = false;
        for (;;)
        {
            const LikeNode& node = m_nodes[index];
            std::uint32_t used = 0;
            bool matched = false;
            if (index == last)
            {
                matched = EndsWith(node, in_value, in_length, position);
                if (matched)
                {
                    return true;
                }
            }
            else if (LIKE_NODE_SEARCH == node.m_kind)
            {
                // A resumed search starts one code unit after its previous match; when nothing is
                // found, no later start can find anything either.
                const std::uint64_t start =
                    resumed ? static_cast<std::uint64_t>(m_searchStarts[index]) + m_width : position;
                std::uint32_t found = 0;
                if ((start > in_length) ||
                    !steps.Search(static_cast<std::uint32_t>(start), node.m_literal, node.m_literalLength, in_value,
                        in_length, used, found))
                {
                    return false;
                }
                m_searchStarts[index] = found;
                position = found + used;
                resumed = false;
                ++index;
                continue;
            }
            else if (LIKE_NODE_SKIP == node.m_kind)
            {
                matched = steps.SkipN(in_value, in_length, position, node.m_count, used);
            }
            else
            {
                matched = steps.StartsWith(node.m_literal, node.m_literalLength, in_value, in_length, position, used);
            }
            if (matched)
            {
                position += used;
                ++index;
                continue;
            }
            if (node.m_backtrackTarget < 0)
            {
                return false;
            }
            index = static_cast<std::size_t>(node.m_backtrackTarget);
            resumed = true;
        }
    }

    std::vector<LikeNode> m_nodes;
    int m_width;

private:
    static LikeNode MakeNode(int in_kind, const unsigned char* in_pattern, int in_begin, int in_end, int in_count,
        int in_backtrackTarget)
    {
        const bool empty = (in_begin >= in_end);
        return LikeNode{ in_kind, empty ? nullptr : in_pattern + in_begin, empty ? 0 : in_end - in_begin, in_count,
            in_backtrackTarget };
    }

    // The last node: it must end the value, spaces apart.
    bool EndsWith(const LikeNode& in_node, const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position)
    {
        TMatcher& steps = static_cast<TMatcher&>(*this);
        std::uint32_t used = 0;
        switch (in_node.m_kind)
        {
            case LIKE_NODE_SEARCH:
            {
                if (!in_node.m_literal)
                {
                    return true;
                }
                std::uint32_t found = 0;
                if (!steps.SearchLast(in_position, in_node.m_literal, in_node.m_literalLength, in_value, in_length,
                        used, found))
                {
                    return false;
                }
                return steps.CheckForTrailingSpaces(in_value, in_length, found + used);
            }
            case LIKE_NODE_SKIP:
                if (!steps.SkipN(in_value, in_length, in_position, in_node.m_count, used))
                {
                    return false;
                }
                break;
            case LIKE_NODE_LITERAL:
                if (in_node.m_literal &&
                    !steps.StartsWith(in_node.m_literal, in_node.m_literalLength, in_value, in_length, in_position, used))
                {
                    return false;
                }
                break;
            default:
                ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_node.m_kind));
        }
        return steps.CheckForTrailingSpaces(in_value, in_length, in_position + used);
    }

    // Where each Search node's latest match began; kept here so that Match allocates nothing.
    std::vector<std::uint32_t> m_searchStarts;
};

} // namespace DSI
} // namespace Orvex
