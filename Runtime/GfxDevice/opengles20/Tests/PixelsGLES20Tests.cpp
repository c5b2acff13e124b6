// Scenes drawn through the OpenGL ES 2.0 device onto the 64 x 64 surface, checked pixel by
// pixel (exact bytes or within one): buffers lost and uploaded again, a texture times the vertex
// colour, a renderer's property overrides on a GLSL program, and a render target sampled in a
// second pass. The scenes both devices draw alike are checked on both (CrossDevicePixelsTests).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

// Gives each scene the same start, a flat projection over a black surface, so a pixel that no draw
// touched is known to be black.
class PixelsGLES20 : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to leave by
        // itself before it touches the device.
        if (IsSkipped())
            return;
        SetFlatDrawing();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }

    // The scenes that call this expect a drawn pixel to hold the source colour alone, whatever was
    // there before.
    void Opaque(int32_t alphaTest = 0, float alphaRef = 0.0f)
    {
        GfxBlendStateDesc desc;
        desc.srcBlend = desc.srcBlendAlpha = 1;
        desc.dstBlend = desc.dstBlendAlpha = 0;
        desc.alphaTest = alphaTest;
        Device().SetBlendState(Device().CreateBlendState(desc), alphaRef);
    }

    // A quad from (x0, y0) to (x1, y1) at eye depth z, colours bottom-left, bottom-right,
    // top-right, top-left.
    void Quad(float x0, float y0, float x1, float y1, float z, const ColorRGBAf (&colors)[4])
    {
        // The corners run in the same order as the colours, so one index serves both arrays.
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        Device().ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < 4; ++i)
        {
            Device().ImmediateColor(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
            Device().ImmediateVertex(corners[i][0], corners[i][1], z);
        }
        Device().ImmediateEnd();
    }

    void ExpectPixel(int x, int y, Rgba expected)
    {
        // Only red, green and blue are compared. The casts to int make the message print a channel
        // as a number and not as a character, and a failed channel does not stop the others from
        // being checked.
        const Rgba actual = Pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), 1)
                << "pixel " << x << "," << y << " channel " << c << ": " << int(actual[c]);
    }
};

TEST_F(PixelsGLES20, AfterAReloadEveryBufferIsLostAndAReuploadDrawsTheSamePixels)
{
    Opaque();
    GLES2VBO* vbo = static_cast<GLES2VBO*>(Device().CreateVBO());
    struct Vertex
    {
        // Three 4-byte floats and four colour bytes make 16 bytes a vertex, with the colour at
        // byte 12. The channel and stream descriptions below have to match this layout.
        float position[3];
        uint8_t color[4];
    };
    const Vertex vertices[4] = {{{8, 8, -1}, {255, 0, 0, 255}},
                                {{56, 8, -1}, {0, 255, 0, 255}},
                                {{56, 56, -1}, {0, 0, 255, 255}},
                                {{8, 56, -1}, {255, 255, 0, 255}}};
    // Two triangles that share the diagonal from the red corner 0 to the blue corner 2.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VertexUploadRecord record;
    record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    record.channels[kShaderChannelColor] = ChannelInfo{0, 12, 2, 1};
    // The mask has one bit for each channel found in the stream, and the stride is the whole
    // vertex.
    record.streams[0] =
        StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 0, sizeof(Vertex), 0};
    // The record only points at the local array, which is in scope for both uploads.
    record.data = reinterpret_cast<const uint8_t*>(vertices);
    record.dataSize = sizeof(vertices);
    record.vertexCount = 4;
    // Clears before drawing, so each capture holds the pixels of its own draw and two captures can
    // be compared byte for byte.
    const auto draw = [&]
    {
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        vbo->DrawVBO(PositionColorChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
        std::array<uint8_t, 64 * 64 * 4> pixels{};
        EXPECT_TRUE(Device().CaptureScreenshot(0, 0, 64, 64, pixels.data()));
        return pixels;
    };
    vbo->UpdateVertexData(record);
    vbo->UpdateIndexData(IndexBufferData{indices, 6, 1});
    const auto before = draw();
    // Byte 8320 is the red of pixel (32, 32), and three further on is its alpha. The pixel lies
    // near the diagonal, about halfway from red to blue, so its red is well above 0. This keeps
    // the later comparison from passing on two empty images.
    EXPECT_EQ(before[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_NE(before[(32 * 64 + 32) * 4], 0);

    Device().ReloadResources();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_TRUE(vbo->IsIndexBufferLost());
    // Matrices, blending and depth state are set up again after the reload, so the second draw
    // runs under known state and the comparison is about the buffers.
    SetPixelSpace();
    Opaque();
    GfxDepthStateDesc noDepth;
    noDepth.depthWrite = false;
    Device().SetDepthState(Device().CreateDepthState(noDepth));
    // Vertices and indices were both lost, so both have to be uploaded before the next draw.
    vbo->UpdateVertexData(record);
    vbo->UpdateIndexData(IndexBufferData{indices, 6, 1});
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    EXPECT_EQ(draw(), before);
    Device().DeleteVBO(vbo);
}

// A 2 x 2 texture of four colours, point-sampled and clamped.
TextureID FourTexels(GfxDeviceGLES20& device, const std::array<Rgba, 4>& texels)
{
    // Texels are laid down row by row, so texel (i, j) is entry j * 2 + i, the index the product
    // check uses.
    std::vector<uint8_t> bytes;
    for (const Rgba& texel : texels)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    const TextureID texture = CreateTextureID();
    // The byte vector ends with this function, so the upload has to have taken the pixels by the
    // time it returns.
    device.UploadTexture2D(texture, 2, bytes.data(), bytes.size(), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    return texture;
}

// Draws the same quad by three routes, each expected to give the same product: a stage with its
// texture ID given directly, the same stage with the texture looked up by name, and a GLSL
// program.
TEST_F(PixelsGLES20, ATextureModulatedByTheVertexColourGivesTheirProduct)
{
    Opaque();
    const std::array<Rgba, 4> texels = {Rgba{200, 100, 40, 255}, Rgba{255, 255, 255, 255},
                                        Rgba{0, 60, 120, 255}, Rgba{90, 180, 250, 255}};
    const TextureID texture = FourTexels(Device(), texels);
    const ColorRGBAf tint{0.5f, 0.25f, 1.0f, 1.0f};
    const auto expectProduct = [&]
    {
        // Texel (i, j) covers the quad's quarter from (8 + 24i, 8 + 24j).
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
            {
                // Texel 0 is (200, 100, 40); times the tint (0.5, 0.25, 1) and rounded it gives
                // (100, 25, 40). The points 20 and 44 are the middles of the ranges 8 to 32 and 32
                // to 56, well away from the texel edges.
                const Rgba& texel = texels[size_t(j * 2 + i)];
                ExpectPixel(20 + 24 * i, 20 + 24 * j,
                            {uint8_t(texel[0] * tint.r + 0.5f), uint8_t(texel[1] * tint.g + 0.5f),
                             uint8_t(texel[2] * tint.b + 0.5f), 255});
            }
    };
    {
        SCOPED_TRACE("fixed-function stage: texture times primary colour");
        constexpr uint32_t kTextureTimesPrimary = (1u << 16) | (1u << 8) | 3u | (1u << 24);
        GfxTextureStage stage;
        stage.colorCombiner = stage.alphaCombiner = kTextureTimesPrimary;
        TextureCombiners combiners;
        combiners.stageCount = 1;
        // The combiners point at the local stage and do not copy it here, so the texture name
        // written to the stage further down is seen through the same combiners.
        combiners.stages = &stage;
        TexEnvData slot;
        slot.textureID = texture;
        slot.flags = 2 | kTexEnvIdentityMatrix;
        const Vector4f constant(0, 0, 0, 0);
        const auto drawQuad = [&]
        {
            Device().ImmediateBegin(kPrimitiveQuads);
            // Each row is x, y, u, v. The coordinates run from 0 to 1 over 48 pixels, so a texel
            // covers 24 pixels each way.
            const float corners[4][4] = {{8, 8, 0, 0}, {56, 8, 1, 0}, {56, 56, 1, 1}, {8, 56, 0, 1}};
            for (const auto& corner : corners)
            {
                Device().ImmediateColor(tint.r, tint.g, tint.b, tint.a);
                Device().ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
                Device().ImmediateVertex(corner[0], corner[1], -1.0f);
            }
            Device().ImmediateEnd();
        };
        Device().SetTextureCombinersThreadable(combiners, &slot, &constant);
        drawQuad();
        expectProduct();

        SCOPED_TRACE("the same stage with its texture resolved from a pass's sheet");
        // Wipes the first route's result; otherwise the second could pass on the old pixels.
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // An empty set of combiners takes the directly given texture out of use, so the next draw
        // depends on the lookup in the sheet.
        Device().SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
        FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        stage.textureName = mainTex.index;
        ShaderKit::PropertySheet sheet;
        sheet.SetTextureByID(mainTex, texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
        Device().SetTextureCombiners(&combiners, &sheet);
        drawQuad();
        expectProduct();
    }
    {
        SCOPED_TRACE("GLSL program");
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // The drawing ends with this block, before the texture it was given is deleted.
        TexturedDrawing drawing(Device(), texture);
        drawing.Quad(8, 8, 56, 56, tint);
        expectProduct();
    }
    Device().DeleteTexture(texture);
}

TEST_F(PixelsGLES20, ARenderersPropertyOverridesReachOnlyTheNextDrawOfItsProgram)
{
    Opaque();
    const Rgba own{200, 100, 40, 255};
    const Rgba other{0, 60, 120, 255};
    // All four texels are alike because the shader samples at (0.5, 0.5), where the four meet and
    // point sampling could pick any of them.
    const TextureID ownTexture = FourTexels(Device(), {own, own, own, own});
    const TextureID otherTexture = FourTexels(Device(), {other, other, other, other});
    GpuProgramCreationRecord record;
    GpuProgram* program =
        Device().CreateGpuProgram("!!GLES#ifdef VERTEX\n"
                                  "attribute vec4 _glesVertex;\n"
                                  "uniform mat4 glstate_matrix_mvp;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                  "#endif\n#ifdef FRAGMENT\n"
                                  "uniform sampler2D _MainTex;\n"
                                  "uniform mediump vec4 _Tint;\n"
                                  "uniform mediump mat4 _Swizzle;\n"
                                  "void main() {\n"
                                  "    gl_FragColor = _Swizzle * (texture2D(_MainTex, vec2(0.5)) * _Tint);\n"
                                  "}\n#endif\n",
                                  record);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    // A reference to the parameters reached through the record, so the record has to outlive every
    // use of it below.
    GpuProgramParameters& params = *record.GetParameters();
    params.MakeReady();

    // The pass's own values: the first texture, no tint, no swizzle.
    FastPropertyName mainTex, tint, swizzle;
    mainTex.Init("_MainTex");
    tint.Init("_Tint");
    swizzle.Init("_Swizzle");
    // With an identity matrix and a tint of ones, the shader returns the texture's colour
    // unchanged, so a draw without overrides shows exactly (200, 100, 40).
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ShaderKit::PropertySheet sheet;
    sheet.SetTextureByID(mainTex, ownTexture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
    sheet.SetVector(tint, Vector4f(1, 1, 1, 1));
    sheet.SetValueArray(swizzle, 16, identity);
    // Sized by the parameters themselves and then filled from the sheet. The same buffer is handed
    // over each time the program is bound, so it has to stay alive and unchanged through all the
    // cases.
    std::vector<uint8_t> values(static_cast<size_t>(params.GetValuesSize()));
    params.PrepareValues(PropertySheetValueSource(sheet), values.data(), values.data(),
                         values.data() + values.size(), nullptr, nullptr);
    // The three arrays run in parallel: entry 1 of each belongs to the one program, whose source
    // holds both the vertex and the fragment stage.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program, nullptr};
    const GpuProgramParameters* paramSets[kShaderTypeCount] = {nullptr, &params, nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data(), nullptr};
    const auto draw = [&](Rgba expected)
    {
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        Quad(0, 0, 64, 64, -1.0f, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
        ExpectPixel(32, 32, expected);
    };

    // Floats 0-3 a half tint, 4-19 a swizzle of red and blue, 20 the other texture's ID.
    std::vector<float> floats = {0.5f, 0.5f, 0.5f, 1.0f, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    // Copies the ID's bytes as they are; an assignment would convert the number to a float and
    // change its bits.
    std::memcpy(&floats[20], &otherTexture, sizeof(otherTexture));
    struct Case
    {
        const char* what;
        // The second and third numbers are the shape, 1 by 4 or 4 by 4, and the last is the index
        // in the floats where the values begin.
        PropertyBlockRecord record;
        Rgba expected;
    };
    // The half tint turns (200, 100, 40) into (100, 50, 20), and the matrix swaps red and blue to
    // give (40, 100, 200). There are 21 floats, so a vector from 19 would need index 22 and a
    // matrix from 8 would need index 23; both are ignored as a whole. A wrong shape or an unknown
    // name likewise leaves the pass's own values.
    const Case cases[] = {
        {"a vector", {tint.index, 1, 4, 0, 1, 0}, {100, 50, 20, 255}},
        {"a matrix", {swizzle.index, 4, 4, 0, 1, 4}, {40, 100, 200, 255}},
        {"a texture", {mainTex.index, 1, 1, 2, 1, 20}, other},
        {"a matrix for a vector parameter", {tint.index, 4, 4, 0, 1, 4}, own},
        {"a vector whose values run past the floats", {tint.index, 1, 4, 0, 1, 19}, own},
        {"a matrix whose values run past the floats", {swizzle.index, 4, 4, 0, 1, 8}, own},
        {"a name the program lacks", {swizzle.index + 1000, 1, 4, 0, 1, 0}, own},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The program is bound before the overrides are handed over, because they apply to the
        // program bound at the next draw.
        Device().SetShadersThreadable(programs, paramSets, buffers);
        Device().SetMaterialProperties(&c.record, 1, floats.data(), floats.size());
        draw(c.expected);
        // Applied once: the next draw has the pass's own values again.
        draw(own);
    }

    SCOPED_TRACE("overrides handed over while no program is bound are dropped at the next draw");
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    Device().SetShadersThreadable(none, noParams, noBuffers);
    // The half tint would show as (100, 50, 20) if it outlived the draw without a program.
    Device().SetMaterialProperties(&cases[0].record, 1, floats.data(), floats.size());
    Quad(0, 0, 64, 64, -1.0f, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    Device().SetShadersThreadable(programs, paramSets, buffers);
    draw(own);

    // Unbinds the program and its value buffer before the program is destroyed.
    Device().SetShadersThreadable(none, noParams, noBuffers);
    Device().DestroyGpuProgram(program);
    Device().DeleteTexture(ownTexture);
    Device().DeleteTexture(otherTexture);
}

TEST_F(PixelsGLES20, ATargetRenderedIntoThenSampledInASecondPassShowsItsContents)
{
    Opaque();
    const TextureID texture = CreateTextureID();
    RenderSurfaceHandle target =
        Device().CreateRenderColorSurface(texture, 16, 16, 1, 0, 2, kRTFormatARGB32, 0);
    ASSERT_NE(target, nullptr);
    Device().SetRenderTargets(1, &target, nullptr, 0, -1);
    // The projection has to match the 16 x 16 target, so that one unit is one of its pixels.
    SetFlatDrawing(16, 16);
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    // Four quarters of the target, each its own colour, untextured (creating the surface
    // bound its texture).
    Device().SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
    const ColorRGBAf quarters[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int q = 0; q < 4; ++q)
    {
        // Quarter q sits at column q % 2 and row q / 2, so quarter 3 starts at (8, 8).
        const float x = float(q % 2 * 8), y = float(q / 2 * 8);
        const ColorRGBAf& c = quarters[q];
        Quad(x, y, x + 8, y + 8, -1.0f, {c, c, c, c});
    }

    // Rendering moves back to the surface first: in GL, sampling a texture attached to the
    // framebuffer being drawn into gives undefined results.
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, -1);
    SetFlatDrawing();
    // The same arguments as in FourTexels, so each texel arrives unblended.
    Device().SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    {
        TexturedDrawing drawing(Device(), texture);
        // One texel per pixel.
        drawing.Quad(24, 24, 40, 40);
    }
    for (int q = 0; q < 4; ++q)
    {
        const ColorRGBAf& c = quarters[q];
        const Rgba expected{uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255};
        // Checks the first and last pixel of each 8 x 8 quarter, so a shift of one pixel or a flip
        // would show.
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{7, 7}})
            ExpectPixel(24 + q % 2 * 8 + dx, 24 + q / 2 * 8 + dy, expected);
    }
    // The quad covers pixels 24 to 39, so 23 and 40 are the nearest ones outside it and stay
    // black.
    ExpectPixel(23, 23, {0, 0, 0, 255});
    ExpectPixel(40, 40, {0, 0, 0, 255});
    Device().DestroyRenderSurface(target);
}
} // namespace
