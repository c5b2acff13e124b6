#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
void AppendAligned(Bytes& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

void AppendRect(Bytes& bytes, const Rectf& rect)
{
    for (float value : {rect.x, rect.y, rect.width, rect.height})
        AppendStoredFloat(bytes, value);
}

// Without file references a reference is the instance ID and a path ID of 0.
void AppendReference(Bytes& bytes, int32_t instanceID)
{
    AppendStored32(bytes, static_cast<uint32_t>(instanceID));
    AppendStored32(bytes, 0);
}

void AppendString(Bytes& bytes, const std::string& text)
{
    AppendStored32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    AppendAligned(bytes);
}
} // namespace

void AppendStored32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendStoredFloat(Bytes& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    AppendStored32(bytes, bits);
}

Bytes EncodeStoredFont(const StoredFont& font)
{
    Bytes bytes;
    AppendString(bytes, font.name);
    AppendStored32(bytes, static_cast<uint32_t>(font.asciiStartOffset));
    AppendStoredFloat(bytes, font.kerning);
    AppendStoredFloat(bytes, font.lineSpacing);
    AppendStored32(bytes, static_cast<uint32_t>(font.characterSpacing));
    AppendStored32(bytes, static_cast<uint32_t>(font.characterPadding));
    AppendStored32(bytes, static_cast<uint32_t>(font.convertCase));
    AppendReference(bytes, font.defaultMaterial);
    AppendStored32(bytes, static_cast<uint32_t>(font.characters.size()));
    for (const StoredCharacter& character : font.characters)
    {
        AppendStored32(bytes, character.index);
        AppendRect(bytes, character.uv);
        AppendRect(bytes, character.vert);
        AppendStoredFloat(bytes, character.width);
        bytes.push_back(character.flipped ? 1 : 0);
        AppendAligned(bytes);
    }
    AppendReference(bytes, font.texture);
    AppendStored32(bytes, static_cast<uint32_t>(font.kerningPairs.size()));
    for (const StoredKerning& pair : font.kerningPairs)
    {
        bytes.push_back(static_cast<uint8_t>(pair.left));
        bytes.push_back(static_cast<uint8_t>(pair.left >> 8));
        bytes.push_back(static_cast<uint8_t>(pair.right));
        bytes.push_back(static_cast<uint8_t>(pair.right >> 8));
        AppendStoredFloat(bytes, pair.value);
    }
    AppendStoredFloat(bytes, font.pixelScale);
    AppendStored32(bytes, static_cast<uint32_t>(font.fontData.size()));
    bytes.insert(bytes.end(), font.fontData.begin(), font.fontData.end());
    AppendAligned(bytes);
    AppendStoredFloat(bytes, font.fontSize);
    AppendStoredFloat(bytes, font.ascent);
    AppendStored32(bytes, font.defaultStyle);
    AppendStored32(bytes, static_cast<uint32_t>(font.fontNames.size()));
    for (const std::string& name : font.fontNames)
        AppendString(bytes, name);
    AppendStored32(bytes, static_cast<uint32_t>(font.fallbackFonts.size()));
    for (int32_t fallback : font.fallbackFonts)
        AppendReference(bytes, fallback);
    AppendStored32(bytes, static_cast<uint32_t>(font.renderingMode));
    return bytes;
}

Bytes WriteStoredFont(Font& font)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(font, bytes, 0);
    return Bytes(bytes.begin(), bytes.end());
}

Font* ReadStoredFont(const Bytes& bytes)
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(ClassID::Font, 0, kMemFont, kCreateObjectDefault));
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    stored.assign(bytes.begin(), bytes.end());
    ReadObjectFromMemory(*font, stored, 0);
    return font;
}

Font* LoadStoredFont(const StoredFont& stored, int32_t mode)
{
    Font* font = ReadStoredFont(EncodeStoredFont(stored));
    font->PostLoad(mode);
    return font;
}

void DestroyFont(Font* font)
{
    DeleteObject(font);
}

Bytes ReadDejaVuFile(const char* name)
{
    std::ifstream file(std::string(VEXEL_DEJAVU_FOLDER) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

StoredFont DynamicStoredFont(const Bytes& fontData, std::vector<std::string> names)
{
    StoredFont font;
    font.convertCase = Font::kDynamicFont;
    font.fontData = fontData;
    font.fontSize = 16.0f;
    font.ascent = 15.0f;
    font.fontNames = std::move(names);
    return font;
}

namespace
{
constexpr const EngineSubsystem* kFontTestNeeds[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                     &kShaderAssetsSubsystem, &kMeshesSubsystem,
                                                     &kFontsSubsystem};
} // namespace

constinit const EngineSubsystem kFontTestSubsystem = {.name = "Font test classes", .needs = kFontTestNeeds};
