#include "Runtime/Core/Utilities/InitCleanup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
struct InitCleanupEntry
{
    int32_t order;
    InitCleanupCallback init;
    InitCleanupCallback cleanup;
};

// Plain data, zero-initialised before any static constructor runs, so static initialisers
// of other files may register in any order.
InitCleanupEntry g_Entries[kMaxInitCleanupCallbacks];
int g_EntryCount = 0;
} // namespace

void RegisterInitCleanupCallbacks(InitCleanupCallback init, InitCleanupCallback cleanup, int32_t order)
{
    if (g_EntryCount >= kMaxInitCleanupCallbacks)
    {
        // Most registrations happen before main, when the log sink may not be usable yet:
        // report straight to stderr.
        std::fprintf(stderr,
                     "RegisterInitCleanupCallbacks: the start-up callback table is full (%d entries); "
                     "raise kMaxInitCleanupCallbacks\n",
                     kMaxInitCleanupCallbacks);
        std::abort();
    }
    g_Entries[g_EntryCount++] = InitCleanupEntry{order, init, cleanup};
}

void RunInitCallbacks()
{
    std::sort(g_Entries, g_Entries + g_EntryCount,
              [](const InitCleanupEntry& a, const InitCleanupEntry& b) { return a.order < b.order; });
    for (int i = 0; i < g_EntryCount; ++i)
    {
        if (g_Entries[i].init != nullptr)
            g_Entries[i].init();
    }
}

void RunCleanupCallbacks()
{
    for (int i = g_EntryCount - 1; i >= 0; --i)
    {
        if (g_Entries[i].cleanup != nullptr)
            g_Entries[i].cleanup();
    }
}
