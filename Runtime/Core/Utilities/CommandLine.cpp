#include "Runtime/Core/Utilities/CommandLine.h"

#include "Runtime/Core/Utilities/Word.h"

namespace
{
// Main thread only.
int g_Argc = 0;
const char* const* g_Argv = nullptr;
bool g_IsBatchmode = false;
bool g_IsAutomated = false;

// The index of the first argument equal to "-" + name, or -1.
int FindFlag(const char* name)
{
    const core::string flag = ConcatCStrings("-", name);
    for (int i = 0; i < g_Argc; ++i)
    {
        if (StrICmp(g_Argv[i], flag.c_str()) == 0)
            return i;
    }
    return -1;
}
} // namespace

void SetupArgv(int argc, const char* const* argv)
{
    g_Argc = argc;
    g_Argv = argv;
    g_IsBatchmode = HasARGV("batchmode");
    g_IsAutomated = HasARGV("automated");
}

bool HasARGV(const char* name)
{
    return FindFlag(name) >= 0;
}

bool IsBatchmode()
{
    return g_IsBatchmode;
}

bool IsInteractiveMode()
{
    return !g_IsBatchmode && !g_IsAutomated;
}

core::vector<core::string> GetValuesForARGV(const char* name)
{
    core::vector<core::string> values;
    const int flag = FindFlag(name);
    if (flag < 0)
        return values;
    for (int i = flag + 1; i < g_Argc && g_Argv[i][0] != '-'; ++i)
        values.emplace_back(g_Argv[i]);
    return values;
}

core::string GetFirstValueForARGV(const char* name)
{
    const core::vector<core::string> values = GetValuesForARGV(name);
    return values.empty() ? core::string() : values.front();
}
