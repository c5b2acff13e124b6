// The main of every test executable.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <memory>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // No test may write into the user's real folders: unless the environment already names
    // a home, the platform's folders lie in a fresh temporary folder, removed at exit. Child
    // processes (death tests) inherit the variable and leave the folder to this process.
    std::unique_ptr<TemporaryFolder> home;
    const char* givenHome = getenv(kPlatformHomeVariable);
    if (givenHome == nullptr || givenHome[0] == '\0')
    {
        home = std::make_unique<TemporaryFolder>("vexel-home");
        if (home->Path().empty())
        {
            fprintf(stderr, "Cannot create a temporary home folder for the tests\n");
            return 1;
        }
        setenv(kPlatformHomeVariable, home->Path().c_str(), 1);
    }
    // No test may depend on the machine's sound stack either: OpenAL Soft considers only the
    // back ends this names and ignores unknown names, so it finds no device and loads no sound
    // server's client, and the audio start takes the kit's null output as on a machine without
    // sound. Tests of a device name their back end before OpenAL's first call; the loopback
    // device needs none.
    setenv("ALSOFT_DRIVERS", "none", 0);
    return RUN_ALL_TESTS();
}
