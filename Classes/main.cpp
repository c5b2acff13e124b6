// The player's entry point. Until the engine can start, it runs a short demonstration of
// the core runtime and prints its log.

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Platform/PlatformServices.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Hash.h"

namespace
{
int32_t SumSquares(void* userData)
{
    auto* squares = static_cast<dynamic_array<int>*>(userData);
    int32_t sum = 0;
    for (int square : *squares)
        sum += square;
    LogString(Format("A worker thread summed the squares: %d", sum));
    return sum;
}
} // namespace

int main(int argc, char** argv)
{
    PrepareLaunchEnvironment();
    SetupArgv(argc, argv);
    LogPrintf("Vexel core runtime demo (%s mode, %d processors)\n",
              IsInteractiveMode() ? "interactive" : "batch", GetProcessorCount());

    dynamic_array<int> squares(kMemDefault);
    for (int i = 1; i <= 8; ++i)
        squares.push_back(i * i);

    Thread worker;
    worker.SetName("Demo");
    worker.Run(&SumSquares, &squares);
    worker.WaitForExit(false);

    const core::string folder = GetPersistentDataPath();
    const core::string path = AppendPathName(folder, "demo.txt");
    const core::string text = Format("hash of the squares: %08x\n",
                                     MurmurHash2A(squares.data(), squares.size() * sizeof(int), 0));
    if (!folder.empty() && WriteBytesToFile(text.data(), text.size(), path))
        LogString(Format("Wrote %s", path.c_str()));
    WarningString("A warning goes through the same sink");
    return 0;
}
