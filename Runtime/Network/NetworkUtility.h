#pragma once
// The machine's own IPv4 addresses, whether one of them is public, resolution of a default
// host into an endpoint that is not set, and the Internet checksum. They run on the calling
// thread and reach the system through NetworkSystemCalls.
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Network/Peer/SystemAddress.h"
#include <cstddef>
#include <cstdint>

// The address list: up to ten dotted addresses, each in a 16-byte slot padded with zeros.
constexpr size_t kMaxLocalIPs = 10;
constexpr size_t kLocalIPSlotSize = 16;
constexpr size_t kLocalIPBufferSize = kMaxLocalIPs * kLocalIPSlotSize;

// The address of the interface the system would reach the outside through, "0.0.0.0" when
// there is none.
core::string GetLocalIP();
// Lists the up IPv4 interfaces but 127.0.0.1, in system order, into the buffer; the count.
int GetIPs(char buffer[kLocalIPBufferSize]);
// False for the private, link-local and loopback host addresses; address in network order.
bool IsPublicIP(uint32_t address);
// True when any listed address is public.
bool HavePublicAddress();
// An address whose IP is set comes back as it is; otherwise the host's first IPv4 address
// with the port kept, or, when it does not resolve, the address unset with errorText logged.
SystemAddress ResolveDefaultAddress(SystemAddress address, const char* hostName, const char* errorText);
// RFC 1071 over the bytes in memory order: stored as it is, it makes the data sum to zero.
uint16_t ICMPChecksum(const void* data, size_t length);
