// Passes with GLSL programs drawn through the OpenGL ES 2.0 device onto the 64 x 64 surface.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
using namespace ShaderKit;

// Both stages share one text and are told apart by the VERTEX and FRAGMENT defines. The program
// copies the vertex colour and has no fog of its own, so green in the result can only come from
// the pass's fog state.
const char* const kVertexColourProgram = "!!GLES#ifdef VERTEX\n"
                                         "attribute vec4 _glesVertex;\n"
                                         "attribute vec4 _glesColor;\n"
                                         "uniform mat4 glstate_matrix_mvp;\n"
                                         "varying vec4 color;\n"
                                         "void main() {\n"
                                         "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                         "    color = _glesColor;\n"
                                         "}\n#endif\n"
                                         "#ifdef FRAGMENT\n"
                                         "varying vec4 color;\n"
                                         "void main() { gl_FragColor = color; }\n"
                                         "#endif\n";

class ShaderStateGLES20Test : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A skipped base leaves the sheet and the pass null. TearDown() tests the same condition
        // before it releases them.
        if (IsSkipped())
            return;
        CreateGlobalPropertySheet();
        m_Sheet = VEXEL_NEW(PropertySheet, kMemShader);
        m_Pass = VEXEL_NEW(Pass, kMemShader, kPassNormal);
        // Flat shapes drawn in any order: no culling, no depth test.
        m_Pass->GetState().cull = FloatVal{0.0f};
        m_Pass->GetState().depthTest = FloatVal{0.0f};
        SetFlatDrawing();
        Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_Pass->Release();
            m_Sheet->ReleaseWithLabel(kMemShader);
            ReleaseGlobalPropertySheet();
        }
        GLES20DeviceTest::TearDown();
    }

    // The pass's vertex program, one variant made from `text` on the device.
    void SetVertexProgram(const char* text)
    {
        Program* program = VEXEL_NEW(Program, kMemShader, 1, kProgramKindVertex);
        program->AddSubProgram(VEXEL_NEW(SubProgram, kMemShader, core::string(text), nullptr), 0, 0);
        m_Pass->SetProgram(kProgramKindVertex, program);
        // Drops the reference from creation; the pass goes on using the program, so it holds one
        // of its own.
        program->Release();
    }

    // A red quad over the columns x0..x1 at eye depth z.
    void RedQuad(float x0, float x1, float z)
    {
        const float corners[4][2] = {{x0, 0}, {x1, 0}, {x1, 64}, {x0, 64}};
        Device().ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            Device().ImmediateColor(1, 0, 0, 1);
            Device().ImmediateVertex(corner[0], corner[1], z);
        }
        Device().ImmediateEnd();
    }

    // Allows a difference of 1 per channel for rounding and leaves alpha unchecked, though
    // `expected` has a value for it.
    void ExpectPixel(int x, int y, std::array<uint8_t, 4> expected)
    {
        const std::array<uint8_t, 4> actual = Pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), 1)
                << "pixel " << x << "," << y << " channel " << c << ": " << int(actual[c]);
    }

    PropertySheet* m_Sheet = nullptr;
    Pass* m_Pass = nullptr;
};

TEST_F(ShaderStateGLES20Test, AFoggedPassGivesItsGlslProgramTheFogColourAtFarDepth)
{
    SetVertexProgram(kVertexColourProgram);
    ShaderState& state = m_Pass->GetState();
    state.fogMode = kGfxFogLinear;
    state.fogColor = VectorVal::Constant(0, 1, 0, 1);
    // The programs fog by clip-space depth: -1 at the near plane, 1 at the far one.
    state.fogStart = FloatVal{-0.5f};
    // Linear fog over a range of 1 leaves a share of 0.5 - depth of the program's colour, clamped
    // to 0..1. The quad at -99.9 lies close to the far plane, where 0.5 - 1 clamps to 0 and gives
    // pure green; the one at -0.2 comes out below -0.5 in clip depth and stays red.
    state.fogEnd = FloatVal{0.5f};
    // Stops the test on failure, since without an active program the pixels would say nothing
    // about its fog.
    ASSERT_NE(m_Pass->ApplyPass(0, *m_Sheet, nullptr), nullptr);
    ASSERT_TRUE(Device().IsShaderActive());
    RedQuad(0, 32, -99.9f);
    RedQuad(32, 64, -0.2f);
    ExpectPixel(16, 32, {0, 255, 0, 255});
    ExpectPixel(48, 32, {255, 0, 0, 255});

    // The same pass without fog draws the program's own colour at any depth.
    state.fogMode = 0;
    // Changed state reaches the device when the pass is applied again. The depth test is off, so
    // the new quad covers the green one at the same depth.
    m_Pass->ApplyPass(0, *m_Sheet, nullptr);
    RedQuad(0, 32, -99.9f);
    ExpectPixel(16, 32, {255, 0, 0, 255});
}
} // namespace
