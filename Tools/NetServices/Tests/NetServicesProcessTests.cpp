// vexel-netservices as a child process: it prints its ports, serves a NAT test, a proxied
// session and a punched one, and ends when its standard input closes.
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Tools/NetServices/Tests/ProxiedSession.h"
#include "Tools/NetServices/Tests/PunchedSession.h"

namespace
{
// The child with a pipe on each of standard input and output.
class ServicesProcess
{
public:
    explicit ServicesProcess(const std::vector<std::string>& arguments)
    {
        int input[2], output[2];
        // After a failure here m_Pid stays -1 and m_Output null, so ReadLine gives an empty string
        // and Stop gives -1.
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            // If the child kept this write end, its own standard input would never reach its end
            // when the parent closes the other copy.
            close(input[1]);
            close(output[0]);
            std::vector<char*> argv;
            std::string path = VEXEL_NETSERVICES_PATH;
            argv.push_back(path.data());
            // execv wants writable strings and a null at the end of the array; the copies must
            // outlive the pointers taken from them.
            std::vector<std::string> copies = arguments;
            for (std::string& argument : copies)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            // Reached when execv fails. _exit leaves out the exit handlers and buffered output
            // inherited from the test process.
            _exit(127);
        }
        close(input[0]);
        // With this end still open in the parent, ReadLine would wait forever on a child that died
        // without printing.
        close(output[1]);
        m_Input = input[1];
        m_Output = fdopen(output[0], "r");
    }
    ~ServicesProcess() { Stop(); }
    // The first line the child printed, empty when it printed none.
    std::string ReadLine()
    {
        char line[128] = {};
        // Each call takes the next line, newline included, up to 127 characters.
        return m_Output != nullptr && std::fgets(line, sizeof line, m_Output) != nullptr ? line : "";
    }
    // Closes its input and waits for it; its exit status.
    int Stop()
    {
        // A second call, such as the destructor's after the test has stopped the child, does
        // nothing.
        if (m_Pid <= 0)
            return -1;
        // Closing comes before waiting: the child ends when its input does, so the other order
        // would hang. Its output stays open until it has ended, so late printing still has a
        // reader.
        close(m_Input);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        if (m_Output != nullptr)
            fclose(m_Output);
        m_Output = nullptr;
        // A child ended by a signal gives -1, not an exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Input = -1;
    FILE* m_Output = nullptr;
};
} // namespace

TEST(NetServicesProcess, TheChildServesANatTestAProxiedSessionAndAPunchedOneAndEndsWithItsInput)
{
    ServicesProcess child({"--tester", "0", "--nat-type", "2", "--seconds", "60"});
    const std::string line = child.ReadLine();
    // rfind from position 0 can match at the start and nowhere else, so this is a prefix test.
    ASSERT_EQ(0u, line.rfind("tester ", 0)) << line;
    // The prefix is 7 characters: "tester 4000" leaves "4000", and stoi stops at the newline
    // behind it.
    const int port = std::stoi(line.substr(7));
    ASSERT_GT(port, 0);
    const std::string proxyLine = child.ReadLine();
    ASSERT_EQ(0u, proxyLine.rfind("proxy ", 0)) << proxyLine;
    const std::string facilitatorLine = child.ReadLine();
    ASSERT_EQ(0u, facilitatorLine.rfind("facilitator ", 0)) << facilitatorLine;

    NetworkTestServices services;
    services.makeTesterPeer = [] { return std::make_unique<VexelPeer>(); };
    ScopedManager<NetworkManager> manager{ClassID::NetworkManager};
    manager->SetServices(services.Make());
    manager->SetPeer(std::make_unique<VexelPeer>());
    manager->SetConnectionTesterAddress("127.0.0.1", static_cast<uint16_t>(port));
    EXPECT_EQ(-1, manager->TestConnection(true, false));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager->GetTesterStatus() == -1 && std::chrono::steady_clock::now() < end)
    {
        manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Type 2 from the command line comes out as status 8.
    EXPECT_EQ(8, manager->GetTesterStatus());

    LogCapture log;
    // The prefixes "proxy " and "facilitator " are 6 and 12 characters long.
    RunProxiedSession(static_cast<uint16_t>(std::stoi(proxyLine.substr(6))), log);
    RunPunchedSession(static_cast<uint16_t>(std::stoi(facilitatorLine.substr(12))), log);
    EXPECT_EQ(0, child.Stop());
}
