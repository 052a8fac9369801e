// Follows a body of known length on a thread of its own while it comes into its room, so that
// work that the transfer's thread would do after it or on its way runs beside it: the room's
// pages are made ahead of the transfer (else each first write to one stops the transfer in the
// kernel), and the rows are skimmed behind it (see VJsonSkimmer::AdvanceRows). The room must not
// move while the body is followed: the thread reads the bytes published so far where they lie,
// into a copy of its own that it skims and that keeps only the bytes from where the skim stands.
// The transfer's thread only publishes how far the body has come; it never waits for this one.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VBodyFollower
{
public:
    // A body of less room is skimmed after it has come: a thread would cost more than it saves.
    static constexpr std::size_t MIN_ROOM = 1 << 20;

    // Whether a body of in_room bytes is worth following: it is large enough and this process
    // may run on more than one processor.
    static bool IsWorthFollowing(std::size_t in_room);

    // Follows the text at in_text, whose room of in_room bytes stays where it is until Finish
    // (or the destructor) returns; in_every as for AdvanceRows.
    VBodyFollower(char* in_text, std::size_t in_room, std::size_t in_every);
    // Ends the follow as Finish does.
    ~VBodyFollower();

    VBodyFollower(const VBodyFollower&) = delete;
    VBodyFollower& operator=(const VBodyFollower&) = delete;

    // The text's first in_size bytes are final (at most the room): the thread may read them.
    void Publish(std::size_t in_size) { m_published.store(in_size, std::memory_order_release); }
    // Ends the follow once the thread has skimmed the bytes published, and waits for it; the
    // skim's progress, which FinishRows goes on from over the whole text. After it, the text is
    // not touched again.
    VJsonSkimmer::RowsProgress Finish();

private:
    // Follow, or m_failed set when it raised.
    void Run();
    void Follow();
    // Makes the pages of the next stretch of the room ahead of the bytes published; false when
    // there was none to make now, and with io_going false when none is left to make.
    bool MakeRoomAhead(bool& io_going);
    // Skims the bytes published since the last call, when they are enough (any, with in_all);
    // false when there were too few, and with io_going false when the skim has ended for good.
    bool SkimPublished(bool in_all, bool& io_going);

    char* const m_text;
    const std::size_t m_room;
    const std::size_t m_every;
    // The bytes taken so far from where the skim stands, and a 0 byte after them.
    std::string m_copy;
    // The offset in the text of the copy's first byte, and of the first byte not yet taken.
    std::size_t m_copyOffset = 0;
    std::size_t m_taken = 0;
    // The offset of the room's first page not yet made.
    std::size_t m_madeUpTo = 0;
    VJsonSkimmer::RowsProgress m_progress;
    std::atomic<std::size_t> m_published{0};
    std::mutex m_lock;
    std::condition_variable m_doneCondition;
    // Guarded by m_lock.
    bool m_done = false;
    // Written by the thread only, read after it was joined.
    bool m_failed = false;
    // The processor the transfer's thread ran on when the follow began (-1 when not known).
    int m_transferCpu = -1;
    // Started last: the thread uses every member.
    std::thread m_thread;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
