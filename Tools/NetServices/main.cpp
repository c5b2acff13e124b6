// vexel-netservices: serves the stand-in outside services on 127.0.0.1 until its standard
// input closes or the time limit passes, and prints each service's port on a line of its
// own ("tester PORT", "proxy PORT", "facilitator PORT") once they listen.
//   vexel-netservices [--tester PORT] [--nat-type N] [--proxy PORT] [--proxy-password TEXT]
//                     [--facilitator PORT] [--seconds S]
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Tools/NetServices/ConnectionTesterService.h"
#include "Tools/NetServices/FacilitatorService.h"
#include "Tools/NetServices/ProxyService.h"
#include "Tools/NetServices/ServiceThread.h"

namespace
{
// Whether standard input has closed (the parent went away); waits up to the interval.
bool InputClosed(int intervalMs)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, intervalMs) <= 0)
        return false;
    char buffer[256];
    return read(STDIN_FILENO, buffer, sizeof buffer) <= 0;
}
} // namespace

int main(int argc, char** argv)
{
    long testerPort = 0;
    long proxyPort = 0;
    long facilitatorPort = 0;
    std::string proxyPassword;
    ConnectionTesterSettings tester;
    double seconds = 600.0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--tester") == 0)
            testerPort = std::strtol(value, nullptr, 10);
        else if (std::strcmp(argv[i], "--nat-type") == 0)
            tester.natType = static_cast<uint8_t>(std::strtol(value, nullptr, 10));
        else if (std::strcmp(argv[i], "--proxy") == 0)
            proxyPort = std::strtol(value, nullptr, 10);
        else if (std::strcmp(argv[i], "--proxy-password") == 0)
            proxyPassword = value;
        else if (std::strcmp(argv[i], "--facilitator") == 0)
            facilitatorPort = std::strtol(value, nullptr, 10);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::strtod(value, nullptr);
        else
        {
            std::fprintf(stderr, "vexel-netservices: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (testerPort < 0 || testerPort > 65535 || proxyPort < 0 || proxyPort > 65535 || facilitatorPort < 0 ||
        facilitatorPort > 65535 || !(seconds > 0.0))
    {
        std::fprintf(stderr, "vexel-netservices: a port must be 0 to 65535 and the time above 0\n");
        return 2;
    }
    ConnectionTesterService testerService(tester);
    if (!testerService.Start(static_cast<uint16_t>(testerPort)))
    {
        std::fprintf(stderr, "vexel-netservices: cannot listen on port %ld\n", testerPort);
        return 1;
    }
    ProxyService proxyService(proxyPassword);
    if (!proxyService.Start(static_cast<uint16_t>(proxyPort)))
    {
        std::fprintf(stderr, "vexel-netservices: cannot listen on port %ld\n", proxyPort);
        return 1;
    }
    FacilitatorService facilitatorService;
    if (!facilitatorService.Start(static_cast<uint16_t>(facilitatorPort)))
    {
        std::fprintf(stderr, "vexel-netservices: cannot listen on port %ld\n", facilitatorPort);
        return 1;
    }
    ServiceThread thread;
    thread.Start(
        [&]
        {
            testerService.Serve();
            proxyService.Serve();
            facilitatorService.Serve();
        });
    std::printf("tester %u\nproxy %u\nfacilitator %u\n", testerService.GetPort(), proxyService.GetPort(),
                facilitatorService.GetPort());
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && !InputClosed(100))
    {
    }
    thread.Stop();
    testerService.Stop();
    proxyService.Stop();
    facilitatorService.Stop();
    return 0;
}
