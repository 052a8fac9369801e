// A metadata source over the rows of a fixture's catalog entry: each cell is written in the type
// of the cell it is asked into (text for character cells, decimal numbers for integer and bit
// cells). It records what the catalog frame hands it.
#pragma once

#include "Fixture.h"

#include "DSI/DSIMetadataSource.h"

#include <cstddef>
#include <vector>

namespace OrvexTest {
namespace TestDataStore {

class FixtureMetadataSource : public Orvex::DSI::DSIMetadataSource
{
public:
    // The entry must outlive the source.
    FixtureMetadataSource(const Orvex::DSI::DSIMetadataRestrictions& in_restrictions, const FixtureEntry& in_entry);

    void CloseCursor() override;
    bool GetMetadata(
        Orvex::DSI::DSIOutputMetadataColumnTag in_columnTag,
        Orvex::Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // The number of rows.
    std::uint32_t GetRowCount() override;
    void PassdownFilters(const std::vector<Orvex::DSI::DSIMetadataFilter*>& in_filters) override;
    bool Move(Orvex::DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // What happened.
    std::size_t m_moves = 0;
    std::size_t m_cellsRead = 0;
    std::vector<Orvex::DSI::DSIMetadataFilter*> m_passedFilters;
    bool m_filtersPassed = false;

private:
    const FixtureEntry& m_entry;
    // The current row's number plus one; 0 before the first.
    std::size_t m_position = 0;
};

} // namespace TestDataStore
} // namespace OrvexTest
