#pragma once

// The one shape of an upward seam: a lower layer calls a higher one through a hook table,
// a struct of function pointers that the lower layer declares and reads, and that exactly
// one higher subsystem (the table's owner, named beside the table) installs. Each table
// type has one process-wide slot, HookSlot<Table>:
//
// - Until the owner installs its table, and after it removes it, the slot holds the empty
//   table: every entry null. The table's header says what the lower layer does for an empty
//   entry (answers false, 0 or null, does nothing, or falls back to its own behaviour).
// - The owner installs once, with a table of static storage (it is read in place, never
//   copied); a second install while a table is installed is refused with an assertion, so
//   that a table never has two writers. The owner removes its own table when it stops.
// - Any thread reads it: Get() is one atomic load of a pointer (a plain load on x86), no
//   lock and no allocation, and the table it returns stays valid for the whole process.
// - Tests replace a table with ScopedHookOverride (Runtime/Core/Testing/), which puts its
//   own copy in the slot and puts back what was there when it ends.

#include <atomic>

#include "Runtime/Core/Logging/LogAssert.h"

template <class Table> class ScopedHookOverride;

template <class Table> class HookSlot
{
public:
    static const Table& Get() { return *s_Current.load(std::memory_order_acquire); }

    // Main thread, by the owner. The default arguments name the caller in the assertion.
    static void Install(const Table& table, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        const Table* expected = &kEmpty;
        if (!s_Current.compare_exchange_strong(expected, &table, std::memory_order_acq_rel))
            LogDebugString("A hook table has one owner: it is installed already and this install is ignored",
                           0, file, line, kLogAssert);
    }

    // Main thread, by the owner, with the table it installed; any other table is refused
    // with an assertion and the installed one stays.
    static void Remove(const Table& table, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        const Table* expected = &table;
        if (!s_Current.compare_exchange_strong(expected, &kEmpty, std::memory_order_acq_rel))
            LogDebugString("A hook table is removed only by the owner that installed it", 0, file, line,
                           kLogAssert);
    }

private:
    friend class ScopedHookOverride<Table>;

    static constexpr Table kEmpty{};
    // Constant-initialised: the empty table is in place before any static constructor runs.
    static inline std::atomic<const Table*> s_Current{&kEmpty};
};
