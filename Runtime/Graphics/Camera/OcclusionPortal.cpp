/*
 * Keeps a portal's gate in the renderer scene in step with its open flag and its game object's
 * active state. Binding stores the gate index in the portal and reports the current state; later
 * changes go through PushGateState, which needs that index.
 */
#include "Runtime/Graphics/Camera/OcclusionPortal.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

bool OcclusionPortal::IsGateOpen() const
{
    // A closed flag blocks the gate only on an active game object; a portal without a game object
    // counts as open.
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject == nullptr || !gameObject->IsActive() || m_Open;
}

void OcclusionPortal::PushGateState(bool open) const
{
    if (m_GateIndex == -1)
        return;
    if (RendererScene* scene = GetRendererScene())
        scene->SetGateOpen(m_GateIndex, open);
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    // Pushes the effective state, not the flag: closing a portal on an inactive object stores
    // false but sends true.
    PushGateState(IsGateOpen());
}

void OcclusionPortal::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    PushGateState(IsGateOpen());
}

// A deactivated portal leaves its opening open, whatever its flag.
void OcclusionPortal::Deactivate(int32_t operation)
{
    Component::Deactivate(operation);
    // Sends true outright, so the result does not depend on whether the game object still reports
    // itself active at this point.
    PushGateState(true);
}

namespace
{
int32_t RendererSceneHandle(Object& object)
{
    // The class is checked before the unchecked downcast; -1 tells the caller that the object is
    // no renderer.
    if (!IsDerivedFromClassID(object.GetClassID(), ClassID::Renderer))
        return -1;
    return static_cast<Renderer&>(object).GetSceneHandle();
}

bool BindPortalGate(Object& object, int32_t gate, bool& open)
{
    if (object.GetClassID() != ClassID::OcclusionPortal)
        return false;
    auto& portal = static_cast<OcclusionPortal&>(object);
    portal.SetGateIndex(gate);
    // The state is handed back through the reference instead of being pushed to the scene from
    // here.
    open = portal.IsGateOpen();
    return true;
}

constexpr OcclusionBindingHooks kOcclusionBindingHooks{.rendererSceneHandle = &RendererSceneHandle,
                                                       .bindPortalGate = &BindPortalGate};
} // namespace

void InstallOcclusionClasses()
{
    InstallClassImplementation(ClassID::OcclusionArea, LabelConstructedClass<OcclusionArea>());
    InstallClassImplementation(ClassID::OcclusionPortal, LabelConstructedClass<OcclusionPortal>());
    HookSlot<OcclusionBindingHooks>::Install(kOcclusionBindingHooks);
}
