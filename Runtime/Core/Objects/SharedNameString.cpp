/*
 * Turns text into the tagged words a name holds and keeps the share counts of heap copies right.
 * New text is first looked up in the common-string table and copied to the heap only when it is
 * absent. Copying a name goes through ShareWord and dropping one through ReleaseWord; both leave
 * words with a clear low bit alone, so table entries need no counting. Init and clean-up callbacks
 * build and destroy the table, and a static empty string serves while there is none.
 */
#include "Runtime/Core/Objects/SharedNameString.h"

#include <atomic>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
// A copy made under label 5 starts with the header 0x00050001: label 5, one share.
constexpr uint32_t kShareCountMask = 0xffff;
constexpr uint32_t kLabelShift = 16;
constexpr size_t kHeaderSize = sizeof(uint32_t);

// Filled before any other thread exists, read-only afterwards.
dynamic_array<char*>* g_CommonStrings = nullptr;

// Stands in for the table's empty string outside the table's lifetime.
const char kEmptyString[] = "";

void AddCommonString(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(VEXEL_MALLOC(kMemStaticString, size));
    std::memcpy(copy, text, size);
    g_CommonStrings->push_back(copy);
}

void CreateCommonStrings()
{
    g_CommonStrings = VEXEL_NEW(dynamic_array<char*>, kMemString, kMemDynamicArray);
    // Must stay entry 0: Init takes the empty string by index, without a search.
    AddCommonString("");
    AddCommonString("TextMesh");
}

void DestroyCommonStrings()
{
    for (char* text : *g_CommonStrings)
        VEXEL_FREE(kMemStaticString, text);
    VEXEL_DELETE(g_CommonStrings, kMemString);
    g_CommonStrings = nullptr;
}

struct CommonStringsStartup
{
    CommonStringsStartup() { RegisterInitCleanupCallbacks(&CreateCommonStrings, &DestroyCommonStrings, 0); }
} g_CommonStringsStartup;

// Compares by content and returns 0 for text that is not common, which no real entry's address can
// be. Without a table only empty text matches.
uintptr_t CommonStringWord(const char* text)
{
    if (g_CommonStrings == nullptr)
        return text[0] == '\0' ? reinterpret_cast<uintptr_t>(kEmptyString) : 0;
    for (const char* entry : *g_CommonStrings)
    {
        if (std::strcmp(entry, text) == 0)
            return reinterpret_cast<uintptr_t>(entry);
    }
    return 0;
}

// Only for heap copies. The word 0x1005 means characters at 0x1004 and a header at 0x1000.
std::atomic_ref<uint32_t> HeaderOf(uintptr_t word)
{
    auto* block = reinterpret_cast<uint32_t*>((word & ~uintptr_t{1}) - kHeaderSize);
    return std::atomic_ref<uint32_t>(*block);
}

uintptr_t MakeHeapCopy(const char* text, MemoryLabel label)
{
    const size_t length = std::strlen(text);
    // With a block aligned to 16 and a header of 4 bytes, the characters start at an even address,
    // which leaves the low bit free for the tag.
    auto* block = static_cast<char*>(AllocateWithLabelOptions(length + 1 + kHeaderSize, 16, label,
                                                              kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return reinterpret_cast<uintptr_t>(kEmptyString);
    const uint32_t header = 1u | (static_cast<uint32_t>(label) << kLabelShift);
    std::memcpy(block, &header, kHeaderSize);
    std::memcpy(block + kHeaderSize, text, length + 1);
    return reinterpret_cast<uintptr_t>(block + kHeaderSize) | 1;
}

// One more share of the value; a heap copy whose count would overflow is copied afresh.
uintptr_t ShareWord(uintptr_t word)
{
    if ((word & 1) == 0)
        return word;
    std::atomic_ref<uint32_t> header = HeaderOf(word);
    uint32_t current = header.load(std::memory_order_relaxed);
    do
    {
        // One more share would carry into the label: 0x0005ffff + 1 is 0x00060000. A failed
        // exchange reloads the count, so this test runs again before each try.
        if ((current & kShareCountMask) == kShareCountMask)
        {
            return MakeHeapCopy(reinterpret_cast<const char*>(word & ~uintptr_t{1}),
                                static_cast<MemoryLabel>(current >> kLabelShift));
        }
    } while (!header.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel));
    return word;
}

void ReleaseWord(uintptr_t word)
{
    if ((word & 1) == 0)
        return;
    // Only one thread can see the count reach 0, so the block is freed once. The label comes from
    // the same value, since the header dies with the block.
    const uint32_t remaining = HeaderOf(word).fetch_sub(1, std::memory_order_acq_rel) - 1;
    if ((remaining & kShareCountMask) == 0)
    {
        void* block = reinterpret_cast<void*>((word & ~uintptr_t{1}) - kHeaderSize);
        FreeWithLabel(block, static_cast<MemoryLabel>(remaining >> kLabelShift));
    }
}
} // namespace

void SharedNameString::Init()
{
    Release();
    m_Word = g_CommonStrings != nullptr ? reinterpret_cast<uintptr_t>((*g_CommonStrings)[0])
                                        : reinterpret_cast<uintptr_t>(kEmptyString);
}

void SharedNameString::AssignCString(const char* text, MemoryLabel label)
{
    uintptr_t word = CommonStringWord(text);
    if (word == 0)
        word = MakeHeapCopy(text, label);
    Release();
    m_Word = word;
}

void SharedNameString::Assign(const SharedNameString& other)
{
    // Sharing first keeps self-assignment of a sole share alive: the count goes 1, 2, 1 and never
    // touches 0.
    const uintptr_t word = ShareWord(other.m_Word);
    Release();
    m_Word = word;
}

void SharedNameString::Release()
{
    ReleaseWord(m_Word);
    m_Word = 0;
}

const char* SharedNameString::c_str() const
{
    return m_Word != 0 ? reinterpret_cast<const char*>(m_Word & ~uintptr_t{1}) : kEmptyString;
}

const char* GetCommonString(int32_t index)
{
    if (g_CommonStrings == nullptr || index < 0 || static_cast<uint32_t>(index) >= g_CommonStrings->size())
        return nullptr;
    return (*g_CommonStrings)[index];
}

int32_t GetCommonStringCount()
{
    return g_CommonStrings != nullptr ? static_cast<int32_t>(g_CommonStrings->size()) : 0;
}
