#pragma once

// What the texture tests share: the scene start-up with the texture classes installed (and
// a stand-in under ProceduralTexture's class ID), a recording null device with injected
// capabilities, and helpers to make textures and read the device's calls.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

// Stands for a procedural texture, which the texture-wide reloads skip.
class ProceduralTextureStandIn : public Texture2D
{
public:
    explicit ProceduralTextureStandIn(MemoryLabel label) : Texture2D(label) {}
    int32_t GetClassID() const override { return ClassID::ProceduralTexture; }
};

// Installs the stand-in, after the textures' row; run before RegisterCoreClasses.
void InstallTextureTestClasses();

// A recording device in place for the test, the capabilities given (full non-power-of-two
// support unless changed) and put back afterwards, the global texture settings reset.
class TextureDeviceTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The device's calls whose text starts with `name` followed by "(".
    std::vector<std::string> Calls(const char* name) const;
    // Those that also name the texture ID as their first argument.
    std::vector<std::string> CallsFor(const char* name, TextureID id) const;

    NullGfxDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();

private:
    GraphicsCaps m_SavedCaps;
};

// Stored forms: an object's bytes as the memory writer writes them, read back into an
// object, and its type tree's fields as "name:type:size:flags", with ":align" where the
// stream aligns after the field.
std::vector<uint8_t> WriteStored(Object& object);
void ReadStored(Object& object, const std::vector<uint8_t>& bytes);
std::vector<std::string> TypeTreeFields(Object& object);
// Little-endian 32-bit words in stored bytes.
void AppendStored32(std::vector<uint8_t>& bytes, uint32_t value);
void PatchStored32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
// A recording device whose capabilities allow 8-bit RGBA render textures up to 4096 pixels.
class RenderTextureDeviceTest : public TextureDeviceTest
{
protected:
    void SetUp() override;
};

// A new texture from code, post-loaded as scripts make them; with `format` 0 it has no image.
Texture2D* NewTexture2D(int32_t width = 0, int32_t height = 0, TextureFormat format = 0, bool mipMaps = false,
                        int32_t classID = ClassID::Texture2D);
void DestroyTexture(Texture* texture);
// A render texture of the size made from code and post-loaded, without surfaces yet.
RenderTexture* NewRenderTexture(int32_t width, int32_t height);
