#include "Support/AsyncSignalBlock.h"

#include <pthread.h>

using namespace Orvex::Support;

AsyncSignalBlock::AsyncSignalBlock() : m_isBlocked(false)
{
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int kept : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGPROF})
    {
        sigdelset(&blocked, kept);
    }
    m_isBlocked = (0 == pthread_sigmask(SIG_BLOCK, &blocked, &m_previous));
}

AsyncSignalBlock::~AsyncSignalBlock()
{
    if (m_isBlocked)
    {
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
}
