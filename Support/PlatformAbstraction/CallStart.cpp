#include "Support/CallStart.h"

using namespace Orvex::Support;

namespace
{
    thread_local const std::chrono::steady_clock::time_point* t_start = nullptr;
}

CallStart::Scope::Scope() : m_previous(t_start), m_start(std::chrono::steady_clock::now())
{
    if (nullptr == m_previous)
    {
        t_start = &m_start;
    }
}

CallStart::Scope::~Scope()
{
    t_start = m_previous;
}

std::chrono::steady_clock::time_point CallStart::Get()
{
    return (nullptr == t_start) ? std::chrono::steady_clock::now() : *t_start;
}
