#pragma once

// The fixtures of the OpenGL ES device tests that need the OpenGL ES 3.0 device: a device of
// the test's own on the shared 64 x 64 context, installed as the current device, every GL call
// checked for errors; the capabilities filled for the device's API first. GLESDeviceTest makes
// either device (2 or 3); GLES30DeviceTest the OpenGL ES 3.0 one; BothGLESDevicesTest is
// parametrised by the API, for rules both devices follow. Each test ends with the process's
// buffer pool emptied. Helpers read pixels and set up flat drawing in pixel coordinates.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

class GLESDeviceTest : public GLESContextTest
{
protected:
    void TearDown() override;

    // Makes the device of the API (2 or 3) after the capabilities of that API; an OpenGL ES 2.0
    // device after an OpenGL ES 3.0 one keeps the capabilities of 3.0.
    void MakeDevice(int api);
    // Deletes the device (if any) and empties the buffer pool.
    void DestroyDevice();
    GfxDevice& Device() { return *m_Device; }
    // The body both devices share (GLES/GfxDeviceGLES.h).
    GfxDeviceGLES& SharedDevice() { return static_cast<GfxDeviceGLES&>(*m_Device); }
    // Both OpenGL ES devices also take calls of the render thread's interface.
    GfxThreadableDevice& ThreadableDevice() { return static_cast<GfxThreadableDevice&>(*m_Device); }
    int Api() const { return m_Api; }
    // The sum of every entry's calls since the last ResetCounts.
    int TotalCalls();
    // The RGBA bytes of the whole surface, bottom row first (one pixel: Pixel).
    std::vector<uint8_t> Pixels();
    // Pixel coordinates map to the 64 x 64 viewport: an orthographic projection over it, eye
    // depths 0.1 to 100 in front of the camera; view and world the identity.
    void SetPixelSpace();
    // Pixel space, no depth writes and no culling: flat shapes drawn in any order.
    void SetFlatDrawing();
    void SetOpaqueBlending() { GLESContextTest::SetOpaqueBlending(Device()); }

private:
    GfxDevice* m_Device = nullptr;
    int m_Api = 0;
};

class GLES30DeviceTest : public GLESDeviceTest
{
protected:
    void SetUp() override;
    GfxDeviceGLES30& Device30() { return static_cast<GfxDeviceGLES30&>(Device()); }
};

class BothGLESDevicesTest : public GLESDeviceTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override;
};

// "ES2" or "ES3", for parametrised test names.
std::string GLESApiName(const ::testing::TestParamInfo<int>& info);
