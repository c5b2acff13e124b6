/*
 * Answers questions about the machine's IPv4 addresses, resolves default hosts and computes
 * checksums. GetLocalIP asks the system for its route through a connected UDP socket and falls
 * back on GetIPs; HavePublicAddress runs the same list through IsPublicIP. Calls for sockets,
 * interfaces and name lookup come from GetNetworkSystemCalls, fetched once per function, so one
 * table serves a whole sequence of acquiring and releasing. Failures are logged and come back as a
 * fallback value, an empty list or an unset address.
 */
#include "Runtime/Network/NetworkUtility.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/Internal/NetworkErrors.h"
#include "Runtime/Network/NetworkSystemCalls.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
// The route lookup's target (a documentation address: the UDP connect sends nothing).
constexpr const char* kRouteLookupAddress = "198.51.100.1";
constexpr uint16_t kRouteLookupPort = 80;

// GetIPs fills slots from the front, so the buffer read as a C string is the first address.
core::string FirstListedIPOr(const char* fallback)
{
    char buffer[kLocalIPBufferSize];
    return GetIPs(buffer) > 0 ? core::string(buffer) : core::string(fallback);
}

// A connect interrupted by a signal is repeated; any other error is returned with errno still set
// for the caller's message.
int ConnectRetrying(const NetworkSystemCalls& calls, int fd, const sockaddr_in& address)
{
    int result;
    do
        result = calls.connectSocket(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (result != 0 && errno == EINTR);
    return result;
}

// The route's source address; false (the error printed) when there is none.
bool LookUpRoute(const NetworkSystemCalls& calls, int fd, core::string& ip)
{
    // Connecting a datagram socket makes the system choose a route and a source address, which
    // getsockname then reveals.
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kRouteLookupPort);
    inet_pton(AF_INET, kRouteLookupAddress, &target.sin_addr);
    if (ConnectRetrying(calls, fd, target) != 0)
    {
        PrintSystemError("GetLocalIP: Error during connect");
        return false;
    }
    sockaddr_in own{};
    socklen_t length = sizeof(own);
    char text[INET_ADDRSTRLEN] = {};
    if (calls.getSocketName(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0 ||
        inet_ntop(AF_INET, &own.sin_addr, text, sizeof(text)) == nullptr)
    {
        PrintSystemError("GetLocalIP: Error using getsockname");
        return false;
    }
    ip = text;
    return true;
}

bool InRange(uint32_t hostOrder, uint32_t first, uint32_t last)
{
    return hostOrder >= first && hostOrder <= last;
}
} // namespace

core::string GetLocalIP()
{
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    const int fd = calls.openSocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (fd < 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        return "0.0.0.0";
    }
    core::string ip;
    const bool found = LookUpRoute(calls, fd, ip);
    // Closed on both outcomes, and only after LookUpRoute has printed its error, so the close
    // cannot change errno first.
    calls.closeSocket(fd);
    return found ? ip : FirstListedIPOr("0.0.0.0");
}

int GetIPs(char buffer[kLocalIPBufferSize])
{
    std::memset(buffer, 0, kLocalIPBufferSize);
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    ifaddrs* list = nullptr;
    if (calls.getIfAddrs(&list) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (const ifaddrs* entry = list; entry != nullptr && count < static_cast<int>(kMaxLocalIPs);
         entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            entry->ifa_addr->sa_family != AF_INET)
            continue;
        // Slots are packed by count, not by interface: the third address kept starts at byte 32.
        char* slot = buffer + count * kLocalIPSlotSize;
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, slot, kLocalIPSlotSize) == nullptr)
        {
            LogPrintf("%s: inet_ntop failed!\n", entry->ifa_name ? entry->ifa_name : "");
            std::memset(slot, 0, kLocalIPSlotSize);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            // The slot already holds the loopback text and count does not advance, so it is wiped
            // for the next address or left as zeros at the end.
            std::memset(slot, 0, kLocalIPSlotSize);
            continue;
        }
        ++count;
    }
    if (list != nullptr)
        calls.freeIfAddrs(list);
    return count;
}

bool IsPublicIP(uint32_t address)
{
    const uint32_t ip = ntohl(address);
    return !(InRange(ip, 0x0A000001u, 0x0AFFFFFEu) || InRange(ip, 0xA9FE0001u, 0xA9FEFFFEu) ||
             InRange(ip, 0xAC100001u, 0xAC1FFFFEu) || InRange(ip, 0xC0A80001u, 0xC0A8FFFEu) ||
             ip == 0x7F000001u);
}

bool HavePublicAddress()
{
    char buffer[kLocalIPBufferSize];
    const int count = GetIPs(buffer);
    for (int i = 0; i < count; ++i)
    {
        in_addr address{};
        if (inet_pton(AF_INET, buffer + i * kLocalIPSlotSize, &address) == 1 && IsPublicIP(address.s_addr))
            return true;
    }
    return false;
}

SystemAddress ResolveDefaultAddress(SystemAddress address, const char* hostName, const char* errorText)
{
    if (address.IsIPSet())
        return address;
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // Tested left to right, so a null host never reaches the resolver.
    if (hostName == nullptr || calls.getAddrInfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr)
    {
        LogNetworkError(errorText);
        return address;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr)
        {
            address.binaryAddress = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    calls.freeAddrInfo(found);
    // The list may hold no IPv4 entry; the address is then still unset and counts as unresolved.
    if (!address.IsIPSet())
        LogNetworkError(errorText);
    return address;
}

uint16_t ICMPChecksum(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // 64 bits leave room for the carries, which are folded back below. A sum of 0x10001 folds to
    // 0x0001 + 0x1 = 0x0002 and the result is its complement, 0xFFFD; no data at all gives 0xFFFF.
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word;
        std::memcpy(&word, bytes + i, sizeof(word));
        sum += word;
    }
    if (i < length)
    {
        // The odd last byte is added alone, in the place it has in memory.
        uint16_t word = 0;
        std::memcpy(&word, bytes + i, 1);
        sum += word;
    }
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}
