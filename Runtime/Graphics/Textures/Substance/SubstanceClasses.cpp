/*
 * Registers the procedural-texture classes and ties the lifetime of their system to one of them:
 * the archive's descriptor carries the functions that create and destroy it, while the material
 * and texture classes go in with plain descriptors. The row at the end hands the installer to the
 * engine's table, together with the texture and shader-asset rows it needs.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

void InstallSubstanceClasses()
{
    ClassImplementation archive = LabelConstructedClass<SubstanceArchive>();
    archive.init = [] {};
    archive.postInit = &CreateSubstanceSystem;
    archive.cleanup = &DestroySubstanceSystem;
    InstallClassImplementation(ClassID::SubstanceArchive, archive);
    InstallClassImplementation(ClassID::ProceduralMaterial, LabelConstructedClass<ProceduralMaterial>());
    InstallClassImplementation(ClassID::ProceduralTexture, LabelConstructedClass<ProceduralTexture>());
    // Static storage keeps the hook table valid after this function returns, so the slot may hold
    // on to its address.
    static constexpr ProceduralTextureReloadHooks kReloadHooks{.reloadProceduralMaterials =
                                                                   &ProceduralMaterial::ReloadAll};
    HookSlot<ProceduralTextureReloadHooks>::Install(kReloadHooks);
}

namespace
{
constexpr const EngineSubsystem* kSubstanceSubsystemNeeds[] = {&kTexturesSubsystem, &kShaderAssetsSubsystem};
} // namespace

constinit const EngineSubsystem kSubstanceSubsystem = {
    .name = "Procedural textures", .needs = kSubstanceSubsystemNeeds, .install = &InstallSubstanceClasses};
