/*
 * Reads the system's interface list, reduces each entry to a name, flags and an address-family
 * test, and classifies the result in a function that makes no system calls.
 */
#include "Runtime/Platform/InternetReachability.h"

#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "Runtime/Core/Memory/dynamic_array.h"

namespace
{
// Matches by prefix, so numbered interfaces such as "ppp0" count too.
bool IsCarrierInterface(const char* name)
{
    for (const char* prefix : {"wwan", "ppp", "rmnet"})
    {
        if (strncmp(name, prefix, strlen(prefix)) == 0)
            return true;
    }
    return false;
}
} // namespace

InternetReachability ReachabilityFromInterfaces(std::span<const NetworkInterfaceAddress> addresses)
{
    bool carrier = false;
    for (const NetworkInterfaceAddress& address : addresses)
    {
        const bool usable = (address.flags & IFF_UP) != 0 && (address.flags & IFF_RUNNING) != 0 &&
                            (address.flags & IFF_LOOPBACK) == 0 && address.hasInternetAddress;
        if (!usable)
            continue;
        // One other interface settles the answer, so entry order does not matter: "wwan0" followed
        // by "en0" still gives the local network. A null name counts as non-carrier.
        if (!IsCarrierInterface(address.name != nullptr ? address.name : ""))
            return kReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? kReachableViaCarrierDataNetwork : kNotReachable;
}

InternetReachability GetInternetReachability()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return kNotReachable;
    dynamic_array<NetworkInterfaceAddress> addresses(kMemTempAlloc);
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        addresses.push_back({entry->ifa_name, entry->ifa_flags, family == AF_INET || family == AF_INET6});
    }
    const InternetReachability reachability =
        ReachabilityFromInterfaces({addresses.data(), addresses.size()});
    // The collected names point into this list, so it must outlive the classification above.
    freeifaddrs(list);
    return reachability;
}
