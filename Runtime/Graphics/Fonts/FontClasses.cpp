/*
 * Connects the font, text mesh and GUI classes to the class registry and describes them as one
 * engine subsystem. The subsystem row points to the installer, to the rows it depends on and to
 * the function that releases the text mesh generators.
 */
#include "Runtime/Graphics/Fonts/FontClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Graphics/Fonts/GUIText.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"

void InstallFontClasses()
{
    // Each implementation gets its callbacks before it is handed to the registry.
    ClassImplementation font = LabelConstructedClass<Font>();
    font.init = &InitFontEngine;
    font.cleanup = &CleanupFontEngine;
    InstallClassImplementation(ClassID::Font, font);
    ClassImplementation textMesh = LabelConstructedClass<TextMesh>();
    textMesh.init = &TextMesh::InitializeClass;
    InstallClassImplementation(ClassID::TextMesh, textMesh);
    ClassImplementation layer = LabelConstructedClass<GUILayer>();
    layer.init = &GUILayer::InitializeClass;
    layer.cleanup = &GUILayer::CleanupClass;
    InstallClassImplementation(ClassID::GUILayer, layer);
    ClassImplementation texture = LabelConstructedClass<GUITexture>();
    texture.init = &GUITexture::InitializeClass;
    texture.cleanup = &GUITexture::CleanupClass;
    InstallClassImplementation(ClassID::GUITexture, texture);
    // GUIText needs no class-wide set-up or clean-up, so it is installed without callbacks.
    InstallClassImplementation(ClassID::GUIText, LabelConstructedClass<GUIText>());
}

namespace
{
// Only addresses of the other rows are taken, so this array does not depend on their
// initialisation order.
constexpr const EngineSubsystem* kFontsSubsystemNeeds[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                           &kShaderAssetsSubsystem, &kMeshesSubsystem};
} // namespace

// Constant-initialised, so the row is complete before any dynamic initialiser runs.
constinit const EngineSubsystem kFontsSubsystem = {.name = "Fonts",
                                                   .needs = kFontsSubsystemNeeds,
                                                   .install = &InstallFontClasses,
                                                   .releaseObjects = &ClearTextMeshGenerators};
