#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"

void InstallGraphicsSceneClasses()
{
    ClassImplementation implementation = LabelConstructedClass<SceneSettings>();
    implementation.init = &CreateRendererScene;
    implementation.cleanup = &DestroyRendererScene;
    InstallClassImplementation(ClassID::SceneSettings, implementation);
}
