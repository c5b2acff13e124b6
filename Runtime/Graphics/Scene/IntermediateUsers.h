#pragma once

// The intermediate renderers drawing a mesh (renderers made for one frame by script draw
// calls): each links its own node into the mesh's list and is told when the mesh's bounds
// change or the mesh is deleted. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

enum IntermediateUserNotification : int32_t
{
    // The mesh is going away: drop the reference to it.
    kIntermediateMeshDeleted = 0,
    // Refresh the bounds taken from the mesh.
    kIntermediateMeshBoundsChanged = 1,
};

struct IntermediateUserLink
{
    using Callback = void (*)(void* renderer, int32_t notification);

    IntermediateUserLink(Callback inCallback, void* inRenderer) : callback(inCallback), renderer(inRenderer)
    {
    }

    Callback callback;
    void* renderer;
    ListNode<IntermediateUserLink> node{this};
};

class IntermediateUsers
{
public:
    void Add(IntermediateUserLink& link) { m_Links.push_back(link.node); }
    // Tells every linked renderer, in link order; a renderer may unlink itself meanwhile.
    void Notify(int32_t notification);
    void Clear() { m_Links.clear(); }
    bool Empty() const { return m_Links.empty(); }

private:
    IntrusiveList<IntermediateUserLink> m_Links;
};
