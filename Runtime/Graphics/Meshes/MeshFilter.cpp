/*
 * Pushes the filter's mesh reference outward to the mesh renderer and the mesh particle emitter on
 * the same game object; nothing flows back from them. SetSharedMesh writes to both without
 * comparing, while AssignMeshToRenderer, run after loading and on the component-added message,
 * writes just where the held mesh differs. GetInstantiatedMesh goes through SetSharedMesh, so a
 * new private instance reaches both as well.
 */
#include "Runtime/Graphics/Meshes/MeshFilter.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Meshes/MeshEmitterHooks.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &HandleDidAddComponent, ClassID::Component);
    // Both renames are needed to load old data: the first maps the field's name, the second the
    // type name stored for its reference.
    RegisterRenamedField("MeshFilter", "m_LodMesh", "m_Mesh");
    AddTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
}

void MeshFilter::HandleDidAddComponent(Object* receiver, int32_t, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

void MeshFilter::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    if (auto* renderer =
            static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(ClassID::MeshRenderer)))
        renderer->SetSharedMesh(mesh);
    const MeshEmitterHooks& emitterHooks = HookSlot<MeshEmitterHooks>::Get();
    Component* emitter = gameObject->QueryComponentDerivedFrom(ClassID::MeshParticleEmitter);
    if (emitter != nullptr && emitterHooks.setMesh != nullptr)
        emitterHooks.setMesh(*emitter, mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    const int32_t mesh = m_Mesh.GetInstanceID();
    auto* renderer =
        static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(ClassID::MeshRenderer));
    // The message arrives for any added component, so the renderer often holds this mesh already
    // and is then left alone.
    if (renderer != nullptr && renderer->GetSharedMesh() != mesh)
        renderer->SetSharedMesh(mesh);
    const MeshEmitterHooks& emitterHooks = HookSlot<MeshEmitterHooks>::Get();
    Component* emitter = gameObject->QueryComponentDerivedFrom(ClassID::MeshParticleEmitter);
    if (emitter == nullptr || emitterHooks.setMesh == nullptr)
        return;
    // Without a getMesh entry the emitter's mesh reads as 0: a filter with no mesh then sets
    // nothing, and one with a mesh sets it at each call.
    const int32_t emitterMesh = emitterHooks.getMesh != nullptr ? emitterHooks.getMesh(*emitter) : 0;
    if (emitterMesh != mesh)
        emitterHooks.setMesh(*emitter, mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* instance = Mesh::GetInstantiatedMesh(ResolveMesh(m_Mesh.GetInstanceID()), *this);
    const int32_t instanceID = instance != nullptr ? instance->GetInstanceID() : 0;
    // The IDs differ when a new instance was made. Later calls get the filter's own instance back
    // and push nothing.
    if (instanceID != m_Mesh.GetInstanceID())
        SetSharedMesh(instanceID);
    return instance;
}
