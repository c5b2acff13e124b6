/*
 * Keeps the installed provider as a plain pointer, which is neither owned nor deleted here.
 */
#include "Runtime/Platform/Shell/MainContextProvider.h"

namespace
{
// Main thread.
MainContextProvider* g_Provider = nullptr;
} // namespace

void SetMainContextProvider(MainContextProvider* provider)
{
    g_Provider = provider;
}

MainContextProvider* GetMainContextProvider()
{
    return g_Provider;
}
