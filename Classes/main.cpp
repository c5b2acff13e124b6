// The player's entry point. Until the engine can start, it runs a short demonstration of
// the core runtime and prints its log.

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"

int main(int /*argc*/, char** /*argv*/)
{
    PrepareLaunchEnvironment();
    LogPrintf("Vexel core runtime demo\n");

    dynamic_array<int> squares(kMemDefault);
    for (int i = 1; i <= 8; ++i)
        squares.push_back(i * i);
    core::string text;
    for (int square : squares)
        text += Format("%d ", square);
    LogString(Format("Squares through a labelled array: %s", text.c_str()));
    WarningString("A warning goes through the same sink");
    return 0;
}
