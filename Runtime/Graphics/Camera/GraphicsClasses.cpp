#include "Runtime/Graphics/Camera/GraphicsClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

namespace
{
void AddOnRenderObject(ListNode<MonoBehaviour>& node)
{
    if (RenderManager* manager = GetRenderManager())
        manager->AddOnRenderObject(node);
}

constexpr ScriptRenderHooks kScriptRenderHooks{.addOnRenderObject = &AddOnRenderObject};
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
    HookSlot<ScriptRenderHooks>::Install(kScriptRenderHooks);
}
