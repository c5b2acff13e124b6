#pragma once

// Back references from a used object (an asset) to the objects that use it, so that a
// change can be announced to every user and a destroyed asset can cut its users loose.
// The used object embeds a BackReferenceList; each user embeds a BackReferenceSlot, or two
// lists link each other mutually. Entries are removed in constant time: the last entry
// moves into the hole and its back reference is repaired. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class Object;
struct MessageIdentifier;
class BackReferenceList;

class BackReferenceSlot
{
public:
    explicit BackReferenceSlot(Object* owner) : m_Owner(owner) {}
    ~BackReferenceSlot() { Clear(); }
    BackReferenceSlot(const BackReferenceSlot&) = delete;
    BackReferenceSlot& operator=(const BackReferenceSlot&) = delete;

    // Unlinks the slot from any list, then appends it to this one.
    void LinkTo(BackReferenceList& list);
    // Removes the slot's entry from its list, when linked.
    void Clear();

    Object* GetOwner() const { return m_Owner; }
    BackReferenceList* GetList() const { return m_List; }
    // The slot's entry position in its list; -1 when unlinked.
    int32_t GetIndex() const { return m_Index; }

private:
    friend class BackReferenceList;

    Object* m_Owner;
    BackReferenceList* m_List = nullptr;
    int32_t m_Index = -1;
};

class BackReferenceList
{
public:
    struct Entry
    {
        // A BackReferenceSlot when backIndex is -1, else another BackReferenceList.
        void* target;
        // -1 for a slot; for a mutual link, the counterpart entry's position in the other list.
        int32_t backIndex;
    };

    explicit BackReferenceList(Object* owner) : m_Owner(owner) {}
    ~BackReferenceList() { Clear(); }
    BackReferenceList(const BackReferenceList&) = delete;
    BackReferenceList& operator=(const BackReferenceList&) = delete;

    // Each list gets an entry for the other.
    static void LinkMutual(BackReferenceList& a, BackReferenceList& b);

    // Moves the last entry into the position (repairing its back reference) and drops the last.
    void RemoveAt(int32_t position);
    // Unlinks every slot, removes every mutual counterpart from its list, frees the storage.
    void Clear();
    // Sends the message without data to the owner of every entry's target, last entry
    // first. Receivers may remove entries meanwhile: none is skipped or told twice.
    void NotifyUsers(const MessageIdentifier& message);
    void Reserve(int32_t count);

    Object* GetOwner() const { return m_Owner; }
    int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }
    int32_t GetCapacity() const { return static_cast<int32_t>(m_Entries.capacity()); }
    const Entry& GetEntry(int32_t position) const { return m_Entries[position]; }

private:
    friend class BackReferenceSlot;

    void Append(void* target, int32_t backIndex);

    Object* m_Owner;
    dynamic_array<Entry> m_Entries{kMemDynamicArray};
};
