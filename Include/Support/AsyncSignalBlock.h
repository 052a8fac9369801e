#ifndef ORVEX_SUPPORT_ASYNCSIGNALBLOCK_H
#define ORVEX_SUPPORT_ASYNCSIGNALBLOCK_H

#include <signal.h>

namespace Orvex
{
namespace Support
{
    /// Blocks the asynchronous signals in the calling thread for the life of the scope and then
    /// restores its mask. A thread started inside the scope inherits the blocked mask, so signals
    /// sent to the process (an application's SIGALRM, SIGINT, SIGCHLD...) reach the application's
    /// own threads and never run its handlers on a thread of the driver. The synchronous fault
    /// signals and SIGPROF, which samples whichever thread runs, stay deliverable.
    class AsyncSignalBlock
    {
    public:
        AsyncSignalBlock();

        ~AsyncSignalBlock();

        AsyncSignalBlock(const AsyncSignalBlock&) = delete;
        AsyncSignalBlock& operator=(const AsyncSignalBlock&) = delete;

    private:
        sigset_t m_previous;
        bool m_isBlocked;
    };
}
}

#endif
