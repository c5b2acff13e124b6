/*
 * Starts the scene runtime before the first test and stops it after the last, through a global
 * environment registered by a static initialiser. Around each test the fixtures put a recording
 * device and adjusted capabilities in place, then restore the process-wide state they touched. The
 * creation helpers make objects through the class registry, so they need the running scene runtime
 * and belong inside tests. What the textures then ask of the device is read back as text by the
 * call filters, while the storage helpers pass objects through the memory writer and reader.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr const EngineSubsystem* kTextureTestRows[] = {&kTexturesSubsystem};

class TextureTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kTextureTestRows, &InstallTextureTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists to make the registration run before main.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new TextureTestEnvironment);
} // namespace

void InstallTextureTestClasses()
{
    InstallClassImplementation(ClassID::ProceduralTexture, LabelConstructedClass<ProceduralTextureStandIn>());
}

void TextureDeviceTest::SetUp()
{
    // Must come before any capability is changed. RenderTextureDeviceTest makes its changes after
    // this method, so the same copy undoes those too.
    m_SavedCaps = caps;
    caps.npotSupport = 2;
    SetGfxDevice(&device);
    device.SetRecordingCalls(true);
}

void TextureDeviceTest::TearDown()
{
    // The device is a member of the fixture and dies with it, so the global pointer must be
    // cleared first.
    SetGfxDevice(nullptr);
    caps = m_SavedCaps;
    Texture::SetMasterTextureLimit(0, false);
    Texture::SetAnisotropicFilteringMode(kAnisoPerTexture);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
}

void RenderTextureDeviceTest::SetUp()
{
    TextureDeviceTest::SetUp();
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.maxRenderTextureSize = 4096;
}

std::vector<std::string> TextureDeviceTest::Calls(const char* name) const
{
    const std::string prefix = std::string(name) + "(";
    std::vector<std::string> calls;
    for (const core::string& call : device.GetRecordedCalls())
    {
        // Searching backwards from position 0 can only match at the start. The bracket in the
        // prefix keeps SetTexture from matching SetTextureParams.
        if (call.rfind(prefix.c_str(), 0) == 0)
            calls.emplace_back(call.c_str());
    }
    return calls;
}

std::vector<std::string> TextureDeviceTest::CallsFor(const char* name, TextureID id) const
{
    const std::string prefix = std::string(name) + "(" + std::to_string(id);
    std::vector<std::string> calls;
    for (const std::string& call : Calls(name))
    {
        // The character after the ID must end the argument, or ID 1 would also match calls for ID
        // 12. Indexing a string at its own size gives a null character, so a call no longer than
        // the prefix is simply left out.
        if (call.rfind(prefix, 0) == 0 && (call[prefix.size()] == ',' || call[prefix.size()] == ')'))
            calls.push_back(call);
    }
    return calls;
}

Texture2D* NewTexture2D(int32_t width, int32_t height, TextureFormat format, bool mipMaps, int32_t classID)
{
    auto* texture =
        static_cast<Texture2D*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    if (format != 0)
    {
        // A failure is reported but the texture is still returned. PostLoad is not called here, so
        // a test that looks the texture up by ID calls it itself.
        EXPECT_TRUE(texture->InitTexture(width, height, format, mipMaps ? kTextureInitMipMaps : 0, 1));
    }
    return texture;
}

void DestroyTexture(Texture* texture)
{
    DeleteObject(texture);
}

std::vector<uint8_t> WriteStored(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(object, bytes, 0);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadStored(Object& object, const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    stored.assign(bytes.begin(), bytes.end());
    ReadObjectFromMemory(object, stored, 0);
}

std::vector<std::string> TypeTreeFields(Object& object)
{
    TypeTreeNode tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> fields;
    // Lists direct children only; nested fields do not appear. A 4-byte int whose low flag byte is
    // 0 ends in ":int:4:0", plus ":align" if the stream aligns after it.
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() + ":" +
                         std::to_string(child.byteSize) + ":" + std::to_string(child.metaFlags & 0xff) +
                         ((child.metaFlags & kMetaAlignAfter) != 0 ? ":align" : ""));
    return fields;
}

void AppendStored32(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PatchStored32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Overwrites in place without growing the vector, so offset + 4 must not exceed its size.
    std::memcpy(bytes.data() + offset, &value, 4);
}

RenderTexture* NewRenderTexture(int32_t width, int32_t height)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(height);
    // The size is set first, so that PostLoad already finds it.
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    return texture;
}
