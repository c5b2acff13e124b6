#pragma once

// The graphics device the frame draws through: the frame bracket, the lost-device state and
// its recovery, presentation and the frame statistics. One device exists at a time, created
// by the platform layer before the engine's graphics start and owned by it. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/TextureID.h"

class VBO;

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES30 = 11,
    // Accepts every program and draws nothing; the headless runner and the tests use it.
    kGfxRendererNull = 4,
};

class GfxDevice
{
public:
    virtual ~GfxDevice() = default;

    virtual GfxDeviceRenderer GetRenderer() const = 0;

    // Sets the inside-frame flag; EndFrame clears it.
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }

    // False while the device is lost; HandleInvalidState tries to recover and answers
    // whether the device is usable again.
    virtual bool IsValidState() const = 0;
    virtual bool HandleInvalidState() = 0;

    // Hands the finished frame to the platform's present step.
    virtual void PresentToScreen() = 0;
    virtual void PresentFrame() { PresentToScreen(); }
    // True when the device presents each frame at its own end, outside the player loop's
    // frame start (the OpenGL ES devices); when false the player loop presents the pending
    // frame and resets the frame statistics at the start of the next one.
    virtual bool PresentsOutsidePlayerLoop() const = 0;
    virtual void ResetFrameStats() = 0;
    // Drops the cached render state (after a level load).
    virtual void InvalidateState() = 0;
    // Waits until the GPU has finished all submitted work.
    virtual void FinishRendering() = 0;
    // Empty when the GPU is usable, else the reason.
    virtual core::string CheckGPUSupported() const = 0;
    // Reads a rectangle of the current frame buffer into width x height RGBA 8-bit pixels,
    // bottom row first. False when the device cannot read it.
    virtual bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) = 0;

    // How many frames the device may queue ahead of the GPU; -1, the starting value, lets
    // the driver choose. The script setter clamps to -1..10 before it gets here.
    virtual void SetMaxBufferedFrames(int32_t frames) { m_MaxBufferedFrames = frames; }
    int32_t GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }

    // Sets the object's matrix, then its normal handling from its transform type: bits 0-1
    // the normalisation (0 none, 1 uniform scale, 2 non-uniform scale), bit 2 set when the
    // object is mirrored.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetNormalizationBackface(int32_t normalization, bool backface) = 0;

    // Texture identifiers: handed out by the process-wide counter (any thread), never
    // freed; the API texture name behind each is kept in the native texture map.
    virtual TextureID CreateTextureID() { return ::CreateTextureID(); }
    virtual void FreeTextureID(TextureID) {}
    virtual void RegisterNativeTexture(TextureID id, uint32_t name);
    // The API texture name of the identifier, 0 when none is registered.
    virtual uint32_t GetNativeTextureID(TextureID id);

    // Destroys a vertex buffer the device made; null is ignored.
    virtual void DeleteVBO(VBO* vbo);
    // Gives back the token of a batch for devices that fence mesh memory; the OpenGL ES
    // devices and the null device ignore it.
    virtual void ReleaseBatchToken(uintptr_t token) { (void)token; }

private:
    bool m_InsideFrame = false;
    int32_t m_MaxBufferedFrames = -1;
};

// The current device, or null before the platform created one.
GfxDevice* GetGfxDevice();
bool IsGfxDevice();
// The platform layer stores its device (null when it destroyed it); the caller owns it.
void SetGfxDevice(GfxDevice* device);
// The device the OpenGL ES code makes its own internal calls on. No device ever stands in
// front of the real one here, so it is the current device.
GfxDevice* GetRealGfxDevice();

// Converts an OpenGL-style projection (column-major) for a device without OpenGL
// conventions: with invertY the second row is negated, then the third row becomes the mean
// of itself and the fourth (depth -1..1 becomes 0..1). Unchanged when usesOpenGLConventions.
void CalculateDeviceProjectionMatrix(float matrix[16], bool usesOpenGLConventions, bool invertY);
