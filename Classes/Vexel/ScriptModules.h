#pragma once

// What the process registers for its script modules before the engine starts: the module
// records (names only: this runtime has no ahead-of-time images), the native symbols that
// the modules' platform calls bind to by name, and the runtime's module switch. The symbols
// keep C names and are exported by the executables that host the runtime, so a script's
// native-call declaration and dlsym both find them. Main thread, once, from main.

#include <span>

struct NativeSymbol
{
    const char* name;
    const void* address;
};

// Clears the gyroscope permission (the game's scripts do not use it), records the seven
// modules and the 13 symbols, and registers the modules with the managed runtime, which
// logs "-> registered mono modules %p\n".
void RegisterScriptModulesAndSymbols();

// In registration order: the game's plug-in scripts, the game's scripts, Mono.Security,
// System.Core, System, VexelEngine, mscorlib. Empty before the registration.
std::span<const char* const> GetRegisteredScriptModules();
// The ad banner's seven entry points, then the six platform-object routines. Empty before
// the registration.
std::span<const NativeSymbol> GetRegisteredNativeSymbols();
