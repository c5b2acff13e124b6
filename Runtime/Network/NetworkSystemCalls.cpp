/*
 * Keeps the table of system calls that network code goes through, starting with the system's own
 * and switched atomically at run time.
 */
#include "Runtime/Network/NetworkSystemCalls.h"

#include <atomic>
#include <unistd.h>

namespace
{
const NetworkSystemCalls kSystemCalls = {
    ::getifaddrs, ::freeifaddrs, ::getaddrinfo, ::freeaddrinfo, ::socket, ::setsockopt,
    ::connect,    ::getsockname, ::send,        ::recv,         ::close,
};

std::atomic<const NetworkSystemCalls*> s_Calls{&kSystemCalls};
} // namespace

const NetworkSystemCalls& GetDefaultNetworkSystemCalls()
{
    return kSystemCalls;
}

const NetworkSystemCalls& GetNetworkSystemCalls()
{
    return *s_Calls.load(std::memory_order_acquire);
}

void SetNetworkSystemCalls(const NetworkSystemCalls* calls)
{
    // Null maps to the system's table, so s_Calls never holds null and readers need no check.
    s_Calls.store(calls ? calls : &kSystemCalls, std::memory_order_release);
}
