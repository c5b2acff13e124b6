#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

void InstallMeshClasses()
{
    InstallClassImplementation(ClassID::Mesh, LabelConstructedClass<Mesh>());
    ClassImplementation renderer;
    renderer.init = &Renderer::InitializeClass;
    InstallClassImplementation(ClassID::Renderer, renderer);
    InstallMeshSkinning();
    InstallMeshDrawHooks();
}
