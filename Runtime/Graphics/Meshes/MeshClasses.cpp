#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

void InstallMeshClasses()
{
    InstallClassImplementation(ClassID::Mesh, LabelConstructedClass<Mesh>());
    InstallMeshSkinning();
}
