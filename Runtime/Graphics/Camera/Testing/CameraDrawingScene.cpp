/*
 * Brings up the scene runtime with a camera's subsystems ahead of the caller's, then a screen
 * manager and a render manager window of one size. Sizes are set once the runtime has started, and
 * stopping runs in reverse: the screen manager goes first, the runtime last.
 */
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"

#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"

EngineSubsystemRows CameraDrawingRows()
{
    // Static storage, so the returned rows still refer to a living array after the function ends.
    static constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                       &kCameraSubsystem,         &kRenderPathsSubsystem,
                                                       &kShaderAssetsSubsystem,   &kSceneLightingSubsystem};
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
    // The window starts at the origin and matches the screen: 640 x 480 gives (0, 0, 640, 480).
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, width, height});
}

void StopCameraDrawingScene()
{
    DestroyScreenManager();
    StopSceneRuntime();
}
