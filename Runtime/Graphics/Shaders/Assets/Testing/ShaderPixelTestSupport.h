#pragma once

// The OpenGL ES 2.0 device fixture with what building and drawing shader assets needs: the
// global property sheet and a script mapper at its context index for the test, the graphics
// caps restored after it, flat shapes with blending off. FullQuad draws over the whole 64 x 64
// surface with whatever pass is set.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

class ShaderPixelTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        m_SavedCaps = GetGraphicsCaps();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        SetFlatDrawing();
        SetOpaqueBlending();
    }
    // Fixtures that made shaders delete them first.
    void TearDown() override
    {
        if (!IsSkipped())
        {
            DeleteObject(m_Mapper);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            // The error form's programs and states belong to this test's device.
            Shader::DestroyErrorShaderForm();
            ShaderKit::ReleaseGlobalPropertySheet();
            GetGraphicsCaps() = m_SavedCaps;
        }
        GLES20DeviceTest::TearDown();
    }

    // A quad over the whole surface at eye depth `eyeDepth`, wound clockwise: the front face of
    // the engine's meshes. The projection's planes are at 0.1 and 100.
    void FullQuad(float eyeDepth = -1.0f)
    {
        const float corners[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
        Device().ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
            Device().ImmediateVertex(corner[0], corner[1], eyeDepth);
        Device().ImmediateEnd();
    }

    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
};
