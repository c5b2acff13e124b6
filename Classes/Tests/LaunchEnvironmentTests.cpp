/*
 * Checks the flags computed from a system version, the routing of console lines and the logging of
 * an uncaught exception. The flags come from a plain function call, but the other two cases change
 * process-wide state: environment variables, standard output and the terminate handler. They
 * therefore run in child processes, and the parent judges them by exit code, standard error and
 * what arrived in a file or pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Classes/Vexel/UncaughtExceptionLogger.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
// A file that can't be opened gives an empty string, the same as an empty file.
std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// In a child: the system log into a file, standard output onto the given descriptor, the
// launch environment, one console line.
[[noreturn]] void PrepareAndPrint(const TemporaryFolder& folder, int standardOutput)
{
    setenv("VEXEL_SYSLOG", ("file:" + folder.Child("syslog")).c_str(), 1);
    // Standard output has to be replaced before PrepareLaunchEnvironment(), which looks at what it
    // is to decide where console lines go.
    dup2(standardOutput, STDOUT_FILENO);
    SetPlatformHomeFolder(folder.Path());
    PrepareLaunchEnvironment();
    LogPrintf("console line %d\n", 1);
    // std::_Exit() does not flush stdio buffers, so without this the line could be lost.
    std::fflush(stdout);
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Exit code 3 reports that XDG_CONFIG_HOME is unset or is not the Documents folder under the
    // home folder.
    std::_Exit(configHome != nullptr && configHome == folder.Child("Documents") ? 0 : 3);
}

void ThrowOutOfRange()
{
    throw std::out_of_range("slot 17");
}

// An exception that leaves a function that may not throw ends the process.
void EscapeNoexcept() noexcept
{
    ThrowOutOfRange();
}
} // namespace

TEST(OSVersionFlags, EachFlagComparesTheVersionNumerically)
{
    struct Case
    {
        const char* version;
        OSVersionFlags flags;
    };
    // Components compare as numbers: "10.2" is above 8 although it sorts before "4.2" as text, and
    // "4.10" reaches 4.3 because 10 > 3. "4.1.9" stays below 4.2 whatever its third part, "6"
    // counts as 6.0, and an empty version sets no flag.
    const Case cases[] = {
        {"7.0.3", {true, true, true, true, true, false}},
        {"10.2", {true, true, true, true, true, true}},
        {"8.0", {true, true, true, true, true, true}},
        {"4.2", {true, false, false, false, false, false}},
        {"4.10", {true, true, false, false, false, false}},
        {"4.1.9", {false, false, false, false, false, false}},
        {"6", {true, true, true, true, false, false}},
        {"", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        const OSVersionFlags flags = ComputeOSVersionFlags(c.version);
        const bool got[] = {flags.iOS42, flags.iOS43, flags.iOS5, flags.iOS6, flags.iOS7, flags.iOS8};
        const bool want[] = {c.flags.iOS42, c.flags.iOS43, c.flags.iOS5,
                             c.flags.iOS6,  c.flags.iOS7,  c.flags.iOS8};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], want[i]) << c.version << " flag " << i;
    }
}

// The probe of standard output writes nothing to it: the first console line is the first line.
TEST(LaunchEnvironmentDeathTest, ConsoleLinesReachTheSystemLogOnlyWhenStandardOutputIsNotAFile)
{
    {
        TemporaryFolder folder;
        const std::string output = folder.Child("stdout");
        // The open() is part of the statement, so it happens in the child and the parent holds no
        // descriptor to close.
        EXPECT_EXIT(PrepareAndPrint(folder, open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
                    testing::ExitedWithCode(0), "");
        EXPECT_EQ(FileText(output), "console line 1\n");
        EXPECT_EQ(FileText(folder.Child("syslog")), "");
    }
    {
        TemporaryFolder folder;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        EXPECT_EXIT(PrepareAndPrint(folder, pipeEnds[1]), testing::ExitedWithCode(0), "");
        // The parent's copy of the write end must go before reading, or read() would never report
        // the end of the data and the loop would hang. The one short line fits in the pipe's
        // buffer, so the child can exit before it is read.
        close(pipeEnds[1]);
        std::string piped;
        char buffer[256];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
            piped.append(buffer, static_cast<size_t>(n));
        close(pipeEnds[0]);
        EXPECT_EQ(piped, "console line 1\n");
        EXPECT_EQ(FileText(folder.Child("syslog")), "console line 1\n");
    }
}

TEST(LaunchEnvironmentDeathTest, AnUncaughtExceptionIsLoggedAndHandedToThePreviousHandler)
{
    // The order matters: the logger can only hand over to a handler set before it was installed.
    // That handler exits with 7, which proves it ran, and the pattern requires the exception's
    // type and text to come before its line. Sending the system log to standard error puts both
    // where the pattern is matched.
    EXPECT_EXIT(
        {
            setenv("VEXEL_SYSLOG", "stderr", 1);
            std::set_terminate(
                []
                {
                    std::fprintf(stderr, "previous handler\n");
                    std::_Exit(7);
                });
            InstallUncaughtExceptionLogger();
            EscapeNoexcept();
        },
        testing::ExitedWithCode(7),
        "^Uncaught exception: std::out_of_range: slot 17\n.+\nprevious handler\n$");
}
