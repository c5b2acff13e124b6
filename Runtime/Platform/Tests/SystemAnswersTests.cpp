// The platform's answers to the script API: the language code of a locale and the network
// reachability of a set of interfaces.

#include <net/if.h>

#include <gtest/gtest.h>

#include "Runtime/Platform/InternetReachability.h"
#include "Runtime/Platform/SystemLanguage.h"

TEST(SystemLanguage, FirstTwoLettersOfTheLocaleAgainstTheTable)
{
    // Only the first two letters count: "zh-Hans" is looked up as "zh" and gives 6, while "gsw" is
    // looked up as "gs", finds nothing and gives 40. Texts too short for two letters, and null,
    // give 40 as well. "hr" and "sr" share the value 31.
    const struct
    {
        const char* locale;
        int32_t expected;
    } cases[] = {
        {"zh-Hans", 6},      {"pt_BR.UTF-8", 28}, {"hr", 31},  {"sr_RS", 31},
        {"en_US.UTF-8", 10}, {"in", 20},          {"gsw", 40}, {"C", 40},
        {"POSIX", 40},       {"e", 40},           {"", 40},    {nullptr, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << (c.locale ? c.locale : "(null)");
}

TEST(InternetReachability, UsableInterfacesDecide)
{
    // An interface needs both flags: wiredDown has only IFF_UP and does not count.
    constexpr unsigned int kUp = IFF_UP | IFF_RUNNING;
    const NetworkInterfaceAddress loopback{"lo", kUp | IFF_LOOPBACK, true};
    const NetworkInterfaceAddress wired{"eth0", kUp, true};
    const NetworkInterfaceAddress wiredDown{"eth0", IFF_UP, true};
    const NetworkInterfaceAddress wiredNoAddress{"eth0", kUp, false};
    // Differs from wired in nothing but its name, so the name decides that it is a carrier
    // network.
    const NetworkInterfaceAddress mobile{"wwan0", kUp, true};

    EXPECT_EQ(ReachabilityFromInterfaces({}), kNotReachable);
    // Each entry fails for its own reason: loopback, not running, no address.
    const NetworkInterfaceAddress flightMode[] = {loopback, wiredDown, wiredNoAddress};
    EXPECT_EQ(ReachabilityFromInterfaces(flightMode), kNotReachable);
    const NetworkInterfaceAddress cellularOnly[] = {loopback, mobile};
    EXPECT_EQ(ReachabilityFromInterfaces(cellularOnly), kReachableViaCarrierDataNetwork);
    // The wired interface wins although the mobile one is listed first.
    const NetworkInterfaceAddress both[] = {mobile, wired};
    EXPECT_EQ(ReachabilityFromInterfaces(both), kReachableViaLocalAreaNetwork);
}
