#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/CGProgram.h"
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
    Shader::DestroyErrorShaderForm();
    ReleaseShaderPropertyGlobals();
}

namespace
{
constexpr const EngineSubsystem* kShaderAssetsSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kShaderAssetsSubsystem = {
    .name = "Shader assets", .needs = kShaderAssetsSubsystemNeeds, .install = &InstallShaderAssetClasses};
