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
    return RUN_ALL_TESTS();
}
