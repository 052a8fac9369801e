// The swap policy of the test data store's temporary tables: blocks in memory in least recently
// used order, never giving up the block last added or found (the block being appended to or read:
// a manager does one of the two at a time) until it is finished; more blocks while fewer than a
// cap were seen (the memory budget decides beyond that). Variants refuse every further block or
// release none.
#pragma once

#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/RowBlock.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace OrvexTest {

class TestSwapAssistant : public Orvex::DSI::ISwapAssistant
{
public:
    explicit TestSwapAssistant(std::uint64_t in_maxBlocks = std::numeric_limits<std::uint64_t>::max(),
        bool in_releasesNone = false) :
        m_maxBlocks(in_maxBlocks), m_releasesNone(in_releasesNone)
    {
    }

    void AddBlock(Orvex::DSI::RowBlock* in_block) override
    {
        Forget(in_block);
        m_resident.push_back(in_block);
        m_current = in_block;
        m_seen.insert(in_block);
    }

    bool CanAllocateBlock(const Orvex::DSI::RowBlockProperties&) override
    {
        return m_seen.size() < m_maxBlocks;
    }

    Orvex::Support::AutoPtr<Orvex::DSI::ISwapAssistant> Clone() override
    {
        return Orvex::Support::AutoPtr<Orvex::DSI::ISwapAssistant>(new TestSwapAssistant(m_maxBlocks, m_releasesNone));
    }

    std::uint64_t GetResidentBlockCount() override { return m_resident.size(); }

    void Reserved() override {}

    Orvex::DSI::RowBlock* GetBlock(std::uint64_t in_rowNumber) override
    {
        for (Orvex::DSI::RowBlock* block : m_resident)
        {
            if (block->HasRow(in_rowNumber))
            {
                // Used again: the most recent now, and being read.
                Forget(block);
                m_resident.push_back(block);
                m_current = block;
                return block;
            }
        }
        return nullptr;
    }

    void MarkFinishAppending(Orvex::DSI::RowBlock* in_block) override { Finish(in_block); }
    void MarkFinishRetrieving(Orvex::DSI::RowBlock* in_block) override { Finish(in_block); }

    Orvex::DSI::RowBlock* ReleaseBlock() override
    {
        ++m_releases;
        if (m_releasesNone)
        {
            return nullptr;
        }
        for (Orvex::DSI::RowBlock* block : m_resident)
        {
            if (block != m_current)
            {
                Forget(block);
                return block;
            }
        }
        return nullptr;
    }

    void Reset() override
    {
        m_resident.clear();
        m_current = nullptr;
    }

    // Calls of ReleaseBlock.
    int m_releases = 0;

private:
    void Finish(Orvex::DSI::RowBlock* in_block)
    {
        if (in_block == m_current)
        {
            m_current = nullptr;
        }
    }

    void Forget(Orvex::DSI::RowBlock* in_block)
    {
        m_resident.erase(std::remove(m_resident.begin(), m_resident.end(), in_block), m_resident.end());
    }

    const std::uint64_t m_maxBlocks;
    const bool m_releasesNone;
    std::vector<Orvex::DSI::RowBlock*> m_resident;
    Orvex::DSI::RowBlock* m_current = nullptr;
    std::set<Orvex::DSI::RowBlock*> m_seen;
};

} // namespace OrvexTest
