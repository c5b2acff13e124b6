// The private mesh instance a component (the mesh filter) hands out for editing.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

Mesh* Mesh::GetInstantiatedMesh(Mesh* shared, Object& owner)
{
    const int32_t ownerID = owner.GetInstanceID();
    // Ownership decides: a mesh already marked with this owner is returned as it is, so repeated
    // calls do not pile up copies.
    if (shared != nullptr && shared->m_OwnerID == ownerID)
        return shared;
    // This reports and carries on; the instance is still made below.
    if (!IsPlayerRunning())
        ErrorStringObject(
            "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak "
            "meshes. Please use MeshFilter.sharedMesh instead.",
            ownerID);
    if (shared != nullptr && shared->m_VertexData.GetDataPtr() != nullptr)
    {
        Mesh* copy = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
        CopySerializedObject(*shared, *copy);
        core::string name(shared->GetName());
        name += " Instance";
        copy->SetName(name.c_str());
        // With this mark, the test at the top returns the copy when the owner asks again.
        copy->m_OwnerID = ownerID;
        return copy;
    }
    // A shared mesh without vertex data becomes the owner's own.
    Mesh* mesh = shared != nullptr ? shared : CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    // An adopted mesh is changed in place, so other holders of the same mesh see the reset, the
    // new name and the new owner.
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->m_OwnerID = ownerID;
    mesh->PostLoad(kPostLoadCreatedAtRunTime);
    return mesh;
}
