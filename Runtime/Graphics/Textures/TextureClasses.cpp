/*
 * Connects the texture classes to the engine. InstallTextureClasses fills their class-registry
 * slots and installs the function tables through which other code reaches textures without calling
 * them directly. It is the install step of the kTexturesSubsystem row, whose later steps create,
 * clean up and destroy the render-texture pool. The pool hook looks the pool up at each call, so
 * it can be installed while no pool exists.
 */
#include "Runtime/Graphics/Textures/TextureClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Shaders/DefaultTextureHooks.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// Wraps the member function, because the hook table holds a plain function pointer and the sprite
// has to arrive as an ordinary argument.
void GenerateSpriteOutline(Sprite& sprite, float detail, int32_t alphaTolerance, bool holeDetection,
                           Polygon2D& paths, int32_t extrude)
{
    sprite.GenerateOutline(detail, alphaTolerance, holeDetection, paths, extrude);
}

void DestroyFreeTemporaryTextures()
{
    // Without a pool there are no temporary textures to free, so the call does nothing.
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->GarbageCollect(0);
}
} // namespace

void InstallTextureClasses()
{
    ClassImplementation texture;
    // Filled by hand with the size alone, the other fields keeping their defaults: the class is
    // abstract and has no factory to register.
    texture.size = static_cast<int32_t>(sizeof(Texture));
    InstallClassImplementation(ClassID::Texture, texture);
    InstallClassImplementation(ClassID::Texture2D, LabelConstructedClass<Texture2D>());
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
    InstallClassImplementation(ClassID::Cubemap, LabelConstructedClass<Cubemap>());
    InstallClassImplementation(ClassID::Texture3D, LabelConstructedClass<Texture3D>());
    InstallClassImplementation(ClassID::SparseTexture, LabelConstructedClass<SparseTexture>());
    InstallClassImplementation(ClassID::Sprite, LabelConstructedClass<Sprite>());
    // Static storage keeps this table, like the three below, valid after the function returns,
    // however the slot refers to it.
    static constexpr PendingTextureUploadHooks kUploadHooks{.uploadPendingTextures =
                                                                &Texture2D::UploadPendingTextures};
    HookSlot<PendingTextureUploadHooks>::Install(kUploadHooks);
    static constexpr UnusedAssetTextureHooks kUnusedAssetHooks{.destroyFreeTemporaryTextures =
                                                                   &DestroyFreeTemporaryTextures};
    HookSlot<UnusedAssetTextureHooks>::Install(kUnusedAssetHooks);
    static constexpr DefaultTextureHooks kDefaultTextureHooks{.getDefaultTextureIDForDimension =
                                                                  &GetDefaultTextureID};
    HookSlot<DefaultTextureHooks>::Install(kDefaultTextureHooks);
    static constexpr SpriteOutlineHooks kSpriteOutlineHooks{.generateSpriteOutline = &GenerateSpriteOutline};
    HookSlot<SpriteOutlineHooks>::Install(kSpriteOutlineHooks);
}

namespace
{
constexpr const EngineSubsystem* kTexturesSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

// With constinit the row is filled before any dynamic initialiser runs, so start-up code in
// another source file can read it whatever the initialisation order. The needs entry names the
// scene graph as the one row this subsystem depends on.
constinit const EngineSubsystem kTexturesSubsystem = {.name = "Textures",
                                                      .needs = kTexturesSubsystemNeeds,
                                                      .install = &InstallTextureClasses,
                                                      .startEngine = &CreateRenderTexturePool,
                                                      .releaseObjects = &CleanupRenderTexturePool,
                                                      .cleanupEngine = &DestroyRenderTexturePool};
