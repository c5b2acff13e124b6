/*
 * Connects the canvas UI classes to engine start-up in stages. The subsystem row's start function
 * installs RegisterUIModule as the module's start-up; that adds a module record holding
 * RegisterUIClasses, which in turn installs and registers the classes.
 */
#include "Runtime/UI/UIModule.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIRenderer.h"

namespace UI
{
namespace
{
void NoScriptBindings() {}

// For classes that need just an init callback on top of the labelled construction. Canvas has a
// cleanup callback too, so RegisterUIClasses fills in its implementation by hand.
template <class T> void InstallWithInit()
{
    ClassImplementation implementation = LabelConstructedClass<T>();
    implementation.init = &T::InitializeClass;
    InstallClassImplementation(T::kClassID, implementation);
}
} // namespace

void RegisterUIClasses(void*)
{
    InstallWithInit<UIRenderer>();
    InstallWithInit<RectTransform>();
    ClassImplementation canvas = LabelConstructedClass<Canvas>();
    canvas.init = &Canvas::InitializeClass;
    canvas.cleanup = &Canvas::CleanupClass;
    InstallClassImplementation(Canvas::kClassID, canvas);
    // Runs last, so that each class has its implementation installed before it is registered.
    for (const int32_t classID : {ClassID::UIRenderer, ClassID::RectTransform, ClassID::Canvas})
        RegisterDescribedModuleClass(classID);
}

void RegisterUIModule()
{
    AddModuleRecord(ModuleRecord{&RegisterUIClasses, &NoScriptBindings});
    InstallRectTransformHooks();
}

void InstallUIModuleStartup()
{
    InstallEngineModuleStartup(kEngineModuleUI, &RegisterUIModule);
}
} // namespace UI

namespace
{
constexpr const EngineSubsystem* kUISubsystemNeeds[] = {&kCameraSubsystem, &kMeshesSubsystem,
                                                        &kShaderAssetsSubsystem};
} // namespace

constinit const EngineSubsystem kUISubsystem = {
    .name = "UI", .needs = kUISubsystemNeeds, .startModule = &UI::InstallUIModuleStartup};
