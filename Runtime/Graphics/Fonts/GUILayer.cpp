/*
 * Draws and hit-tests the flat GUI elements of a camera. Elements queue their instance IDs in the
 * registry as they are enabled and disabled; a camera reaches its layer through the installed
 * hook, and Render first applies that queue, then resolves, sorts, filters and draws. HitTest
 * walks the same set without applying the queue, so it answers for what the last draw saw. Both
 * need the registry, which exists from InitializeClass to CleanupClass, and do nothing without it.
 */
#include "Runtime/Graphics/Fonts/GUILayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraGUILayerHooks.h"
#include "Runtime/Graphics/Camera/RenderManager.h"

IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

namespace
{
// A node of the element set on this platform: the tree's links and colour, then the ID.
constexpr int32_t kElementNodeSize = 40;
constexpr int32_t kElementNodeChunkSize = 4096;
// Layer 2, "Ignore Raycast": drawn, never hit.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

// From the GUI layer's class initialisation to its clean-up.
GUIElementRegistry* s_Registry = nullptr;

// An ID whose object is gone, or is not a GUI element, gives null and callers skip it; the ID
// itself stays in the set until a removal is queued.
GUIElement* ResolveElement(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::GUIElement))
        return nullptr;
    return static_cast<GUIElement*>(object);
}

bool InLayerMask(const GUIElement& element, uint32_t mask)
{
    const uint32_t layer = element.GetGameObject().GetLayer();
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. Layer
    // 5 tests bit 0x20.
    return layer < 32 && (mask & (1u << layer)) != 0;
}

float LocalZ(const GUIElement& element)
{
    return element.GetGameObject().GetTransform()->GetLocalPosition().z;
}

Camera* CameraOf(const GUILayer& layer)
{
    return static_cast<Camera*>(layer.GetGameObject().QueryComponentExactClassID(ClassID::Camera));
}

void RenderCameraGUILayer(Camera& camera)
{
    auto* layer = static_cast<GUILayer*>(camera.GetGameObject().QueryComponentDerivedFrom(ClassID::GUILayer));
    // The layer enters no manager list, so its enabled state has to be tested here.
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

constexpr CameraGUILayerHooks kCameraGUILayerHooks{.renderGUILayer = &RenderCameraGUILayer};
} // namespace

void GUIElement::AddToManager()
{
    if (s_Registry != nullptr)
        s_Registry->QueueChange(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (s_Registry != nullptr)
        s_Registry->QueueChange(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}

// The pool is declared before the set, so it is built first and destroyed last; the set's nodes
// live in it.
GUIElementRegistry::GUIElementRegistry()
    : m_NodePool(kElementNodeSize, kElementNodeChunkSize, kMemPoolAlloc),
      m_Elements(ElementSet::allocator_type(m_NodePool))
{
}

// Queue order decides the result: add 7, remove 7, add 7 leaves 7 in the set once.
void GUIElementRegistry::ApplyPendingChanges()
{
    for (const PendingChange& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.resize_uninitialized(0);
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return s_Registry;
}

void GUILayer::Render()
{
    if (s_Registry == nullptr)
        return;
    // Runs before the early return below, so the queue is emptied even when this layer has no
    // camera.
    s_Registry->ApplyPendingChanges();
    const GUIElementRegistry::ElementSet& ids = s_Registry->GetElements();
    Camera* camera = CameraOf(*this);
    if (ids.empty() || camera == nullptr)
        return;
    // Each element's z is read once, not at every comparison.
    struct DrawEntry
    {
        float z;
        GUIElement* element;
    };
    dynamic_array<DrawEntry> entries(kMemTempAlloc);
    entries.reserve(ids.size());
    for (const int32_t id : ids)
        if (GUIElement* element = ResolveElement(id))
            entries.push_back(DrawEntry{LocalZ(*element), element});
    // Greater z is drawn later and so covers what was drawn before it.
    std::sort(entries.begin(), entries.end(),
              [](const DrawEntry& a, const DrawEntry& b) { return a.z < b.z; });
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    for (const DrawEntry& entry : entries)
        if (InLayerMask(*entry.element, mask))
            entry.element->RenderGUIElement(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = CameraOf(*this);
    if (s_Registry == nullptr || camera == nullptr)
        return nullptr;
    const Vector3f viewport =
        camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated test so that a NaN coordinate is rejected too; 0 is inside, 1 is
    // outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    const Rectf& window = GetRenderManager()->GetWindowRect();
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    float bestZ = -std::numeric_limits<float>::infinity();
    GUIElement* best = nullptr;
    for (const int32_t id : s_Registry->GetElements())
    {
        GUIElement* element = ResolveElement(id);
        if (element == nullptr || !InLayerMask(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The strict comparison keeps the first of equal z, and the walk runs in ascending ID
        // order.
        if (z > bestZ)
        {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

void GUILayer::InitializeClass()
{
    if (s_Registry == nullptr)
        s_Registry = VEXEL_NEW(GUIElementRegistry, kMemPoolAlloc);
    HookSlot<CameraGUILayerHooks>::Install(kCameraGUILayerHooks);
}

void GUILayer::CleanupClass()
{
    // The hook goes first, so that no camera calls into a layer while the registry is being freed;
    // the null pointer then turns later registrations into no-ops.
    HookSlot<CameraGUILayerHooks>::Remove(kCameraGUILayerHooks);
    VEXEL_DELETE(s_Registry, kMemPoolAlloc);
    s_Registry = nullptr;
}
