#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/Tests/ScopedNetworkSystemCalls.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace
{
// The interface list the fake getifaddrs hands out.
struct FakeInterface
{
    // Null in an IPv6 row, where SetInterfaces does not read it.
    const char* address;
    bool up;
    bool ipv6;
};

// The entries point into the two address vectors and at one another, so no vector may be resized
// once they are linked.
struct InterfaceList
{
    std::vector<ifaddrs> entries;
    std::vector<sockaddr_in> v4;
    std::vector<sockaddr_in6> v6;
};

InterfaceList s_Interfaces;

void SetInterfaces(const std::vector<FakeInterface>& interfaces)
{
    s_Interfaces = InterfaceList{};
    // All three vectors get their full size before any pointer is taken, since growing them in the
    // loop could move elements and leave ifa_addr or ifa_next dangling. Index i means the same
    // interface in each, so one of its two address slots stays zeroed.
    s_Interfaces.entries.resize(interfaces.size());
    s_Interfaces.v4.resize(interfaces.size());
    s_Interfaces.v6.resize(interfaces.size());
    for (size_t i = 0; i < interfaces.size(); ++i)
    {
        ifaddrs& entry = s_Interfaces.entries[i];
        entry = ifaddrs{};
        entry.ifa_name = const_cast<char*>("eth");
        entry.ifa_flags = interfaces[i].up ? IFF_UP : 0;
        if (interfaces[i].ipv6)
        {
            s_Interfaces.v6[i].sin6_family = AF_INET6;
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&s_Interfaces.v6[i]);
        }
        else
        {
            s_Interfaces.v4[i].sin_family = AF_INET;
            inet_pton(AF_INET, interfaces[i].address, &s_Interfaces.v4[i].sin_addr);
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&s_Interfaces.v4[i]);
        }
        entry.ifa_next = i + 1 < interfaces.size() ? &s_Interfaces.entries[i + 1] : nullptr;
    }
}

// An empty list goes out as null, because data() of an empty vector need not be null and a caller
// walking the list would read it.
int FakeGetIfAddrs(ifaddrs** list)
{
    *list = s_Interfaces.entries.empty() ? nullptr : s_Interfaces.entries.data();
    return 0;
}

// The nodes belong to the vectors of s_Interfaces, so there is nothing to release.
void FakeFreeIfAddrs(ifaddrs*) {}

// Sets errno too, because the expected log line is built from strerror of the same code.
int RefuseConnect(int, const sockaddr*, socklen_t)
{
    errno = ENETUNREACH;
    return -1;
}

int RefuseSocket(int, int, int)
{
    errno = EMFILE;
    return -1;
}

int FailResolve(const char*, const char*, const addrinfo*, addrinfo**)
{
    return EAI_NONAME;
}

// The result is in network byte order, as inet_pton stores it.
uint32_t Address(const char* dotted)
{
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

// GetIPs packs the addresses into one buffer at fixed steps of kLocalIPSlotSize, each ending in a
// NUL, so slot i can be read as a C string.
std::vector<std::string> Listed()
{
    char buffer[kLocalIPBufferSize];
    const int count = GetIPs(buffer);
    std::vector<std::string> listed;
    for (int i = 0; i < count; ++i)
        listed.emplace_back(buffer + i * kLocalIPSlotSize);
    return listed;
}

class FakeInterfaces : public ::testing::Test
{
protected:
    FakeInterfaces()
    {
        system.calls.getIfAddrs = &FakeGetIfAddrs;
        system.calls.freeIfAddrs = &FakeFreeIfAddrs;
        system.Install();
    }
    // The list is emptied before the member holding the system calls is destroyed, so no test
    // inherits interfaces from the one before.
    ~FakeInterfaces() override { s_Interfaces = InterfaceList{}; }
    ScopedNetworkSystemCalls system;
};
} // namespace

TEST(NetworkUtility, PrivateAndLoopbackHostAddressesAreNotPublic)
{
    for (const char* ip : {"10.0.0.1", "10.255.255.254", "169.254.0.1", "172.16.0.1", "172.31.255.254",
                           "192.168.0.1", "192.168.255.254", "127.0.0.1"})
        EXPECT_FALSE(IsPublicIP(Address(ip))) << ip;
    for (const char* ip :
         {"10.0.0.0", "10.255.255.255", "172.15.255.255", "172.32.0.1", "127.0.0.2", "192.0.2.2", "8.8.8.8"})
        EXPECT_TRUE(IsPublicIP(Address(ip))) << ip;
}

TEST_F(FakeInterfaces, LoopbackAloneListsNothing)
{
    SetInterfaces({{"127.0.0.1", true, false}});
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(HavePublicAddress());
}

TEST_F(FakeInterfaces, AtMostTenAddressesAreListed)
{
    std::vector<FakeInterface> interfaces;
    static const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2",  "10.0.0.3", "10.0.0.4",
                                             "10.0.0.5", "10.0.0.6",  "10.0.0.7", "10.0.0.8",
                                             "10.0.0.9", "10.0.0.10", "8.8.8.8"};
    for (const char* address : kAddresses)
        interfaces.push_back({address, true, false});
    SetInterfaces(interfaces);
    EXPECT_EQ(Listed().size(), 10u);
    // The public one is the eleventh, never listed.
    EXPECT_FALSE(HavePublicAddress());
}

TEST_F(FakeInterfaces, DownAndIPv6InterfacesAreSkipped)
{
    SetInterfaces({{"192.168.1.2", false, false},
                   {nullptr, true, true},
                   {"127.0.0.1", true, false},
                   {"255.255.255.255", true, false},
                   {"192.168.1.3", true, false}});
    char buffer[kLocalIPBufferSize];
    // Of the five, the down one, the IPv6 one and loopback drop out. The first address left has 15
    // characters, the longest dotted form, so its NUL lands on byte 15 and the next slot starts at
    // 16.
    ASSERT_EQ(GetIPs(buffer), 2);
    EXPECT_STREQ(buffer, "255.255.255.255");
    EXPECT_EQ(buffer[15], '\0');
    EXPECT_STREQ(buffer + 16, "192.168.1.3");
    EXPECT_TRUE(HavePublicAddress());
}

TEST_F(FakeInterfaces, WithoutARouteTheLocalIPIsTheFirstListed)
{
    LogCapture log;
    system.calls.connectSocket = &RefuseConnect;
    system.Install();
    SetInterfaces({{"192.168.1.7", true, false}});
    EXPECT_EQ(GetLocalIP(), "192.168.1.7");
    // With loopback alone the list is empty, so the fallback has nothing to give. Both calls log
    // the connect error, hence two lines below.
    SetInterfaces({{"127.0.0.1", true, false}});
    EXPECT_EQ(GetLocalIP(), "0.0.0.0");
    EXPECT_EQ(log.Console(), std::string("GetLocalIP: Error during connect: ") + std::strerror(ENETUNREACH) +
                                 "\nGetLocalIP: Error during connect: " + std::strerror(ENETUNREACH) + "\n");
}

TEST_F(FakeInterfaces, WithoutASocketTheLocalIPIsNone)
{
    LogCapture log;
    system.calls.openSocket = &RefuseSocket;
    system.Install();
    SetInterfaces({{"192.168.1.7", true, false}});
    // A usable interface is listed, yet a failed socket ends in no address: the fallback to the
    // list belongs to a failed connect.
    EXPECT_EQ(GetLocalIP(), "0.0.0.0");
    EXPECT_EQ(log.Console(),
              std::string("GetLocalIP: Error setting socket: ") + std::strerror(EMFILE) + "\n");
}

// Uses no fixture, so the answer depends on the host; a machine without a network passes with
// 0.0.0.0.
TEST(NetworkUtility, TheRealLocalIPIsNoneOrOneOfTheListed)
{
    const std::string ip(GetLocalIP().c_str());
    const std::vector<std::string> listed = Listed();
    EXPECT_TRUE(ip == "0.0.0.0" || std::find(listed.begin(), listed.end(), ip) != listed.end()) << ip;
}

TEST(NetworkUtility, ResolveDefaultAddressFillsOnlyAnUnsetIP)
{
    const SystemAddress set{Address("192.0.2.5"), 10737};
    const SystemAddress kept = ResolveDefaultAddress(set, "localhost", "unused");
    EXPECT_EQ(kept.binaryAddress, set.binaryAddress);
    EXPECT_EQ(kept.port, 10737);

    // The port survives the lookup, and only the IP is filled in.
    const SystemAddress resolved =
        ResolveDefaultAddress(SystemAddress{SystemAddress::kUnassignedIP, 50005}, "localhost", "unused");
    EXPECT_EQ(resolved.binaryAddress, Address("127.0.0.1"));
    EXPECT_EQ(resolved.port, 50005);
}

TEST(NetworkUtility, AnUnresolvedHostLogsTheGivenText)
{
    LogCapture log;
    ScopedNetworkSystemCalls system;
    system.calls.getAddrInfo = &FailResolve;
    system.Install();
    const SystemAddress address =
        ResolveDefaultAddress(SystemAddress{SystemAddress::kUnassignedIP, 23466}, "master.invalid",
                              "Cannot resolve the master server's address.");
    EXPECT_FALSE(address.IsIPSet());
    EXPECT_EQ(address.port, 23466);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Cannot resolve the master server's address."}));
}

TEST(NetworkUtility, ICMPChecksumMakesThePacketSumToZero)
{
    uint8_t packet[8] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // Read as little-endian words the bytes are 0x0100, 0x03F2, 0xF5F4 and 0xF7F6, which sum to
    // 0x1F2DC. Folding the carry gives 0xF2DD and its complement is 0x0D22, stored as 22 0D.
    const uint16_t checksum = ICMPChecksum(packet, sizeof(packet));
    uint8_t stored[2];
    std::memcpy(stored, &checksum, 2);
    EXPECT_EQ(stored[0], 0x22);
    EXPECT_EQ(stored[1], 0x0D);

    uint8_t withChecksum[10];
    std::memcpy(withChecksum, packet, 8);
    std::memcpy(withChecksum + 8, &checksum, 2);
    // The stored checksum brings the folded sum to 0xFFFF, whose complement is 0; a receiver
    // checks a packet this way.
    EXPECT_EQ(ICMPChecksum(withChecksum, sizeof(withChecksum)), 0);

    // An odd last byte counts in its place in memory: 0x0001 + 0x00F2 on this host.
    const uint8_t odd[3] = {0x01, 0x00, 0xF2};
    // The cast cuts the complement back to 16 bits, 0xFF0C, since ~ works on a promoted int. With
    // no bytes the sum is 0 and its complement 0xFFFF.
    EXPECT_EQ(ICMPChecksum(odd, sizeof(odd)), static_cast<uint16_t>(~0x00F3));
    EXPECT_EQ(ICMPChecksum(odd, 0), 0xFFFF);
}
