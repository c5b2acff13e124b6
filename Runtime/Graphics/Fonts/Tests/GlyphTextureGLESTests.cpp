// The dynamic glyph texture on the OpenGL ES 3.0 device with a real context (Mesa's
// renderer): glyphs FreeType renders from the embedded DejaVu Sans reach the Alpha8 texture
// texel for texel, a glyph wider than tall reflected across the anti-diagonal, every other
// texel zero, and a rebuild clears them all. The texture is read back by drawing each texel's
// alpha into an RGBA8 target of its size.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// A width x height glyph bitmap, rows top first, tight.
struct GlyphBitmap
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
};

// Renders the character straight through FreeType, without the texture, so the test has
// independent bytes to compare against. On a null bitmap the bytes stay empty while width and
// height hold whatever the call left in them. The check is an EXPECT because a gtest ASSERT cannot
// be used in a function that returns a value.
GlyphBitmap RenderWithFreeType(Font& font, int32_t code, int32_t size)
{
    GlyphBitmap glyph;
    int32_t pitch = 0;
    Rectf rect;
    float advance = 0.0f;
    const uint8_t* bytes =
        DynamicFont::AddCharacter(font, glyph.width, glyph.height, pitch, rect, advance, code, size, 0);
    EXPECT_NE(bytes, nullptr) << code;
    if (bytes == nullptr)
        return glyph;
    // The pitch is the distance between source rows and may exceed the width, so each row is
    // copied on its own. The result is tight, and pixel (i, j) sits at j * width + i.
    for (uint32_t j = 0; j < glyph.height; ++j)
        glyph.bytes.insert(glyph.bytes.end(), bytes + j * pitch, bytes + j * pitch + glyph.width);
    return glyph;
}

// Builds the program that ReadGlyphTexture draws with. A failed compile or link is reported
// without stopping, and the handle is returned either way. The caller owns the program and has to
// delete it.
GLuint CompileTexelProgram()
{
    const GLFunctions& gl = GL();
    // Compiles one shader stage. On failure the message carries the shader's source, which tells
    // the two stages apart.
    const auto compile = [&](GLenum kind, const char* text)
    {
        const GLuint shader = gl.glCreateShader(kind);
        gl.glShaderSource(shader, 1, &text, nullptr);
        gl.glCompileShader(shader);
        GLint compiled = GL_FALSE;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE) << text;
        return shader;
    };
    // A quad over the whole target; each pixel the alpha of the texel under it.
    const GLuint vertex =
        compile(GL_VERTEX_SHADER, "#version 300 es\n"
                                  "void main() {\n"
                                  "  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
                                  "  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
                                  "}\n");
    // The vertex stage above needs no vertex buffer: ids 0 to 3 give the corners (0,0), (1,0),
    // (0,1) and (1,1), which a strip of four turns into the whole target. Here gl_FragCoord lies
    // at pixel centres, so (3.5, 7.5) truncates to texel (3, 7), and texelFetch reads that texel
    // without filtering.
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER,
                "#version 300 es\n"
                "precision highp float;\n"
                "uniform highp sampler2D glyphs;\n"
                "out vec4 color;\n"
                "void main() {\n"
                "  color = vec4(0.0, 0.0, 0.0, texelFetch(glyphs, ivec2(gl_FragCoord.xy), 0).a);\n"
                "}\n");
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    // Deleting an attached shader just marks it; GL frees it once the program that holds it is
    // deleted.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

class GlyphTextureGLES30 : public GLES30DeviceTest
{
protected:
    // When the base fixture skips the test, both pointers stay null, which TearDown allows for.
    // The texture has to exist before the font is loaded, since the stored font refers to it by
    // instance ID.
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        m_Texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        m_Texture->Reset();
        StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
        stored.texture = m_Texture->GetInstanceID();
        stored.fontSize = 16.0f;
        // With no padding and a spacing of 1, a glyph's record covers just its bitmap and its
        // neighbour starts one texel further on. The position checks in the test depend on both
        // values.
        stored.characterPadding = 0;
        stored.characterSpacing = 1;
        m_Font = LoadStoredFont(stored);
    }
    void TearDown() override
    {
        // The font goes before the texture it refers to, and both go before the base fixture is
        // torn down.
        if (m_Font != nullptr)
            DestroyFont(m_Font);
        if (m_Texture != nullptr)
            DeleteObject(m_Texture);
        GLES30DeviceTest::TearDown();
    }

    // The length is counted in UTF-16 units, not characters. The style is 0 and no tags are
    // passed.
    bool Request(const std::u16string& text, int32_t size)
    {
        return m_Font->RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()),
                                                static_cast<int32_t>(text.size()), size, 0,
                                                RichTextTagList());
    }

    // Every texel's alpha, row 0 first, drawn into an RGBA8 target of the texture's size; the
    // colour channels must come out 0.
    std::vector<uint8_t> ReadGlyphTexture()
    {
        const int32_t width = m_Texture->GetDataWidth();
        const int32_t height = m_Texture->GetDataHeight();
        const GLFunctions& gl = GL();
        GLuint target = 0;
        gl.glGenTextures(1, &target);
        gl.glBindTexture(GL_TEXTURE_2D, target);
        // The target gets storage without contents, because the quad drawn below covers every
        // pixel of it.
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        GLuint framebuffer = 0;
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        EXPECT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

        const GLuint program = CompileTexelProgram();
        gl.glActiveTexture(GL_TEXTURE0);
        // The engine's texture ID is not a GL name, so it is looked up in the map. This binding
        // also replaces the target on the texture unit, so the draw does not sample the texture it
        // writes to.
        gl.glBindTexture(GL_TEXTURE_2D, GetTextureIDHashMap().Get(m_Texture->GetTextureID()));
        // A single level: complete without mip maps.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glUseProgram(program);
        // A uniform is set on the program in use, so this has to follow glUseProgram. The value 0
        // is the texture unit made active above.
        gl.glUniform1i(gl.glGetUniformLocation(program, "glyphs"), 0);
        gl.glViewport(0, 0, width, height);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        // Four bytes per pixel: a 256 x 256 texture reads back as 262144 bytes. glReadPixels
        // starts with the row at y = 0, which the shader filled from texel row 0, so no vertical
        // flip is needed.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        gl.glUseProgram(0);
        gl.glDeleteProgram(program);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteFramebuffers(1, &framebuffer);
        gl.glDeleteTextures(1, &target);
        gl.glViewport(0, 0, SurfaceSize(), SurfaceSize());
        // The calls above changed GL bindings without going through the device, so the state it
        // holds has to be dropped before it is used again.
        Device().InvalidateState();

        std::vector<uint8_t> alpha(static_cast<size_t>(width) * height);
        int coloured = 0;
        for (size_t i = 0; i < alpha.size(); ++i)
        {
            // Counts a pixel once if its red, green or blue is non-zero, however many of the three
            // are.
            coloured += rgba[i * 4] != 0 || rgba[i * 4 + 1] != 0 || rgba[i * 4 + 2] != 0 ? 1 : 0;
            alpha[i] = rgba[i * 4 + 3];
        }
        EXPECT_EQ(coloured, 0);
        return alpha;
    }

    // The record of the code at size 0 (the font's own size), or null.
    const CharacterInfo* RecordOf(int32_t code) const
    {
        // Matches on the code alone and returns the first hit. That is unambiguous here because
        // the test requests each letter in one size and style.
        for (const CharacterInfo& record : m_Font->GetCharacterRects())
            if (record.index == static_cast<uint32_t>(code))
                return &record;
        return nullptr;
    }

    Texture2D* m_Texture = nullptr;
    Font* m_Font = nullptr;
};

TEST_F(GlyphTextureGLES30, GlyphsReachTheTextureTexelForTexelAndARebuildClearsThem)
{
    // Size 16 equals the font's own size. The order matters too: 'A' is placed first and takes the
    // origin.
    ASSERT_TRUE(Request(u"AW", 16));
    const int32_t width = m_Texture->GetDataWidth();
    const int32_t height = m_Texture->GetDataHeight();
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 256);
    ASSERT_EQ(m_Texture->GetTextureFormat(), kTexFormatAlpha8);

    // What the texture must hold: 'A' as FreeType renders it, 'W' (wider than tall) with
    // pixel (i, j) at (h - 1 - j, w - 1 - i) of its place.
    std::vector<uint8_t> expected(static_cast<size_t>(width) * height, 0);
    const struct
    {
        char16_t code;
        bool flipped;
    } glyphs[] = {{u'A', false}, {u'W', true}};
    // Each glyph is rendered again outside the texture and written into the expected image at the
    // place its record names.
    for (const auto& g : glyphs)
    {
        SCOPED_TRACE(static_cast<char>(g.code));
        const CharacterInfo* record = RecordOf(g.code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->flipped, g.flipped);
        const GlyphBitmap bitmap = RenderWithFreeType(*m_Font, g.code, 16);
        ASSERT_GT(bitmap.width * bitmap.height, 0u);
        // Confirms that the real outlines have the shapes the test relies on, so that both the
        // upright and the reflected path are covered.
        ASSERT_EQ(bitmap.width > bitmap.height, g.flipped);
        // The record's height is negative and uv.y is the bottom edge, so their sum gives the top
        // row: 12/256 - 12/256 is row 0. Rounding turns the normalised values back into whole
        // texels.
        const int32_t x0 = static_cast<int32_t>(std::lround(record->uv.x * width));
        const int32_t y0 = static_cast<int32_t>(std::lround((record->uv.y + record->uv.height) * height));
        const uint32_t storedWidth = g.flipped ? bitmap.height : bitmap.width;
        const uint32_t storedHeight = g.flipped ? bitmap.width : bitmap.height;
        EXPECT_EQ(std::lround(record->uv.width * width), static_cast<long>(storedWidth));
        EXPECT_EQ(std::lround(-record->uv.height * height), static_cast<long>(storedHeight));
        for (uint32_t j = 0; j < bitmap.height; ++j)
            for (uint32_t i = 0; i < bitmap.width; ++i)
            {
                // For a 10 x 6 glyph, pixel (0, 0) lands at (5, 9) and pixel (9, 5) at (0, 0), so
                // the stored block is 6 wide and 10 tall.
                const uint32_t x = g.flipped ? bitmap.height - 1 - j : i;
                const uint32_t y = g.flipped ? bitmap.width - 1 - i : j;
                expected[(y0 + y) * width + x0 + x] = bitmap.bytes[j * bitmap.width + i];
            }
    }
    // 'A' first at the origin, 'W' beside it after one texel of spacing.
    EXPECT_EQ(RecordOf(u'A')->uv.x, 0.0f);
    // Exact float comparison works because the width is 256: dividing a whole texel offset by a
    // power of two and multiplying it back loses nothing.
    EXPECT_EQ(RecordOf(u'W')->uv.x * width,
              static_cast<float>(RenderWithFreeType(*m_Font, 'A', 16).width + 1));

    const std::vector<uint8_t> texels = ReadGlyphTexture();
    int differing = 0;
    int lit = 0;
    for (size_t i = 0; i < texels.size(); ++i)
    {
        lit += texels[i] != 0 ? 1 : 0;
        // All differences are counted, but just the first five are printed. The increment sits
        // behind the && and so runs for differing texels alone.
        if (texels[i] != expected[i] && ++differing <= 5)
            ADD_FAILURE() << "texel (" << i % width << ", " << i / width << "): " << int(texels[i])
                          << ", expected " << int(expected[i]);
    }
    EXPECT_EQ(differing, 0);
    // Guards against a match between two blank images.
    EXPECT_GT(lit, 0);

    // A forced rebuild clears the whole texture.
    ASSERT_TRUE(m_Font->RebuildDynamicTexture());
    const std::vector<uint8_t> cleared = ReadGlyphTexture();
    EXPECT_EQ(cleared, std::vector<uint8_t>(cleared.size(), 0));
}
} // namespace
