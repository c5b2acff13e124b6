#pragma once

// The name type of game objects and named assets: one pointer-sized word that points
// either at an entry of the common-string table (low bit 0; shared, never freed) or, with
// the low bit set, at the characters of a reference-counted heap copy. The copy is one
// block: a 32-bit header (share count in the low 16 bits, memory label in the high 16
// bits), then the characters and their NUL. Names equal to a common string cost no
// allocation; every other name is one block per distinct assignment, shared by copies.
//
// Share counts change with atomic read-modify-writes, so copies of one name may be
// released on different threads. A copy about to exceed 65,535 shares gets a block of
// its own instead.

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

class SharedNameString
{
public:
    // Starts as the common empty string.
    SharedNameString() { Init(); }
    SharedNameString(const SharedNameString& other) { Assign(other); }
    SharedNameString& operator=(const SharedNameString& other)
    {
        Assign(other);
        return *this;
    }
    ~SharedNameString() { Destroy(); }

    // Releases the current value, then points at the common empty string.
    void Init();
    // Takes the text: a common string when it equals one, else a new heap copy under the
    // label. The new value is made before the old one is released, so the text may point
    // into this name's own characters.
    void AssignCString(const char* text, MemoryLabel label);
    // Shares the other name's value (self-assignment is safe).
    void Assign(const SharedNameString& other);
    // Drops this name's share of a heap copy (freeing it with the last share) and leaves
    // the word 0: an assignment or the destructor follows.
    void Release();
    void Destroy() { Release(); }

    const char* c_str() const;
    bool IsHeapCopy() const { return (m_Word & kHeapCopyBit) != 0; }

private:
    static constexpr uintptr_t kHeapCopyBit = 1;

    uintptr_t m_Word = 0;
};

// The common-string table: "" and "TextMesh", filled by a start-up hook.
const char* GetCommonString(int32_t index);
int32_t GetCommonStringCount();
