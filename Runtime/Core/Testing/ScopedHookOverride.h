#pragma once

// How tests, benchmarks and fuzz targets replace a hook table (Runtime/Core/Interfaces/
// HookSlot.h): while the override lives, the slot holds the override's own copy of the
// table, whatever was installed before; at its end the slot holds again what it held. The
// owner's install-once rule does not apply to it, and overrides nest. Main thread; while an
// override lives, the table's owner neither installs nor removes its table.

#include "Runtime/Core/Interfaces/HookSlot.h"

template <class Table> class ScopedHookOverride
{
public:
    explicit ScopedHookOverride(const Table& table = Table()) : m_Table(table)
    {
        m_Previous = HookSlot<Table>::s_Current.exchange(&m_Table, std::memory_order_acq_rel);
    }
    ~ScopedHookOverride() { HookSlot<Table>::s_Current.store(m_Previous, std::memory_order_release); }
    ScopedHookOverride(const ScopedHookOverride&) = delete;
    ScopedHookOverride& operator=(const ScopedHookOverride&) = delete;

    // The installed copy: a test changes entries in place between steps.
    Table& Entries() { return m_Table; }

private:
    Table m_Table;
    const Table* m_Previous = nullptr;
};
