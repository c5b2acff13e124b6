#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"
#include "Runtime/Graphics/Meshes/Pipeline.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"

void InstallMeshClasses()
{
    InstallClassImplementation(ClassID::Mesh, LabelConstructedClass<Mesh>());
    ClassImplementation renderer;
    renderer.init = &Renderer::InitializeClass;
    InstallClassImplementation(ClassID::Renderer, renderer);
    ClassImplementation meshRenderer = LabelConstructedClass<MeshRenderer>();
    meshRenderer.init = &MeshRenderer::InitializeClass;
    InstallClassImplementation(ClassID::MeshRenderer, meshRenderer);
    ClassImplementation filter = LabelConstructedClass<MeshFilter>();
    filter.init = &MeshFilter::InitializeClass;
    InstallClassImplementation(ClassID::MeshFilter, filter);
    InstallClassImplementation(ClassID::Pipeline, LabelConstructedClass<Pipeline>());
    ClassImplementation spriteRenderer = LabelConstructedClass<SpriteRenderer>();
    spriteRenderer.init = &SpriteRenderer::InitializeClass;
    spriteRenderer.cleanup = &SpriteRenderer::CleanupClass;
    InstallClassImplementation(ClassID::SpriteRenderer, spriteRenderer);
    InstallMeshSkinning();
    InstallMeshDrawHooks();
}
