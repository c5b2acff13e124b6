// The dynamic glyph texture beside bare peers, on DejaVu Sans embedded in a dynamic font of
// size 16 and the OpenGL ES 3.0 device on a real context (Mesa's renderer):
// - RequestCharactersForText of a 1,000-unit text whose characters are all cached (every
//   text, every frame), beside a loop of IsCharacterCached over the same units; goal at most
//   1.5 times the peer;
// - placing the 95 printable ASCII glyphs at sizes 16 and 32 into an empty texture (their
//   first use), beside FreeType's own render of each plus one glTexSubImage2D of its bitmap;
//   both end with glFinish inside the timing, so the uploads count; goal at most 1.3 times
//   the peer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr int32_t kPlacedSizes[] = {16, 32};
constexpr int kTextLength = 1000;

// The context, the device, the scene runtime with the font classes and the dynamic font on
// its own texture, made once for the program; null font when no context can be had.
struct Environment
{
    Environment()
    {
        if (!context.Create(3, 1, 1, error))
            return;
        device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        SetGfxDevice(device);
        StartSceneRuntime(kFontTestRows);
        CreateBuiltinResourceTables();
        fontData = ReadDejaVuFile("DejaVuSans.ttf");
        texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        StoredFont stored = DynamicStoredFont(fontData, {"DejaVu Sans"});
        stored.texture = texture->GetInstanceID();
        stored.characterPadding = 0;
        stored.characterSpacing = 1;
        font = LoadStoredFont(stored);
        // Printable ASCII, repeated to the text's length.
        for (int n = 0; n < kTextLength; ++n)
            text.push_back(static_cast<uint16_t>(' ' + n % 95));
    }

    GLTestContext context;
    std::string error = "no OpenGL ES 3.0 context";
    GfxDeviceGLES30* device = nullptr;
    Bytes fontData;
    Texture2D* texture = nullptr;
    Font* font = nullptr;
    std::vector<uint16_t> text;
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

Font* FontOrSkip(benchmark::State& state)
{
    Environment& environment = GetEnvironment();
    if (environment.font == nullptr)
        state.SkipWithError(environment.error.c_str());
    return environment.font;
}

void BM_RequestCachedText(benchmark::State& state)
{
    Font* font = FontOrSkip(state);
    if (font == nullptr)
        return;
    const std::vector<uint16_t>& text = GetEnvironment().text;
    const RichTextTagList tags;
    if (!font->RequestCharactersForText(text.data(), kTextLength, 16, 0, tags))
    {
        state.SkipWithError("the text does not fit");
        return;
    }
    const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(font->RequestCharactersForText(text.data(), kTextLength, 16, 0, tags));
    // A cached request places nothing: a rebuild would time something else.
    if (Font::GetDynamicTextureRebuildCount() != rebuilds)
        state.SkipWithError("a cached request rebuilt the texture");
    state.SetItemsProcessed(state.iterations() * kTextLength);
}
BENCHMARK(BM_RequestCachedText);

void BM_IsCharacterCachedPeer(benchmark::State& state)
{
    Font* font = FontOrSkip(state);
    if (font == nullptr)
        return;
    const std::vector<uint16_t>& text = GetEnvironment().text;
    font->RequestCharactersForText(text.data(), kTextLength, 16, 0, RichTextTagList());
    for (auto _ : state)
    {
        bool all = true;
        for (uint16_t unit : text)
            all &= font->IsCharacterCached(unit, 16, 0);
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kTextLength);
}
BENCHMARK(BM_IsCharacterCachedPeer);

// Each pass starts from a cleared texture (untimed) of the size the glyphs need.
void BM_PlaceGlyphs(benchmark::State& state)
{
    Font* font = FontOrSkip(state);
    if (font == nullptr)
        return;
    std::vector<uint16_t> all;
    for (uint16_t code = ' '; code < 127; ++code)
        all.push_back(code);
    // Grows the texture to what both sizes need and opens the face.
    for (int32_t size : kPlacedSizes)
        font->RequestCharactersForText(all.data(), static_cast<int32_t>(all.size()), size, 0,
                                       RichTextTagList());
    const GLFunctions& gl = GL();
    int64_t glyphs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        font->RebuildDynamicTexture();
        gl.glFinish();
        state.ResumeTiming();
        for (int32_t size : kPlacedSizes)
            for (uint16_t code : all)
                if (!font->PlaceCharacterInTexture(code, size, 0))
                {
                    state.SkipWithError("the glyphs do not fit");
                    return;
                }
        gl.glFinish();
        glyphs += 2 * static_cast<int64_t>(all.size());
    }
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_PlaceGlyphs)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeAndTexSubImagePeer(benchmark::State& state)
{
    Font* font = FontOrSkip(state);
    if (font == nullptr)
        return;
    Environment& environment = GetEnvironment();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, environment.fontData.data(),
                           static_cast<FT_Long>(environment.fontData.size()), 0, &face) != 0)
    {
        state.SkipWithError("FreeType cannot open the face");
        return;
    }
    const GLFunctions& gl = GL();
    constexpr int kSide = 512;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kSide, kSide, 0, GL_ALPHA, GL_UNSIGNED_BYTE, nullptr);
    gl.glFinish();
    FT_Matrix identity{0x10000, 0, 0, 0x10000};
    int64_t glyphs = 0;
    for (auto _ : state)
    {
        // A plain shelf: left to right, a new row when the row is full.
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (int32_t size : kPlacedSizes)
            for (FT_ULong code = ' '; code < 127; ++code)
            {
                FT_Set_Transform(face, &identity, nullptr);
                FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
                const FT_UInt glyph = FT_Get_Char_Index(face, code);
                if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0 ||
                    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                    continue;
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                const int width = static_cast<int>(bitmap.width);
                const int height = static_cast<int>(bitmap.rows);
                if (x + width + 1 > kSide)
                {
                    x = 0;
                    y += rowHeight + 1;
                    rowHeight = 0;
                }
                if (width > 0 && height > 0)
                {
                    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
                    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_ALPHA, GL_UNSIGNED_BYTE,
                                       bitmap.buffer);
                }
                x += width + 1;
                rowHeight = std::max(rowHeight, height);
                ++glyphs;
            }
        gl.glFinish();
    }
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDeleteTextures(1, &texture);
    environment.device->InvalidateState();
    state.SetItemsProcessed(glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeAndTexSubImagePeer)->Unit(benchmark::kMicrosecond);
} // namespace
