#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"

#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/TextAsset.h"

namespace
{
// The text asset without the scripting runtime (the engine's comes with the script classes),
// which the shader assets build on.
void InstallCameraDrawingStandIns()
{
    InstallClassImplementation(ClassID::TextAsset, LabelConstructedClass<TextAsset>());
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
}

constexpr EngineSubsystem kCameraDrawingStandInsRow = {.name = "Camera drawing stand-ins",
                                                       .install = &InstallCameraDrawingStandIns};
} // namespace

EngineSubsystemRows CameraDrawingRows()
{
    static constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                       &kCameraSubsystem,         &kRenderPathsSubsystem,
                                                       &kShaderAssetsSubsystem,   &kSceneLightingSubsystem,
                                                       &kCameraDrawingStandInsRow};
    return kRows;
}

void StartCameraDrawingScene(EngineSubsystemRows rows, void (*install)(), float width, float height)
{
    const EngineSubsystemRows drawing = CameraDrawingRows();
    std::vector<const EngineSubsystem*> wanted(drawing.begin(), drawing.end());
    wanted.insert(wanted.end(), rows.begin(), rows.end());
    StartSceneRuntime(wanted, install);
    CreateScreenManager();
    GetScreenManager()->SetWidthAndHeight(width, height);
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, width, height});
}

void StopCameraDrawingScene()
{
    DestroyScreenManager();
    StopSceneRuntime();
}
