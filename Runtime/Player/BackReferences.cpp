/*
 * Keeps two-way links between used objects and their users, where both sides store positions so
 * that either can unlink without a search. Linking and removal keep one invariant: the counterpart
 * of an entry, slot or list, names the entry's current position. Notification walks the same
 * entries to reach the owners.
 */
#include "Runtime/Player/BackReferences.h"

#include <algorithm>

#include "Runtime/Core/Objects/Scene/Component.h"

namespace
{
constexpr int32_t kSlotEntry = -1;
} // namespace

void BackReferenceSlot::LinkTo(BackReferenceList& list)
{
    Clear();
    m_List = &list;
    m_Index = list.GetCount();
    list.Append(this, kSlotEntry);
}

void BackReferenceSlot::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void BackReferenceList::Append(void* target, int32_t backIndex)
{
    m_Entries.push_back(Entry{target, backIndex});
}

void BackReferenceList::LinkMutual(BackReferenceList& a, BackReferenceList& b)
{
    // Read before the append makes the list longer. With 2 entries in a and 5 in b, the new entry
    // in a stores 5 and the one in b stores 2.
    const int32_t positionInA = a.GetCount();
    a.Append(&b, b.GetCount());
    b.Append(&a, positionInA);
}

void BackReferenceList::RemoveAt(int32_t position)
{
    const int32_t last = GetCount() - 1;
    // Removing position 1 of 4 moves entry 3 there, and its counterpart then stores 1. The last
    // entry leaves no hole to fill.
    if (position != last)
    {
        const Entry moved = m_Entries[last];
        m_Entries[position] = moved;
        if (moved.backIndex == kSlotEntry)
            static_cast<BackReferenceSlot*>(moved.target)->m_Index = position;
        else
            static_cast<BackReferenceList*>(moved.target)->m_Entries[moved.backIndex].backIndex = position;
    }
    m_Entries.pop_back();
}

void BackReferenceList::Clear()
{
    // Removing a counterpart repairs the entry moved in the other list, which may point
    // back into this one: the walk reads each entry only when it reaches it.
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        const Entry entry = m_Entries[i];
        if (entry.backIndex == kSlotEntry)
        {
            auto* slot = static_cast<BackReferenceSlot*>(entry.target);
            slot->m_List = nullptr;
            slot->m_Index = -1;
        }
        else
        {
            static_cast<BackReferenceList*>(entry.target)->RemoveAt(entry.backIndex);
        }
    }
    // The swap also releases the capacity, which a plain clear could keep.
    dynamic_array<Entry>(kMemDynamicArray).swap(m_Entries);
}

void BackReferenceList::NotifyUsers(const MessageIdentifier& message)
{
    // The clamp follows a list that shrinks during a message: if it drops to 2 entries while i is
    // 4, the next index is 1.
    for (int32_t i = GetCount() - 1; i >= 0; i = std::min(GetCount(), i) - 1)
    {
        const Entry& entry = m_Entries[i];
        Object* owner = entry.backIndex == kSlotEntry
                            ? static_cast<BackReferenceSlot*>(entry.target)->GetOwner()
                            : static_cast<BackReferenceList*>(entry.target)->GetOwner();
        if (owner == nullptr)
            continue;
        MessageData data;
        SendMessageToObject(*owner, message, data);
    }
}

void BackReferenceList::Reserve(int32_t count)
{
    m_Entries.reserve(static_cast<size_t>(std::max(count, 0)));
}
