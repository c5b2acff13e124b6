#pragma once

// The component naming the mesh its game object shows (class ID 33). It keeps the other mesh
// users of its game object in step: the first MeshRenderer (exactly class 23) and the first
// mesh particle emitter (class 87 or derived, through MeshEmitterHooks). Re-synchronised after
// loading and whenever a component is added to the game object. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Serialize/PPtr.h"

class MeshFilter : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::MeshFilter;

    explicit MeshFilter(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(MeshFilter)
    int32_t GetClassID() const override { return kClassID; }
    // The "OnDidAddComponent" handler and the old name of the mesh field ("m_LodMesh").
    static void InitializeClass();

    void PostLoad(int32_t mode) override;

    // The stored mesh (an instance ID, 0 for none).
    int32_t GetMeshReference() const { return m_Mesh.GetInstanceID(); }
    // Stores the mesh and hands it to the renderer and the emitter, even when they hold it.
    void SetSharedMesh(int32_t mesh);
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0); }
    // The filter's own instance of its mesh, which becomes the shared mesh.
    Mesh* GetInstantiatedMesh();
    // Hands the mesh to the renderer and the emitter where theirs differs.
    void AssignMeshToRenderer();

private:
    static void HandleDidAddComponent(Object* receiver, int32_t messageIndex, MessageData& data);

    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    // Marks the reference for the tools as the mesh the object shows.
    constexpr TransferMetaFlags kMeshReference = 0x800;
    Component::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMeshReference);
}
