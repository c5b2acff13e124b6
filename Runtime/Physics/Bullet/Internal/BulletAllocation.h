#pragma once

// Every object the kit makes lives in Bullet's aligned allocation, which the SDK's creation
// points at the kit's allocator.

#include <LinearMath/btAlignedAllocator.h>

#include <new>
#include <utility>

namespace PhysKit
{
template <class T, class... Args> T* KitNew(Args&&... args)
{
    static_assert(alignof(T) <= 16);
    void* block = btAlignedAlloc(sizeof(T), 16);
    return block != nullptr ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    btAlignedFree(object);
}
} // namespace PhysKit
