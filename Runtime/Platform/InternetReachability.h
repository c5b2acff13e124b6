#pragma once

// Whether the network can be reached, from the machine's network interfaces.

#include <cstdint>
#include <span>

enum InternetReachability : int32_t
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

// One interface address as the interface list reports it.
struct NetworkInterfaceAddress
{
    const char* name;
    unsigned int flags;      // IFF_UP, IFF_RUNNING, IFF_LOOPBACK ...
    bool hasInternetAddress; // an IPv4 or IPv6 address
};

// Reachable through the local network when an interface that is up and running, not the
// loopback, has an internet address; through the carrier network when every such interface
// is a mobile-broadband one ("wwan", "ppp", "rmnet"); else not reachable.
InternetReachability ReachabilityFromInterfaces(std::span<const NetworkInterfaceAddress> addresses);
// The machine's interfaces (getifaddrs), asked anew each time; not reachable when they cannot
// be read.
InternetReachability GetInternetReachability();
