#pragma once

// Pixel-exact rectangles, viewports and matrices for the device, and records that put the
// device's matrices back. Screen space has its origin at the bottom left. Main thread.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class Camera;
class GfxDevice;

// Rounds the corner and the right and top edges (not the sizes) to whole pixels.
RectInt RectfToRectInt(const Rectf& rect);
// The device viewport of a float rect: the corner rounded, the sizes rounded, then flipped
// to the device's convention.
void SetGLViewport(const Rectf& rect);
// Mirrors the rect vertically within the screen height, unless a render texture is active or
// the device keeps the OpenGL conventions without an inverted projection.
void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect);
// The half-pixel offset of devices that use one, (0, 0) for the others.
Vector2f GetPixelCenterOffset(const GfxDevice& device);
void ApplyPixelCenterOffset(const GfxDevice& device, bool invertY, Matrix4x4f& matrix);
// An orthographic projection of the rect's pixels, depths -1 to 100.
Matrix4x4f GetPixelMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool resetView, bool invertY);
// A projection of the unit square over the viewport, view identity.
void LoadFullScreenOrtho(float nearPlane, float farPlane, bool noOffset, GfxDevice& device);
// The six planes of the device's projection times its view matrix, into the built-in
// vectors "vexel_CameraWorldClipPlanes0" to "vexel_CameraWorldClipPlanes5".
void SetCameraWorldClipPlanes(GfxDevice& device);
// The camera's pixel rect, or (0, 0, window width, window height) without a camera.
Rectf GetCameraOrWindowRect(const Camera* camera);

// The device's view, world and projection matrices, put back when the record goes.
class DeviceMVPMatricesState
{
public:
    explicit DeviceMVPMatricesState(GfxDevice& device);
    ~DeviceMVPMatricesState();
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
};

// The device's view and projection matrices, put back when the record goes.
class DeviceViewProjMatricesState
{
public:
    explicit DeviceViewProjMatricesState(GfxDevice& device);
    ~DeviceViewProjMatricesState();
    DeviceViewProjMatricesState(const DeviceViewProjMatricesState&) = delete;
    DeviceViewProjMatricesState& operator=(const DeviceViewProjMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
