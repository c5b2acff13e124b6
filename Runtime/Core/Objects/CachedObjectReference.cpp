#include "Runtime/Core/Objects/CachedObjectReference.h"

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"

void CachedObjectReference::SetInstanceID(int32_t instanceID)
{
    // Sign-extended, so negative run-time IDs survive the round trip through the word.
    m_Word = instanceID == 0 ? 0 : static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | kUnresolvedBit;
}

Object* CachedObjectReference::ResolveInstanceID() const
{
    m_Word = reinterpret_cast<uintptr_t>(InstanceIDToObject(GetInstanceID()));
    return reinterpret_cast<Object*>(m_Word);
}

int32_t CachedObjectReference::GetInstanceID() const
{
    if (!IsResolved())
        return static_cast<int32_t>(static_cast<intptr_t>(m_Word & ~kUnresolvedBit));
    const Object* object = reinterpret_cast<const Object*>(m_Word);
    return object != nullptr ? object->GetInstanceID() : 0;
}
