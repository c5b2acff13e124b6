#include "Runtime/Graphics/Camera/GraphicsClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderManager.h"

namespace
{
Object* CreateGraphicsSettings(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(GraphicsSettings), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) GraphicsSettings(label) : nullptr;
}
} // namespace

void InstallGraphicsClasses()
{
    ClassImplementation implementation;
    implementation.factory = &CreateGraphicsSettings;
    implementation.size = static_cast<int32_t>(sizeof(GraphicsSettings));
    implementation.init = &InitializeRenderManager;
    implementation.cleanup = &CleanupRenderManager;
    InstallClassImplementation(ClassID::GraphicsSettings, implementation);
    InstallClassImplementation(ClassID::LightmapSettings, LabelConstructedClass<LightmapSettings>());
}
