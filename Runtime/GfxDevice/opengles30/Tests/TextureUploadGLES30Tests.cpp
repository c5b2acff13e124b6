// Texture uploads of the OpenGL ES 3.0 device on the 64 x 64 context: what reaches GL per
// level (captured from the driver's table), the notices and refusals, level skipping, the
// graphics-memory records, and uploaded texels sampled back (compressed, decoded, converted,
// sRGB, sub-rectangles).

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/Testing/TexImageCapture.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"

namespace UploadGLES30
{
using Rgba = std::array<uint8_t, 4>;
using Bytes = std::vector<uint8_t>;

// The noise covers the whole chain down to 1 x 1 whatever number of levels a test then uploads, so
// the data is never shorter than the upload needs.
Bytes Chain(int32_t size, TextureFormat format, uint32_t seed = 1)
{
    return NoiseBytes(static_cast<size_t>(CalculateImageMipMapSize(size, size, format)), seed);
}

// The RGBA32 pixels the software decoder makes of a width x height image, tight rows.
std::vector<Rgba> Decoded(TextureFormat format, const Bytes& blocks, int32_t width, int32_t height)
{
    // The decoder writes whole 4 x 4 blocks, so width and height are rounded up to multiples of
    // four: 6 becomes (6 + 3) & ~3 = 8, and a 6 x 6 image gets an 8 x 8 buffer of 256 bytes.
    const int32_t pitch = (width + 3) & ~3;
    Bytes pixels(size_t(pitch) * size_t((height + 3) & ~3) * 4, 0);
    EXPECT_TRUE(DecompressImage(format, width, height, blocks.data(), blocks.size(), pitch, (height + 3) & ~3,
                                pixels.data()));
    std::vector<Rgba> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are stepped by the padded pitch while x stops at the true width, which drops
            // the padding columns. In a 6 x 6 image texel (0, 1) lies at pixel 8, byte 32, not at
            // pixel 6.
            const uint8_t* p = &pixels[(size_t(y) * pitch + x) * 4];
            texels.push_back({p[0], p[1], p[2], p[3]});
        }
    return texels;
}

// Fixture that draws on a black target and keeps the ids it hands out, so that textures are
// deleted even when an ASSERT leaves a test early.
class TextureUploadGLES30 : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be asked
        // for here before the device is used.
        if (IsSkipped())
            return;
        SetFlatDrawing();
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }
    void TearDown() override
    {
        // googletest runs TearDown for a skipped test too.
        if (!IsSkipped())
        {
            // The textures go before the base class tears down, while Device() can still be used.
            // A test may have deleted one of them already, so the same id can reach DeleteTexture
            // twice.
            for (TextureID texture : m_Textures)
                Device().DeleteTexture(texture);
        }
        GLES30DeviceTest::TearDown();
    }

    TextureID NewTexture()
    {
        m_Textures.push_back(CreateTextureID());
        return m_Textures.back();
    }
    // Makes a fresh texture and sends `mips` levels from one block of data; an empty vector is
    // passed as a null pointer. `skip` is the number of top levels to leave out.
    TextureID Upload(const Bytes& data, int32_t width, int32_t height, TextureFormat format, int32_t mips,
                     int32_t skip = 0, int32_t colorSpace = 0)
    {
        const TextureID texture = NewTexture();
        Device().UploadTexture2D(texture, 2, data.empty() ? nullptr : data.data(), data.size(), width, height,
                                 format, mips, 0, skip, 0, colorSpace);
        return texture;
    }
    GLint MaxLevel(GLenum target)
    {
        // GL answers for the texture bound to `target` on the active unit, so this has to follow
        // the upload directly, while its texture is still bound. The -1 keeps a query that failed
        // from looking like a valid level.
        GLint level = -1;
        GL().glGetTexParameteriv(target, GL_TEXTURE_MAX_LEVEL, &level);
        return level;
    }
    // The texels of level 0 drawn one to a pixel at the origin and read back, bottom row first.
    std::vector<Rgba> Sample(TextureID texture, int32_t width, int32_t height)
    {
        Device().SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        {
            // The inner scope ends the drawing before the pixels are read.
            TexturedDrawing drawing(Device30(), texture);
            drawing.Quad(0, 0, float(width), float(height));
        }
        std::vector<Rgba> pixels;
        // Pixel (x, y) ends up at index y * width + x, the same order as Decoded gives, so the two
        // vectors can be compared whole.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    std::vector<TextureID> m_Textures;
};

// One level of 8 x 8 is uploaded for each row of the table, and the captured call is compared with
// the internal format, the compressed flag and the console text of that row.
TEST_F(TextureUploadGLES30, EachFormatReachesGLByItsRowWithItsNotice)
{
    struct Case
    {
        const char* name;
        TextureFormat format;
        int32_t colorSpace;
        GLint internal;
        bool compressed;
        // Compared with the entire console output, so an additional line fails the row as well.
        const char* notice;
    };
    // Converted formats arrive as GL_RGBA8 with a warning. Colour space 1 turns RGB24 into
    // GL_SRGB8 but leaves RGB565 as it is, without a notice. Colour space 2 is used in the ETC2
    // row alone, where the linear format is kept.
    const Case cases[] = {
        {"ETC1 as ETC2", kTexFormatETC_RGB4, 0, GL_COMPRESSED_RGB8_ETC2, true, ""},
        {"ARGB32 converted", kTexFormatARGB32, 0, GL_RGBA8, false,
         "WARNING: no native support for texture format 5, converting to 4!\n"},
        {"BGRA32 converted", kTexFormatBGRA32, 0, GL_RGBA8, false,
         "WARNING: no native support for texture format 14, converting to 4!\n"},
        {"sRGB RGB24", kTexFormatRGB24, 1, GL_SRGB8, false, ""},
        {"sRGB RGB565 has no sRGB form", kTexFormatRGB565, 1, GL_RGB565, false, ""},
        {"Alpha16 as luminance-alpha", kTexFormatAlpha16, 0, GL_LUMINANCE_ALPHA, false, ""},
        {"sRGB ETC2 stays linear", kTexFormatETC2_RGB, 2, GL_COMPRESSED_RGB8_ETC2, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes data = Chain(8, c.format);
        // Log and capture are made anew for each row, after the data and before the upload, so
        // nothing from an earlier row is counted.
        LogCapture log;
        ScopedTexImageCapture capture;
        Upload(data, 8, 8, c.format, 1, 0, c.colorSpace);
        // An ASSERT, because the lines below index the first image.
        ASSERT_EQ(capture.Images().size(), 1u);
        EXPECT_EQ(capture.Images()[0].internalFormat, c.internal);
        EXPECT_EQ(capture.Images()[0].compressed, c.compressed);
        EXPECT_EQ(log.Console(), c.notice);
        EXPECT_TRUE(log.Texts().empty());
    }
}

// A refused format must leave no trace but its message: no GL upload and no change in the
// registered memory.
TEST_F(TextureUploadGLES30, FormatsWithoutARowAreRefusedAndRecordNothing)
{
    for (const TextureFormat format : {0, 15, 29, 38, 40})
    {
        SCOPED_TRACE(format);
        // 256 bytes for 4 x 4 texels is 16 bytes per texel, so the refusal can't come from data
        // that is too short.
        const Bytes data(256, 1);
        const size_t before = GetRegisteredExternalMemory();
        LogCapture log;
        // Reset right before the upload, so the counts below belong to this format alone.
        Calls().ResetCounts();
        Upload(data, 4, 4, format, 1);
        // Both entry points are added up, since an upload could go out by either the plain or the
        // compressed one.
        EXPECT_EQ(Calls().Count(kGLFunction_glTexImage2D) + Calls().Count(kGLFunction_glCompressedTexImage2D),
                  0);
        EXPECT_EQ(GetRegisteredExternalMemory(), before);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Format not supported: " + std::to_string(format) + "!"});
    }
}

TEST_F(TextureUploadGLES30, SkippedLevelsMoveTheChainDownAndAreClampedToTheLastLevel)
{
    struct Case
    {
        int32_t size;
        int32_t mips;
        int32_t skip;
        std::vector<GLsizei> widths;
    };
    // 256 with 9 levels less 2 leaves 7, starting at 64. With 3 levels the highest skip that
    // leaves something is 2, so skips of 3 and 9 both end at the single 1 x 1 level.
    for (const Case& c : {Case{256, 9, 2, {64, 32, 16, 8, 4, 2, 1}}, Case{4, 3, 3, {1}}, Case{4, 3, 9, {1}}})
    {
        SCOPED_TRACE(c.skip);
        const Bytes data = Chain(c.size, kTexFormatRGBA32);
        ScopedTexImageCapture capture;
        Upload(data, c.size, c.size, kTexFormatRGBA32, c.mips, c.skip);
        ASSERT_EQ(capture.Images().size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i)
        {
            // GL levels are counted from 0 again after the skip: source level 2 of the 256 chain
            // is GL level 0.
            EXPECT_EQ(capture.Images()[i].level, GLint(i));
            EXPECT_EQ(capture.Images()[i].width, c.widths[i]);
        }
        // The maximum level follows the levels sent, not the source's count: 6 for the first row
        // and 0 for the other two.
        EXPECT_EQ(MaxLevel(GL_TEXTURE_2D), GLint(c.widths.size()) - 1);
    }
}

TEST_F(TextureUploadGLES30, DXTWithoutS3TCIsDecodedPerLevelAndFailsEachLevel)
{
    // Clearing the capability before the upload leads to the software path even where the driver
    // takes DXT.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = false;
    const Bytes data = Chain(8, kTexFormatDXT5);
    LogCapture log;
    ScopedTexImageCapture capture;
    Upload(data, 8, 8, kTexFormatDXT5, 3);
    // rfind gives the last occurrence, so position 0 means that the warning comes first and comes
    // once, although three levels are decoded.
    EXPECT_EQ(log.Console().rfind("WARNING: DXT compressed texture format not supported, decompressing!\n"),
              0u);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Decompressing level 0 failed!", "Decompressing level 1 failed!",
                                        "Decompressing level 2 failed!"}));
    ASSERT_EQ(capture.Images().size(), 3u);
    // A level that failed to decode is still sent, as uncompressed RGBA8, so the chain in GL has
    // all three of its levels.
    for (const CapturedTexImage& level : capture.Images())
    {
        EXPECT_FALSE(level.compressed);
        EXPECT_EQ(level.internalFormat, GL_RGBA8);
    }
}

TEST_F(TextureUploadGLES30, GraphicsMemoryCountsDecodedBlocksAndEveryCubeFace)
{
    // The sums below are those of decoded RGBA32 pixels, which holds only if PVRTC is not taken
    // natively.
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGBA4]);
    const size_t before = GetRegisteredExternalMemory();
    const Bytes pvrtc = Chain(8, kTexFormatPVRTC_RGBA4);
    LogCapture log;
    const TextureID decoded = Upload(pvrtc, 8, 8, kTexFormatPVRTC_RGBA4, 4);
    // 8 x 8, then 4 x 4 for 4 x 4, 2 x 2 and 1 x 1, in RGBA32.
    EXPECT_EQ(GetRegisteredExternalMemory() - before, size_t(256 + 64 + 64 + 64));
    EXPECT_TRUE(log.Texts().empty());
    // Deleting must give back exactly what the upload recorded, which also restores `before` as
    // the base for the cube.
    Device().DeleteTexture(decoded);
    EXPECT_EQ(GetRegisteredExternalMemory(), before);

    const TextureID cube = NewTexture();
    // 64 + 16 + 4 = 84 bytes for the levels 4, 2 and 1 of one face, 504 for the six.
    const int32_t faceBytes = CalculateImageMipMapSize(4, 4, kTexFormatRGBA32);
    const Bytes faces(size_t(faceBytes) * 6, 9);
    ScopedTexImageCapture capture;
    Device().UploadTextureCube(cube, faces.data(), faces.size(), faceBytes, 4, kTexFormatRGBA32, 3, 0, 0);
    EXPECT_EQ(GetRegisteredExternalMemory() - before, size_t(faceBytes) * 6);
    // Six faces of three levels. The order is face by face: images 0 to 2 are the levels of
    // positive X, image 3 opens negative X and image 17 is the last level of negative Z.
    ASSERT_EQ(capture.Images().size(), 18u);
    EXPECT_EQ(capture.Images()[3].target, GLenum(GL_TEXTURE_CUBE_MAP_NEGATIVE_X));
    EXPECT_EQ(capture.Images()[17].target, GLenum(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z));
    EXPECT_EQ(MaxLevel(GL_TEXTURE_CUBE_MAP), 2);
}

TEST_F(TextureUploadGLES30, ThreeDTexturesUploadUncompressedAndRefuseCompressed)
{
    const size_t before = GetRegisteredExternalMemory();
    {
        const Bytes blocks(1024, 0);
        LogCapture log;
        Calls().ResetCounts();
        const TextureID compressed = NewTexture();
        Device().UploadTexture3D(compressed, blocks.data(), blocks.size(), 8, 8, 8, kTexFormatETC2_RGB, 2, 0);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Compressed 3D textures are not supported!"});
        // No warning means that the texture is refused outright rather than decoded as a 2D one
        // would be.
        EXPECT_EQ(log.Console().find("WARNING"), std::string::npos);
        EXPECT_EQ(Calls().Count(kGLFunction_texImage3D), 0);
        // Two levels were asked for and the maximum level is 1, so the texture is bound and given
        // its level range before the refusal.
        EXPECT_EQ(MaxLevel(GL_TEXTURE_3D), 1);
        EXPECT_EQ(GetRegisteredExternalMemory(), before);
    }
    // 4 x 4 x 4 ARGB32, converted slice by slice: 256 + 32 + 4 bytes of RGBA32.
    const Bytes argb(size_t(64 + 8 + 1) * 4, 200);
    const TextureID volume = NewTexture();
    Calls().ResetCounts();
    Device().UploadTexture3D(volume, argb.data(), argb.size(), 4, 4, 4, kTexFormatARGB32, 3, 0);
    // The slices are converted one at a time but go to GL together, in one call per level.
    EXPECT_EQ(Calls().Count(kGLFunction_texImage3D), 3);
    EXPECT_EQ(GetRegisteredExternalMemory() - before, size_t(256 + 32 + 4));
}

// A program of the test's own: a quad over the 4 x 4 pixels at the origin, each pixel the
// nearest texel of slice 2 of a 4 x 4 x 4 texture on unit 0.
GLuint SliceTwoProgram()
{
    const GLFunctions& gl = GL();
    // Compiles one stage and prints its source if that fails; the shader is returned either way.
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
    // No vertex buffer is needed: vertex ids 0 to 3 give the corners (0, 0), (1, 0), (0, 1) and
    // (1, 1), a strip that fills the viewport.
    const GLuint vertex =
        compile(GL_VERTEX_SHADER, "#version 300 es\n"
                                  "out vec2 uv;\n"
                                  "void main() {\n"
                                  "  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
                                  "  uv = corner;\n"
                                  "  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
                                  "}\n");
    // 2.5 / 4 = 0.625 is the centre of slice 2. GLSL ES has no default precision for sampler3D or
    // for fragment floats, so both are stated.
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, "#version 300 es\n"
                                    "precision highp float;\n"
                                    "uniform highp sampler3D volume;\n"
                                    "in vec2 uv;\n"
                                    "out vec4 color;\n"
                                    "void main() { color = texture(volume, vec3(uv, 2.5 / 4.0)); }\n");
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program, which the caller has to
    // delete.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

TEST_F(TextureUploadGLES30, AThreeDTextureSamplesItsThirdSlice)
{
    // Texel (x, y, z) is (60x, 60y, 60z + 10, 255): every texel of the volume is distinct.
    const auto texel = [](int x, int y, int z) {
        // The largest channel is 60 * 3 + 10 = 190, so nothing wraps in a byte. Slice 2 has blue
        // 130 against 70 and 190 in its neighbours, which tells a wrong slice apart.
        return Rgba{uint8_t(60 * x), uint8_t(60 * y), uint8_t(60 * z + 10), 255};
    };
    // x runs fastest, then y, then z, the tight order in which GL reads a volume.
    Bytes volumeBytes;
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (uint8_t channel : texel(x, y, z))
                    volumeBytes.push_back(channel);
    const TextureID volume = NewTexture();
    Device().UploadTexture3D(volume, volumeBytes.data(), volumeBytes.size(), 4, 4, 4, kTexFormatRGBA32, 1, 0);

    const GLFunctions& gl = GL();
    const GLuint program = SliceTwoProgram();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_3D, GetTextureIDHashMap().Get(volume));
    // GL's default minification filter wants mipmaps and its default magnification filter blends
    // neighbours; nearest returns the single level's texels unchanged.
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glUseProgram(program);
    // glUniform1i acts on the program in use, so it has to come after glUseProgram.
    gl.glUniform1i(gl.glGetUniformLocation(program, "volume"), 0);
    // Four by four pixels put each pixel centre on a texel centre: x = 1 gives u = 1.5 / 4.
    gl.glViewport(0, 0, 4, 4);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glViewport(0, 0, 64, 64);
    gl.glUseProgram(0);
    gl.glDeleteProgram(program);
    gl.glBindTexture(GL_TEXTURE_3D, 0);
    // The calls above went straight to GL, so what the device remembers of the bindings, program
    // and viewport no longer holds.
    Device().InvalidateState();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(x, y), texel(x, y, 2)) << x << "," << y;
}

TEST_F(TextureUploadGLES30, UploadedTexelsSampleAsTheirSource)
{
    // ETC1 blocks go up natively and sample as the ETC2 decoder reads them.
    const Bytes etc = NoiseBytes(size_t(CalculateImageSize(8, 8, kTexFormatETC_RGB4)), 3);
    // Noise contains blocks that ETC2 reads in its added modes, so the ETC2 decoder has to supply
    // the expected texels.
    EXPECT_EQ(Sample(Upload(etc, 8, 8, kTexFormatETC_RGB4, 1), 8, 8), Decoded(kTexFormatETC2_RGB, etc, 8, 8));

    // A 6 x 6 level decoded in software: rows 8 pixels apart in the scratch buffer.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB] = false;
    // 6 x 6 takes 2 x 2 blocks of 8 bytes, 32 bytes in all.
    const Bytes odd = NoiseBytes(size_t(CalculateImageSize(6, 6, kTexFormatETC2_RGB)), 4);
    EXPECT_EQ(Sample(Upload(odd, 6, 6, kTexFormatETC2_RGB, 1), 6, 6), Decoded(kTexFormatETC2_RGB, odd, 6, 6));

    // ARGB32 and BGRA32 converted to RGBA32.
    const Rgba colors[4] = {{200, 10, 30, 255}, {0, 250, 60, 255}, {90, 20, 240, 255}, {255, 255, 0, 255}};
    struct Layout
    {
        TextureFormat format;
        // Entry i names the RGBA channel stored as byte i. {200, 10, 30, 255} is stored as 255,
        // 200, 10, 30 in ARGB32 and as 30, 10, 200, 255 in BGRA32.
        int order[4];
    };
    for (const Layout& layout :
         {Layout{kTexFormatARGB32, {3, 0, 1, 2}}, Layout{kTexFormatBGRA32, {2, 1, 0, 3}}})
    {
        SCOPED_TRACE(layout.format);
        Bytes data;
        for (const Rgba& color : colors)
            for (int channel : layout.order)
                data.push_back(color[channel]);
        EXPECT_EQ(Sample(Upload(data, 2, 2, layout.format, 1), 2, 2),
                  std::vector<Rgba>(std::begin(colors), std::end(colors)));
    }

    // sRGB mid-grey is decoded to linear when sampled; linear stays as it is.
    const Bytes grey(4 * 3, 128);
    // All four texels are the same grey, so one pixel is enough.
    const Rgba linear = Sample(Upload(grey, 2, 2, kTexFormatRGB24, 1, 0, 0), 1, 1)[0];
    const Rgba decodedGrey = Sample(Upload(grey, 2, 2, kTexFormatRGB24, 1, 0, 1), 1, 1)[0];
    EXPECT_EQ(linear, (Rgba{128, 128, 128, 255}));
    // The sRGB curve takes 128 to about 0.216, that is 55 of 255. One step of tolerance is left
    // for the rounding in GL.
    const int expected = int(std::lround(std::pow((128 / 255.0 + 0.055) / 1.055, 2.4) * 255.0));
    EXPECT_NEAR(decodedGrey[0], expected, 1);
    EXPECT_EQ(decodedGrey[0], decodedGrey[2]);
}

TEST_F(TextureUploadGLES30, SubRectanglesOfCompressedAndDecodedTexturesSampleRight)
{
    // A compressed rectangle into an sRGB texture names the sRGB format (GL refuses the linear
    // one there); it samples as the whole texture uploaded with those blocks.
    const Bytes whole = NoiseBytes(size_t(CalculateImageSize(8, 8, kTexFormatETC2_RGBA8)), 5);
    const Bytes zeros(whole.size(), 0);
    // Starting from zeros makes sure that matching texels can only come from the rectangle.
    const TextureID patched = Upload(zeros, 8, 8, kTexFormatETC2_RGBA8, 1, 0, 1);
    Device().UploadTextureSubData2D(patched, whole.data(), whole.size(), 0, 0, 0, 8, 8, kTexFormatETC2_RGBA8,
                                    1);
    const TextureID reference = Upload(whole, 8, 8, kTexFormatETC2_RGBA8, 1, 0, 1);
    // Compared with a second texture and not with Decoded, since both samples pass through the
    // same sRGB conversion.
    EXPECT_EQ(Sample(patched, 8, 8), Sample(reference, 8, 8));

    // A decoded 6 x 6 rectangle at (2, 2) of an 8 x 8 RGBA texture.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB] = false;
    const Bytes blocks = NoiseBytes(size_t(CalculateImageSize(6, 6, kTexFormatETC2_RGB)), 6);
    // The rectangle's format differs from the texture's: it is decoded to RGBA32 first. An offset
    // of 2 is possible for the same reason, as compressed blocks could only start at multiples of
    // 4.
    const TextureID target = Upload(Bytes(8 * 8 * 4, 0), 8, 8, kTexFormatRGBA32, 1);
    Device().UploadTextureSubData2D(target, blocks.data(), blocks.size(), 0, 2, 2, 6, 6, kTexFormatETC2_RGB,
                                    0);
    const std::vector<Rgba> pixels = Sample(target, 8, 8);
    const std::vector<Rgba> expected = Decoded(kTexFormatETC2_RGB, blocks, 6, 6);
    // Rectangle texel (0, 0) is found at pixel 2 * 8 + 2 = 18 of the drawing.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixels[size_t(y + 2) * 8 + size_t(x + 2)], expected[size_t(y) * 6 + size_t(x)])
                << x << "," << y;
}
} // namespace UploadGLES30
