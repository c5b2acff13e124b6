/*
 * Ties the shader asset classes into the engine's life cycle through one subsystem record of
 * function pointers. Its install step makes the classes constructible, its start step registers a
 * callback that loads the error shader when graphics is initialized, and its clean-up step removes
 * that callback. CleanupShaderSystem is not part of the record and has to be called separately.
 */
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Graphics/Shaders/Assets/CGProgram.h"
#include "Runtime/Graphics/Shaders/Assets/CachedShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"

void InstallShaderAssetClasses()
{
    InstallClassImplementation(ClassID::CGProgram, LabelConstructedClass<CGProgram>());
    InstallClassImplementation(ClassID::Shader, LabelConstructedClass<Shader>());
    InstallClassImplementation(ClassID::ScriptMapper, LabelConstructedClass<ScriptMapper>());
    InstallClassImplementation(ClassID::Material, LabelConstructedClass<Material>());
    InstallClassImplementation(ClassID::ComputeShader, LabelConstructedClass<ComputeShader>());
}

void CleanupShaderSystem()
{
    // The error form goes first, while the shader property globals still exist.
    Shader::DestroyErrorShaderForm();
    ReleaseShaderPropertyGlobals();
}

namespace
{
// The error shader is read from the built-in resources once they are registered, at the end
// of the graphics start-up.
void LoadErrorShader()
{
    // Called for its effect of setting the shared error form. If the shader cannot be found
    // nothing is stored, so a later GetDefault call tries again.
    Shader::GetDefault();
}

void ListenForGraphicsStart()
{
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Register(&LoadErrorShader);
}

void StopListeningForGraphicsStart()
{
    // Has to name the same function that was registered.
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Unregister(&LoadErrorShader);
}

constexpr const EngineSubsystem* kShaderAssetsSubsystemNeeds[] = {&kNamedObjectsSubsystem};
} // namespace

// constinit guarantees constant initialization, so the record is complete before dynamic
// initializers run and its address can be used from them.
constinit const EngineSubsystem kShaderAssetsSubsystem = {.name = "Shader assets",
                                                          .needs = kShaderAssetsSubsystemNeeds,
                                                          .install = &InstallShaderAssetClasses,
                                                          .startEngine = &ListenForGraphicsStart,
                                                          .releaseObjects = &ResetCachedShaderPass,
                                                          .cleanupEngine = &StopListeningForGraphicsStart};
