#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/UI/Tests/UITestSupport.h"
#include "Runtime/UI/UIModule.h"

// The class callbacks and the canvas manager live once per process: the scene runtime starts
// before the tests and stops after them, on a null device and a 640 x 960 screen.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    NullGfxDevice* device = VEXEL_NEW(NullGfxDevice, kMemGfxDevice);
    SetGfxDevice(device);
    static constexpr const EngineSubsystem* kRows[] = {&kUISubsystem};
    StartCameraDrawingScene(kRows, &InstallUITestClasses, 640.0f, 960.0f);
    // Empty tables: materials made from shader text look their default shader up there.
    CreateBuiltinResourceTables();
    const int result = RUN_ALL_TESTS();
    DestroyBuiltinResourceTables();
    CleanupBuiltinTextures();
    StopCameraDrawingScene();
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
    return result;
}
