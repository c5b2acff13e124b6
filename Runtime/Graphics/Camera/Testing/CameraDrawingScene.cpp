#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/TextAsset.h"

void InstallCameraDrawingClasses()
{
    InstallPlayerManagerClasses();
    InstallTextureClasses();
    InstallGraphicsSceneClasses();
    InstallGraphicsClasses();
    InstallClassImplementation(ClassID::TextAsset, LabelConstructedClass<TextAsset>());
    InstallShaderAssetClasses();
    InstallSceneLightingClasses();
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
}

void StartCameraDrawingScene(void (*install)(), float width, float height)
{
    StartSceneRuntime(install);
    CreateScreenManager();
    GetScreenManager()->SetWidthAndHeight(width, height);
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, width, height});
}

void StopCameraDrawingScene()
{
    DestroyScreenManager();
    StopSceneRuntime();
}
