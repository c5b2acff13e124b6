// Textures in a level loaded by the engine: read on the loading thread, queued, and
// uploaded once on the main thread; an unreadable one drops its pixels and is read again
// from its file when it must be uploaded again. The engine starts once per process, so the
// case runs in a child that reports the first failed check on stderr.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"

namespace
{
const core::string kDataFolder = VEXEL_TEXTURE_LEVEL_DATA;

// Records the thread of every 2D upload by texture ID.
class UploadThreadDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t srcSize,
                         int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags, int32_t masterTextureLimit, int32_t usageMode,
                         int32_t colorSpace) override
    {
        uploads.push_back({texture, std::this_thread::get_id()});
        NullGfxDevice::UploadTexture2D(texture, dimension, srcData, srcSize, width, height, format, mipCount,
                                       uploadFlags, masterTextureLimit, usageMode, colorSpace);
    }

    int CountUploads(TextureID id) const
    {
        int count = 0;
        for (const Upload& upload : uploads)
            count += upload.texture == id ? 1 : 0;
        return count;
    }

    struct Upload
    {
        TextureID texture;
        std::thread::id thread;
    };
    std::vector<Upload> uploads;
};

UploadThreadDevice g_Device;

Texture2D* FindTexture(const char* name)
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Texture2D, &textures, false);
    for (Object* object : textures)
    {
        if (std::string(object->GetName()) == name)
            return static_cast<Texture2D*>(object);
    }
    return nullptr;
}

TEST(TextureLoadingDeathTest, ALevelsTexturesUploadOnceOnTheMainThread)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            const core::string managed = AppendPathName(kDataFolder, kManagedFolderName);
            InstallEngineModuleStartups();
            CHILD_CHECK(InitializeScriptingRuntime({managed}, managed));
            CHILD_CHECK(PlayerInitEngineNoGraphics(kDataFolder, kDataFolder));
            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            LoadFirstLevel();

            Texture2D* checker = FindTexture("Checker");
            Texture2D* sealed = FindTexture("Sealed");
            CHILD_CHECK(checker != nullptr && sealed != nullptr);
            CHILD_CHECK(checker->IsUploaded() && sealed->IsUploaded());
            CHILD_CHECK(g_Device.CountUploads(checker->GetTextureID()) == 1);
            CHILD_CHECK(g_Device.CountUploads(sealed->GetTextureID()) == 1);
            for (const UploadThreadDevice::Upload& upload : g_Device.uploads)
                CHILD_CHECK(upload.thread == std::this_thread::get_id());
            CHILD_CHECK(checker->GetRawImageData() != nullptr);
            CHILD_CHECK(sealed->GetRawImageData() == nullptr);

            // The unreadable texture is read again from its file to be uploaded again.
            sealed->UnloadFromGfxDevice(false);
            sealed->UploadToGfxDevice();
            CHILD_CHECK(g_Device.CountUploads(sealed->GetTextureID()) == 2);
            CHILD_CHECK(sealed->IsUploaded());
            CHILD_CHECK(sealed->GetRawImageData() == nullptr);
            CHILD_CHECK(PlayerCleanup(true, true));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
