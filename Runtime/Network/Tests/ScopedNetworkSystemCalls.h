#pragma once
// Puts a test's system calls in place for its scope: the system's own, with the entries the
// test sets replaced.
#include "Runtime/Network/NetworkSystemCalls.h"

class ScopedNetworkSystemCalls
{
public:
    ScopedNetworkSystemCalls() : calls(GetDefaultNetworkSystemCalls()) {}
    ~ScopedNetworkSystemCalls() { SetNetworkSystemCalls(nullptr); }
    ScopedNetworkSystemCalls(const ScopedNetworkSystemCalls&) = delete;
    ScopedNetworkSystemCalls& operator=(const ScopedNetworkSystemCalls&) = delete;

    // Call once the entries are set.
    void Install() { SetNetworkSystemCalls(&calls); }

    NetworkSystemCalls calls;
};
