#pragma once

// The table of start-up and shutdown callbacks. Static initialisers of every subsystem add
// their pair here; runtime start-up runs the init functions sorted by order, runtime
// shutdown runs the cleanup functions from the last entry to the first, so each subsystem
// is torn down after the ones that were set up on top of it.
//
// Written on the main thread only (static initialisation, start-up, shutdown).

#include <cstdint>

using InitCleanupCallback = void (*)();

// The most entries the table holds. Registering more is a programming error: the process
// aborts with a message naming the table.
constexpr int kMaxInitCleanupCallbacks = 40;

// Either function may be null. Entries with equal order run in no particular order.
void RegisterInitCleanupCallbacks(InitCleanupCallback init, InitCleanupCallback cleanup, int32_t order);
// Sorts the table by ascending order and calls every init function. Called once at start-up.
void RunInitCallbacks();
// Calls every cleanup function from the last entry to the first. Called once at shutdown.
void RunCleanupCallbacks();
