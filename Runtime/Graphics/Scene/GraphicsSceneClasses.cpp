#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"

namespace
{
// A lost rendering context takes every GPU resource with it: the textures are unloaded and
// uploaded again, the shaders parsed again, and the render textures released with the back
// buffer as the target, to be made again at their next use.
constexpr GraphicsResourceReloadHooks kResourceReloadHooks{
    .reloadAllTextures = [] { Texture::ReloadAll(true, true); },
    .reloadAllShaders = &Shader::ReloadAllShaders,
    .activateBackBuffer = [] { RenderTexture::SetActive(nullptr); },
    .releaseAllRenderTextures = &RenderTexture::ReleaseAll,
};
} // namespace

void InstallGraphicsSceneClasses()
{
    ClassImplementation implementation = LabelConstructedClass<SceneSettings>();
    implementation.init = &CreateRendererScene;
    implementation.cleanup = &DestroyRendererScene;
    InstallClassImplementation(ClassID::SceneSettings, implementation);
    HookSlot<GraphicsResourceReloadHooks>::Install(kResourceReloadHooks);
}

namespace
{
constexpr const EngineSubsystem* kGraphicsSceneSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kGraphicsSceneSubsystem = {
    .name = "Graphics scene", .needs = kGraphicsSceneSubsystemNeeds, .install = &InstallGraphicsSceneClasses};
