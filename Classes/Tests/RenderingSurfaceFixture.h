/*
 * A test calls Start to put a context, a device and the detected features in place, then Recreate
 * to build the surface it inspects through the static helpers. The device and the features are
 * process-wide settings, so TearDown puts them back for the next test. The helpers bind the
 * framebuffer they are given and leave it bound, so a test that depends on a binding must set it
 * afterwards.
 */
#pragma once

// Test support for the rendering surfaces: a headless host with a context of the asked API,
// the least device for it as the engine's, the context's features and a zeroed surface on a
// drawable, and the GL checks and pixel access the tests use.

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

using Pixel = std::array<uint8_t, 4>;

class SurfaceTest : public ::testing::Test
{
protected:
    // The context comes first, since the device and the feature detection need one to query. A
    // failed assertion returns from Start only; m_Device then stays null, which TearDown accepts.
    void Start(int api)
    {
        ASSERT_EQ(m_Host.CreateMainContext(api), api);
        m_Device = api == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
        SetSurfaceGLFeatures(DetectSurfaceGLFeatures(api));
        m_Surface.layer = &m_Drawable;
        m_Surface.context = &m_Host.GetContext();
    }
    void TearDown() override
    {
        // The GL objects go while m_Host still holds their context: members are destroyed only
        // after TearDown.
        DestroyAllRenderingSurfaceGroups(m_Surface);
        SetSurfaceGLFeatures({});
        // Cleared before the delete so that the global never points at a freed device.
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            VEXEL_DELETE(m_Device, kMemGfxDevice);
    }

    RebuiltSurfaceGroups Recreate(const RenderingSurfaceRequest& request)
    {
        return RecreateRenderingSurface(m_Surface, request, 640, 1136);
    }

    static bool IsComplete(GLuint framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    static GLuint Attached(GLuint framebuffer, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Starting at 0 makes an empty attachment point read as 0 even if the query writes
        // nothing.
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return static_cast<GLuint>(name);
    }
    static void Clear(GLuint framebuffer, const Pixel& colour)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static Pixel Read(GLuint framebuffer, int32_t x, int32_t y)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        Pixel pixel{};
        // One RGBA pixel of bytes fills the four-byte array exactly.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    HeadlessHost m_Host{640, 1136};
    GfxDevice* m_Device = nullptr;
    Drawable m_Drawable;
    VexelRenderingSurface m_Surface;
};
