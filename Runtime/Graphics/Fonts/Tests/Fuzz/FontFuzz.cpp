// Reads arbitrary bytes as a stored Font, post-loads it as read from a file (a dynamic
// font opens its embedded bytes with FreeType) and asks it for characters: lookups at
// several sizes and styles, line metrics and, for a dynamic font, rendered glyphs. Bit 0 of
// the first byte clear: the bytes as they are; set: the rest laid over a stored seed with
// exclusive or, a static font's or (bit 1 set) the same bytes as a dynamic font's. Every
// input must load or be refused without reading outside its bytes.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

Font* NewFont()
{
    return static_cast<Font*>(CreateObjectOfClass(ClassID::Font, 0, kMemFont, kCreateObjectDefault));
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kFontTestRows);
        CreateBuiltinResourceTables();
        SetLogPrintHook(&Quiet);
        // A static font with records in the table and the list, kerning pairs and names.
        Font* font = NewFont();
        font->Reset();
        for (int32_t code : {int32_t{'A'}, int32_t{'b'}, 300})
            font->AppendCharacterRect(Rectf{0, 0, 0.1f, -0.1f}, Rectf{0, 0, 8, -10}, 7.0f, code, false, 0, 0);
        font->AppendCharacterRect(Rectf{}, Rectf{}, 5.0f, 'c', true, 24, 1);
        WriteObjectToMemory(*font, seeds[0], 0);
        DeleteObject(font);
        // m_ConvertCase follows the empty name and five 4-byte fields.
        seeds[1] = seeds[0];
        const int32_t dynamic = Font::kDynamicFont;
        std::memcpy(seeds[1].data() + 24, &dynamic, 4);
    }
    dynamic_array<uint8_t> seeds[2] = {dynamic_array<uint8_t>(kMemDefault),
                                       dynamic_array<uint8_t>(kMemDefault)};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const dynamic_array<uint8_t> bytes = FuzzedStoredBytes(setup.seeds[(data[0] >> 1) & 1], data, size);
    Font* font = NewFont();
    ReadObjectFromMemory(*font, bytes, 0);
    font->PostLoad(kPostLoadLoadedOnDemand);
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    for (int32_t code : {0, int32_t{'A'}, int32_t{'b'}, 233, 300, 0x4E00})
    {
        for (int32_t style : {0, 1, 3})
        {
            font->GetCharacterInfo(code, 0, style, vert, uv, flipped);
            font->GetCharacterAdvance(code, 24, style);
            font->IsCharacterCached(code, font->GetFontSize(), style);
        }
        font->HasCharacter(code);
    }
    font->GetLineSpacing(24);
    font->GetSizeForLineHeight(20.0f);
    if (font->IsDynamic())
    {
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t pitch = 0;
        float advance = 0.0f;
        for (int32_t code : {int32_t{'A'}, int32_t{' '}, 0x4E00})
            DynamicFont::AddCharacter(*font, width, height, pitch, vert, advance, code, 0, 3);
    }
    DeleteObject(font);
    return 0;
}
