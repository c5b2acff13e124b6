#include "Runtime/Graphics/Textures/TextureClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/PreloadManager.h"

void InstallTextureClasses()
{
    ClassImplementation texture;
    texture.size = static_cast<int32_t>(sizeof(Texture));
    InstallClassImplementation(ClassID::Texture, texture);
    InstallClassImplementation(ClassID::Texture2D, LabelConstructedClass<Texture2D>());
    static constexpr PendingTextureUploadHooks kUploadHooks{.uploadPendingTextures =
                                                                &Texture2D::UploadPendingTextures};
    HookSlot<PendingTextureUploadHooks>::Install(kUploadHooks);
}
