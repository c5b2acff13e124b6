/*
 * Turns a list of levels, each with its renderers, into one entry of the group manager and an
 * index and mask in the scene node of each bound renderer. Register and Unregister are the only
 * paths in and out, and m_ManagerIndex holds the state: not registered, disabled, or an entry of
 * its own. The setters store their value and then register anew, so the entry and the nodes are
 * rebuilt from the fields. Transform changes take a shorter way and update the entry in place.
 * Bound renderers are remembered by instance ID and looked up at each use, so one that is gone is
 * skipped.
 */
#include "Runtime/Graphics/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

namespace
{
void HandleLODGroupTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged(data.value.intValue);
}

// The renderer's scene node, null while it has none.
SceneNode* FindRendererNode(Renderer& renderer)
{
    BaseRenderer* drawable = renderer.GetBaseRenderer();
    RendererScene* scene = GetRendererScene();
    if (drawable == nullptr || scene == nullptr)
        return nullptr;
    const int32_t handle = drawable->GetSceneHandle();
    // A handle outside the scene's range counts as no node, and SetNodeLOD then writes nothing.
    // QueryRenderer works out the same index and mask from the lists, without a node.
    return handle >= 0 && handle < scene->GetNodeCount() ? &scene->GetNode(handle) : nullptr;
}

void SetNodeLOD(Renderer& renderer, int32_t groupIndex, int32_t mask)
{
    if (SceneNode* node = FindRendererNode(renderer))
    {
        node->lodGroupIndex = groupIndex;
        node->lodMask = mask;
    }
}

// The cast needs no class check because BindRenderers stores only IDs that ResolveRenderer has
// accepted.
Renderer* FindBoundRenderer(int32_t instanceID)
{
    return static_cast<Renderer*>(FindObjectInInstanceIDMap(instanceID));
}

// A listed renderer, loaded on demand; null when the reference does not resolve to one.
Renderer* ResolveRenderer(const PPtr<Renderer>& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Renderer))
        return nullptr;
    return static_cast<Renderer*>(object);
}
} // namespace

LODGroup::LODGroup(MemoryLabel label) : Component(label), m_LODs(label), m_BoundRenderers(label) {}

// An entry never outlives its group, however the group is destroyed.
LODGroup::~LODGroup()
{
    Unregister();
}

void LODGroup::InitializeClass()
{
    // The manager has to exist before a group registers: without it Register returns early and the
    // group stays unregistered.
    CreateLODGroupManager();
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleLODGroupTransformChanged, 0);
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

void LODGroup::Reset()
{
    Component::Reset();
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LocalReferencePoint = Vector3f::zero;
    m_Size = 1.0f;
    m_LODs.clear();
}

void LODGroup::ResetWithScripts()
{
    Component::ResetWithScripts();
    // Heights must fall from level to level, since the manager picks the first level whose
    // distance exceeds the camera's. With world size 1 they give distances of about 1.67, 3.33 and
    // 10.
    for (const float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Component::CheckConsistency();
    // Keeps the first eight levels, as many as a manager entry has distances for.
    if (m_LODs.size() > kMaxLODs)
        m_LODs.resize_initialized(kMaxLODs);
}

void LODGroup::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    // Runs before Register, which does not check for an existing entry: registering twice would
    // leave the first entry behind in the manager.
    Unregister();
    if (IsGameObjectActive())
        Register();
    Reregister();
}

void LODGroup::Deactivate(int32_t operation)
{
    Component::Deactivate(operation);
    Unregister();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// Absolute values keep a mirrored object's size positive: size 2 with world scale (-3, 1, 2) gives
// 6.
float LODGroup::GetWorldSize() const
{
    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    if (transform == nullptr)
        return m_Size;
    const Vector3f scale = transform->GetWorldScale();
    return m_Size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

void LODGroup::Register()
{
    LODGroupManager* manager = GetLODGroupManager();
    if (manager == nullptr)
        return;
    // The index must be set before BindRenderers, which copies it into the nodes. A disabled group
    // binds its renderers too, with index 0, and so still keeps other groups from taking them.
    m_ManagerIndex =
        m_Enabled ? manager->AddGroup(*this, GetWorldReferencePoint(), GetWorldSize()) : kDisabledEntry;
    BindRenderers();
}

void LODGroup::Unregister()
{
    if (m_ManagerIndex == kNotRegistered)
        return;
    // Unbinding comes first so that no node of this group still holds the index when RemoveGroup
    // gives that slot to another group.
    UnbindRenderers();
    // Entry 0 is shared and must stay, so a disabled group removes nothing. The manager may also
    // be gone already, after CleanupClass.
    if (m_ManagerIndex != kDisabledEntry)
        if (LODGroupManager* manager = GetLODGroupManager())
            manager->RemoveGroup(m_ManagerIndex);
    m_ManagerIndex = kNotRegistered;
}

// An unregistered group stays so. A registered one may come back at another index: with five
// entries, the group at 2 leaves, the one at 4 moves to 2, and this one is appended at 4. The new
// entry starts with no forced level.
void LODGroup::Reregister()
{
    if (m_ManagerIndex == kNotRegistered)
        return;
    Unregister();
    Register();
}

namespace
{
// A level's bit in the 32-bit masks; a script's list may be longer, and its later levels
// have no bit (shifting by 32 or more is undefined).
int32_t LevelBit(size_t level)
{
    return level < 32 ? static_cast<int32_t>(1u << level) : 0;
}
} // namespace

void LODGroup::BindRenderers()
{
    const int32_t self = GetInstanceID();
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        const int32_t bit = LevelBit(level);
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = ResolveRenderer(entry.renderer);
            if (renderer == nullptr)
                continue;
            const int32_t owner = renderer->GetLODGroup();
            // Only an unowned renderer is recorded, so each ID enters m_BoundRenderers once,
            // however many levels list it.
            if (owner == 0)
            {
                renderer->SetLODGroup(self);
                SetNodeLOD(*renderer, m_ManagerIndex, bit);
                m_BoundRenderers.push_back(renderer->GetInstanceID());
            }
            else if (owner == self)
            {
                // The renderer was bound by an earlier entry of this same pass, so its bit is
                // added: listed in levels 0 and 1, it ends with mask 1 | 2 = 3.
                if (SceneNode* node = FindRendererNode(*renderer))
                    node->lodMask |= bit;
            }
            else
            {
                // The renderer stays with its owner and is left out here. If the owner lets go
                // later, this group takes it only when it binds again.
                const Object* other = FindObjectInInstanceIDMap(owner);
                WarningStringObject(
                    Format("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                           renderer->GetName(), GetName(), other != nullptr ? other->GetName() : ""),
                    renderer->GetInstanceID());
            }
        }
    }
}

void LODGroup::UnbindRenderers()
{
    // Walks the recorded IDs and not m_LODs, because SetLODArray has already replaced the list
    // when the old renderers are released.
    for (const int32_t id : m_BoundRenderers)
    {
        if (Renderer* renderer = FindBoundRenderer(id))
        {
            renderer->SetLODGroup(0);
            SetNodeLOD(*renderer, 0, 0);
        }
    }
    m_BoundRenderers.clear();
}

// Called by the manager's RemoveGroup for the group it moves. The levels are unchanged, so the
// node masks are left as they are.
void LODGroup::SetManagerIndex(int32_t index)
{
    m_ManagerIndex = index;
    for (const int32_t id : m_BoundRenderers)
        if (Renderer* renderer = FindBoundRenderer(id))
            if (SceneNode* node = FindRendererNode(*renderer))
                node->lodGroupIndex = index;
}

void LODGroup::QueryRenderer(const Renderer& renderer, int32_t& managerIndex, int32_t& lodMask) const
{
    managerIndex = 0;
    lodMask = 0;
    if (renderer.GetLODGroup() != GetInstanceID() || m_ManagerIndex == kNotRegistered)
        return;
    // No early exit: a renderer may be listed in several levels, and each adds its bit.
    for (size_t level = 0; level < m_LODs.size(); ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer.GetInstanceID() == renderer.GetInstanceID())
                lodMask |= LevelBit(level);
    managerIndex = m_ManagerIndex;
}

void LODGroup::ForgetRenderer(const Renderer& renderer)
{
    const int32_t id = renderer.GetInstanceID();
    m_BoundRenderers.erase(std::remove(m_BoundRenderers.begin(), m_BoundRenderers.end(), id),
                           m_BoundRenderers.end());
}

void LODGroup::OnTransformChanged(int32_t changeFlags)
{
    // Entry 0 is shared by the disabled groups, so no single group may write its position there.
    if (m_ManagerIndex == kNotRegistered || m_ManagerIndex == kDisabledEntry)
        return;
    LODGroupManager* manager = GetLODGroupManager();
    if (manager == nullptr)
        return;
    // The distances depend on the world size, so a scale change refills the entry; other changes
    // only move the point. Both keep a forced level, unlike Reregister.
    if ((changeFlags & kScaleChanged) != 0)
        manager->UpdateGroup(m_ManagerIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        manager->UpdateReferencePoint(m_ManagerIndex, GetWorldReferencePoint());
}

void LODGroup::RecalculateBounds()
{
    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    const Matrix4x4f worldToLocal =
        transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An inverted infinite box lets the first real box replace both corners. If no box follows,
    // the flag keeps the infinities out of the result.
    Vector3f minimum(kInfinity, kInfinity, kInfinity);
    Vector3f maximum(-kInfinity, -kInfinity, -kInfinity);
    bool any = false;
    for (const LOD& lod : m_LODs)
        for (const LODRenderer& entry : lod.renderers)
        {
            Renderer* renderer = ResolveRenderer(entry.renderer);
            GameObject* gameObject = renderer != nullptr ? renderer->GetGameObjectOrNull() : nullptr;
            AABB local;
            if (gameObject == nullptr || !GetGameObjectLocalBounds(*gameObject, local))
                continue;
            const Transform* rendering = renderer->GetTransformForRendering();
            const Matrix4x4f toGroup =
                rendering != nullptr ? worldToLocal * rendering->GetLocalToWorldMatrix() : worldToLocal;
            AABB inGroup;
            TransformAABBByCorners(local, toGroup, inGroup);
            minimum = Min(minimum, inGroup.GetMin());
            maximum = Max(maximum, inGroup.GetMax());
            any = true;
        }
    Vector3f point = Vector3f::zero;
    float size = 1.0f;
    if (any)
    {
        // For corners (-1, 0, -1) and (1, 4, 1) the point is (0, 2, 0) and the longest edge is 4.
        point = (minimum + maximum) * 0.5f;
        const Vector3f edges = maximum - minimum;
        size = std::max({edges.x, edges.y, edges.z});
        const Vector3f scale = transform != nullptr ? transform->GetWorldScale() : Vector3f::one;
        const float largestScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        if (largestScale > 0.0001f)
            size /= largestScale;
    }
    SetLocalReferencePoint(point);
    SetSize(size);
}

void LODGroup::ForceLOD(int32_t index)
{
    // The mask has a bit per level of the first 32 only.
    constexpr int32_t kMaskBits = 32;
    // Checked before the registration, so a bad index warns even on an inactive or disabled group.
    if (index >= GetLODCount() || index >= kMaskBits)
    {
        WarningStringObject("SetLODs: Attempting to force a LOD outside the number available LODs",
                            GetInstanceID());
        return;
    }
    // The disabled entry is shared by every disabled group: it is never forced.
    LODGroupManager* manager = GetLODGroupManager();
    if (m_ManagerIndex == kNotRegistered || m_ManagerIndex == kDisabledEntry || manager == nullptr)
        return;
    // Index 2 becomes mask 4. A negative index writes 0, which the manager reads as no forcing.
    manager->SetForcedLODMask(m_ManagerIndex, index < 0 ? 0 : static_cast<int32_t>(1u << index));
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    Reregister();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    Reregister();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height)
{
    m_ScreenRelativeTransitionHeight = height;
    Reregister();
}

void LODGroup::SetLODArray(const dynamic_array<LOD>& lods)
{
    m_LODs = lods;
    Reregister();
}

void LODGroup::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // Unregister goes by m_ManagerIndex, not by m_Enabled, so it still releases the old state
    // after the flag has changed; Register then reads the new flag.
    Unregister();
    if (IsGameObjectActive())
        Register();
}
