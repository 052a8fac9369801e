// A compile-time set of (source, target) type pairs: which cells of an 81-by-81 converter table
// are filled. Families of converters state their cells with it, the table fillers instantiate
// builders for exactly those cells, and the supported-pair tests read the same sets.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTYPEPAIRSET_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTYPEPAIRSET_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class TDWTypePairSet
{
public:
    constexpr TDWTypePairSet() : m_rows{} {}

    constexpr TDWTypePairSet& Add(TDWType in_source, TDWType in_target)
    {
        m_rows[Index(in_source)][Word(in_target)] |= Bit(in_target);
        return *this;
    }
    constexpr TDWTypePairSet& Remove(TDWType in_source, TDWType in_target)
    {
        m_rows[Index(in_source)][Word(in_target)] &= ~Bit(in_target);
        return *this;
    }
    // Every listed source to every listed target.
    constexpr TDWTypePairSet& Add(std::initializer_list<TDWType> in_sources, std::initializer_list<TDWType> in_targets)
    {
        for (TDWType source : in_sources)
        {
            for (TDWType target : in_targets)
            {
                Add(source, target);
            }
        }
        return *this;
    }
    // Every listed source to every target from in_first to in_last, both included.
    constexpr TDWTypePairSet& AddRange(std::initializer_list<TDWType> in_sources, TDWType in_first, TDWType in_last)
    {
        for (TDWType source : in_sources)
        {
            for (std::int32_t target = in_first; target <= in_last; ++target)
            {
                Add(source, static_cast<TDWType>(target));
            }
        }
        return *this;
    }
    constexpr TDWTypePairSet& Add(const TDWTypePairSet& in_other)
    {
        for (std::size_t row = 0; row < TDW_TYPE_COUNT; ++row)
        {
            for (std::size_t word = 0; word < WORDS; ++word)
            {
                m_rows[row][word] |= in_other.m_rows[row][word];
            }
        }
        return *this;
    }

    constexpr bool Contains(TDWType in_source, TDWType in_target) const
    {
        return (0 <= in_source) && (in_source < TDW_TYPE_COUNT) && (0 <= in_target) && (in_target < TDW_TYPE_COUNT) &&
            (0 != (m_rows[in_source][Word(in_target)] & Bit(in_target)));
    }
    constexpr bool Intersects(const TDWTypePairSet& in_other) const
    {
        for (std::size_t row = 0; row < TDW_TYPE_COUNT; ++row)
        {
            for (std::size_t word = 0; word < WORDS; ++word)
            {
                if (0 != (m_rows[row][word] & in_other.m_rows[row][word]))
                {
                    return true;
                }
            }
        }
        return false;
    }
    constexpr std::size_t Count() const
    {
        std::size_t count = 0;
        for (std::size_t row = 0; row < TDW_TYPE_COUNT; ++row)
        {
            for (std::size_t word = 0; word < WORDS; ++word)
            {
                for (std::uint64_t bits = m_rows[row][word]; 0 != bits; bits &= bits - 1)
                {
                    ++count;
                }
            }
        }
        return count;
    }

private:
    static constexpr std::size_t WORDS = (TDW_TYPE_COUNT + 63) / 64;

    // A type value outside 0 to 80 fails the constant evaluation of a cell list.
    static constexpr std::size_t Index(TDWType in_type)
    {
        return ((0 <= in_type) && (in_type < TDW_TYPE_COUNT)) ? static_cast<std::size_t>(in_type)
                                                              : throw "type value outside the table";
    }
    static constexpr std::size_t Word(TDWType in_type) { return Index(in_type) / 64; }
    static constexpr std::uint64_t Bit(TDWType in_type) { return std::uint64_t(1) << (Index(in_type) % 64); }

    std::uint64_t m_rows[TDW_TYPE_COUNT][WORDS];
};

}} // namespace Orvex::Support

#endif
