/*
 * Publishes one process-wide link pointer through an atomic; the release store pairs with the
 * acquire load, and Get returns null until Install runs.
 */
#include "DSI/IMessageDriverLink.h"

#include <atomic>

namespace Orvex {
namespace DSI {

namespace {

std::atomic<IMessageDriverLink*> s_link(nullptr);

} // namespace

void IMessageDriverLink::Install(IMessageDriverLink* in_link)
{
    s_link.store(in_link, std::memory_order_release);
}

IMessageDriverLink* IMessageDriverLink::Get()
{
    return s_link.load(std::memory_order_acquire);
}

} // namespace DSI
} // namespace Orvex
