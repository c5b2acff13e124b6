/*
 * Turns float rects into device viewports, pixel projections and clip-plane vectors. SetGLViewport
 * rounds a rect, mirrors it where the device needs that and then sets it; LoadPixelMatrix builds a
 * projection, shifts it by the half-pixel offset and loads it. The matrix loaders overwrite device
 * state without saving it, so a state record held around them puts the matrices back and
 * recomputes the clip planes.
 */
#include "Runtime/Graphics/Camera/PixelUtilities.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"

namespace
{
// Truncation of a value already offset by 0.5; NaN gives 0 and the int range saturates.
int32_t TruncateToInt(float value)
{
    // Only NaN differs from itself; std::clamp would pass it on to a cast that is undefined for
    // it.
    if (!(value == value))
        return 0;
    // The bound is the largest float below 2^31; 2147483647 would become 2^31 as a float and
    // overflow the cast.
    return static_cast<int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

// floor(v + 0.5), computed as the truncation of v + 0.5 moved down first when negative.
int32_t RoundToInt(float value)
{
    float shifted = value + 0.5f;
    // The cast truncates towards zero, so negatives move down first: -1.2 gives -0.7, then about
    // -1.7, then -1, where truncating -0.7 would give 0.
    if (shifted < 0.0f)
        shifted -= 0.99999994f;
    return TruncateToInt(shifted);
}

// Negative values give 0.
int32_t RoundToUnsigned(float value)
{
    return std::max(0, TruncateToInt(value + 0.5f));
}
} // namespace

RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt result;
    result.x = RoundToInt(rect.x);
    result.y = RoundToInt(rect.y);
    // Rounding edges lets neighbours at non-negative coordinates meet without a gap: x 0.4 with
    // width 1.2 ends at 1.6, so the width is 2 - 0 = 2, and a rect starting at 1.6 begins at 2.
    result.width = RoundToUnsigned(rect.x + rect.width) - result.x;
    result.height = RoundToUnsigned(rect.y + rect.height) - result.y;
    return result;
}

void SetGLViewport(const Rectf& rect)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The size is rounded on its own, whatever the position: x 0.4 with width 1.2 gives width 1
    // here.
    RectInt viewport{RoundToInt(rect.x), RoundToInt(rect.y), RoundToUnsigned(rect.width),
                     RoundToUnsigned(rect.height)};
    FlipScreenRectIfNeeded(*device, viewport);
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect)
{
    // Devices of the OpenGL conventions share the screen's bottom-left origin: they flip only
    // under an inverted projection.
    if (device.GetActiveRenderTexture() != nullptr ||
        (device.UsesOpenGLTextureCoords() && !device.GetInvertProjection()))
        return;
    const ScreenManager* screen = GetScreenManager();
    const int32_t screenHeight = screen != nullptr ? screen->GetHeight() : 0;
    const int32_t a = screenHeight - rect.y;
    const int32_t b = a - rect.height;
    // With screen height 600, y 100 and height 200 the mirrored edges are 500 and 300, giving y
    // 300 and height 200. An edge below 0 is cut off, and the height shrinks because it uses the
    // clamped y: edges 100 and -100 give y 0, height 100.
    rect.y = std::max(std::min(a, b), 0);
    rect.height = std::max(a, b) - rect.y;
}

Vector2f GetPixelCenterOffset(const GfxDevice& device)
{
    if (!device.UsesHalfTexelOffset())
        return Vector2f(0.0f, 0.0f);
    return Vector2f(0.5f, device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f);
}

void ApplyPixelCenterOffset(const GfxDevice& device, bool invertY, Matrix4x4f& matrix)
{
    Vector2f offset = GetPixelCenterOffset(device);
    if (invertY)
        offset.y = -offset.y;
    // For a rect from x 0 to 200 the scale is 0.01, so an offset of 0.5 moves the translation from
    // -1 to -1.005. Only the diagonal is read, so the matrix must have no rotation or skew.
    matrix.Get(0, 3) -= matrix.Get(0, 0) * offset.x;
    matrix.Get(1, 3) -= offset.y * matrix.Get(1, 1);
}

Matrix4x4f GetPixelMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool resetView, bool invertY)
{
    Matrix4x4f matrix = GetPixelMatrix(rect);
    ApplyPixelCenterOffset(device, invertY, matrix);
    device.SetProjectionMatrix(matrix);
    if (resetView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadFullScreenOrtho(float nearPlane, float farPlane, bool noOffset, GfxDevice& device)
{
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (device.UsesHalfTexelOffset() && !noOffset)
    {
        int32_t viewport[4] = {};
        device.GetViewport(viewport);
        // Half a pixel as a fraction of the viewport, since the projection spans one unit: width
        // 800 gives 0.000625. The zero test avoids a division by zero.
        offsetX = viewport[2] != 0 ? 0.5f / static_cast<float>(viewport[2]) : 0.0f;
        offsetY = viewport[3] != 0 ? 0.5f / static_cast<float>(viewport[3]) : 0.0f;
        if (device.GetActiveRenderTexture() == nullptr)
            offsetY = -offsetY;
    }
    Matrix4x4f matrix;
    matrix.SetOrtho(offsetX, offsetX + 1.0f, offsetY, offsetY + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(matrix);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    // The built-in tables are sorted once; the index found first stays right.
    static int32_t s_FirstPlane = -1;
    // Only plane 0 is looked up; the others go to the slots right after it, so the six vectors
    // must stay consecutive in the table.
    if (s_FirstPlane < 0 && !LookupBuiltinPropertyNameKind1("vexel_CameraWorldClipPlanes0", &s_FirstPlane))
        return;
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(device.GetDeviceProjectionMatrix() * device.GetViewMatrix(), planes);
    Vector4f* vectors = device.GetBuiltinParamValues().vectors + s_FirstPlane;
    for (int i = 0; i < kPlaneCount; ++i)
        vectors[i] = Vector4f(planes[i].normal, planes[i].distance);
}

Rectf GetCameraOrWindowRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetScreenViewportRect();
    const Rectf& window = GetRenderManager()->GetWindowRect();
    return Rectf{0.0f, 0.0f, window.width, window.height};
}

// The matrices are copied, but the device is held by reference and must outlive the record.
DeviceMVPMatricesState::DeviceMVPMatricesState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_World(device.GetWorldMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMVPMatricesState::~DeviceMVPMatricesState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    m_Device.SetProjectionMatrix(m_Projection);
    // Comes last because the planes are computed from the matrices just put back.
    SetCameraWorldClipPlanes(m_Device);
}

DeviceViewProjMatricesState::DeviceViewProjMatricesState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// The world matrix is not covered: a change made to it during the record's life stays.
DeviceViewProjMatricesState::~DeviceViewProjMatricesState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetProjectionMatrix(m_Projection);
    SetCameraWorldClipPlanes(m_Device);
}
