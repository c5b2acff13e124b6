#include "Runtime/Graphics/Camera/GraphicsClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Textures/TextureReadbackHooks.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

namespace
{
void AddOnRenderObject(ListNode<MonoBehaviour>& node)
{
    if (RenderManager* manager = GetRenderManager())
        manager->AddOnRenderObject(node);
}

void AddImageFilter(Component& camera, Component& owner, ImageFilterRenderFunc renderFunc,
                    bool transformsToLDR, bool afterOpaque)
{
    static_cast<Camera&>(camera).AddImageFilter(
        ImageFilter{&owner, renderFunc, transformsToLDR, afterOpaque});
}

void RemoveImageFilter(Component& camera, Component& owner, ImageFilterRenderFunc renderFunc)
{
    static_cast<Camera&>(camera).RemoveImageFilter(ImageFilter{&owner, renderFunc});
}

constexpr ScriptRenderHooks kScriptRenderHooks{.addOnRenderObject = &AddOnRenderObject,
                                               .addImageFilter = &AddImageFilter,
                                               .removeImageFilter = &RemoveImageFilter};

bool ReadRenderWindowRect(Rectf& rect)
{
    const RenderManager* manager = GetRenderManager();
    if (manager == nullptr)
        return false;
    rect = manager->GetWindowRect();
    return true;
}

constexpr TextureReadbackHooks kTextureReadbackHooks{.getWindowRect = &ReadRenderWindowRect};
} // namespace

void InstallGraphicsClasses()
{
    ClassImplementation settings = LabelConstructedClass<GraphicsSettings>();
    settings.init = &InitializeRenderManager;
    settings.cleanup = &CleanupRenderManager;
    InstallClassImplementation(ClassID::GraphicsSettings, settings);
    ClassImplementation camera = LabelConstructedClass<Camera>();
    camera.init = &Camera::InitializeClass;
    InstallClassImplementation(ClassID::Camera, camera);
    ClassImplementation lodGroup = LabelConstructedClass<LODGroup>();
    lodGroup.init = &LODGroup::InitializeClass;
    lodGroup.cleanup = &LODGroup::CleanupClass;
    InstallClassImplementation(ClassID::LODGroup, lodGroup);
    InstallClassImplementation(ClassID::Skybox, LabelConstructedClass<Skybox>());
    HookSlot<ScriptRenderHooks>::Install(kScriptRenderHooks);
    HookSlot<TextureReadbackHooks>::Install(kTextureReadbackHooks);
}
