#pragma once

// The screen-space GUI: GUIElement (class 133, abstract), a behaviour drawn flat over a
// camera's picture and placed by its Transform in viewport terms; GUILayer (class 92), the
// behaviour that makes its camera draw the GUI elements after the scene and answers which
// element lies under a screen point; and the one process-wide registry of the enabled
// elements (from the GUI layer's class initialisation to its clean-up). Elements are held by
// instance ID; registration changes are queued and applied at the start of each layer draw,
// so an element may be enabled or disabled at any time, even while the set is walked. Main
// thread.

#include <cstdint>
#include <set>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PoolNodeAllocator.h"

class Camera;

class GUIElement : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::GUIElement;
    explicit GUIElement(MemoryLabel label) : Behaviour(label) {}

    int32_t GetClassID() const override { return ClassID::GUIElement; }
    // Queue the element's entry into, and exit from, the registry.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element over the camera rectangle (x, y, width, height in pixels).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in the pixel space of the hit-test point.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Whether the point lies in GetScreenRect: left and bottom edges in, right and top out.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
    }
};

class GUIElementRegistry
{
public:
    using ElementSet = std::set<int32_t, std::less<int32_t>, PoolNodeAllocator<int32_t>>;

    GUIElementRegistry();
    void QueueChange(bool add, int32_t instanceID) { m_Pending.push_back(PendingChange{add, instanceID}); }
    // The queued changes in order (adding a present ID or removing an absent one does
    // nothing), then the queue is emptied, keeping its storage.
    void ApplyPendingChanges();
    // Ascending signed instance IDs.
    const ElementSet& GetElements() const { return m_Elements; }

private:
    struct PendingChange
    {
        bool add;
        int32_t instanceID;
    };

    BlockAllocator m_NodePool;
    ElementSet m_Elements;
    dynamic_array<PendingChange> m_Pending;
};

// Null outside the GUI layer's class initialisation and clean-up.
GUIElementRegistry* GetGUIElementRegistry();

class GUILayer : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::GUILayer;
    explicit GUILayer(MemoryLabel label) : Behaviour(label) {}
    DECLARE_OBJECT_SERIALIZE(GUILayer)

    int32_t GetClassID() const override { return ClassID::GUILayer; }
    // A layer never enters a per-frame list: its camera calls it.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Applies the queued registration changes, then draws the registered elements whose
    // game-object layer is in the camera's culling mask, in ascending local z (equal z in
    // ascending ID order up to 16 elements), over the camera's pixel viewport. Without a
    // camera on its game object it draws nothing.
    void Render();
    // The topmost element under the screen point (pixels) among the registered elements as of
    // the last draw, whose layer is in the culling mask and is not layer 2 ("Ignore Raycast"):
    // the greatest local z, of equal z the lowest ID; null without a camera or outside its
    // viewport.
    GUIElement* HitTest(const Vector2f& screenPoint);

    // Make and free the registry; install and remove the camera's hook.
    static void InitializeClass();
    static void CleanupClass();
};

template <class TransferFunction> void GUILayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}
