/*
 * Sets the graphics device up so that drawing in local GUI coordinates lands in the top clip
 * region. SetupGUIClipDevice takes the target's size, combines region, scroll and GUI matrix into
 * one projection, and ends with SetGUIClipRect, which stores the clip texture matrix among the
 * built-in shader values. Its signature is that of GUIClipDeviceSetup, the callback GUIClipState
 * runs on a repaint.
 */
#include "Runtime/IMGUI/GUIClipDevice.h"

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/GUIClip.h"

namespace
{
// "_GUIClipTextureMatrix" in the built-in matrix table.
constexpr int32_t kClipTextureMatrixIndex = 13;

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
float RoundToWholePixel(float v)
{
    return std::floor(v + 0.5f);
}
} // namespace

void SetGUIClipRect(const Rectf& v)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Together with the offsets below, this maps the rectangle's near edge to 0.0625 and its far
    // edge to 0.0625 + 0.875 = 0.9375.
    const float sx = v.width > 0.0f ? 0.875f / v.width : infinity;
    const float sy = v.height > 0.0f ? 0.875f / v.height : infinity;
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = sx;
    m.Get(1, 1) = sy;
    m.Get(2, 2) = 0.0f;
    m.Get(0, 3) = 0.0625f - sx * v.x;
    m.Get(1, 3) = 0.0625f - sy * v.y;
    m.Get(2, 3) = 1.0f;
    GetBuiltinParamValues().matrices[kClipTextureMatrixIndex] = m;
}

void SetupGUIClipDevice(const GUIClipEntry& top, const Matrix4x4f& guiMatrix)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const Rectf& r = top.physicalRect;
    const float x0 = RoundToWholePixel(r.x - top.renderOffset.x);
    const float y0 = RoundToWholePixel(r.y - top.renderOffset.y);
    const float w0 = RoundToWholePixel(std::max(0.0f, r.width));
    const float h0 = RoundToWholePixel(std::max(0.0f, r.height));
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    if (const RenderTexture* target = device->GetActiveRenderTexture())
    {
        targetWidth = static_cast<float>(target->GetWidth());
        targetHeight = static_cast<float>(target->GetHeight());
    }
    else if (const ScreenManager* screen = GetScreenManager())
    {
        targetWidth = static_cast<float>(screen->GetWidth());
        targetHeight = static_cast<float>(screen->GetHeight());
    }
    // Returns before the divisions below and before any device state has changed.
    if (targetWidth <= 0.0f || targetHeight <= 0.0f)
        return;
    // The viewport covers the whole target while the projection spans only the region, so this
    // ratio keeps one unit at one pixel: 200 units on an 800-pixel target are scaled by 0.25.
    const float sx = w0 / targetWidth;
    const float sy = h0 / targetHeight;
    const Vector2f corner = ProjectGUIPoint(guiMatrix, Vector2f(x0, y0));
    const Vector2f scroll = ProjectGUIPoint(guiMatrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));

    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(corner.x * sx, corner.y * sy, 0.0f));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(sx, sy, 1.0f));
    // Applied from right to left: the GUI matrix, then the scale, then the move to the corner.
    const Matrix4x4f model = translate * scale * guiMatrix;

    Matrix4x4f ortho;
    // The larger y is passed as the bottom, so y grows downwards as in the GUI's coordinates.
    ortho.SetOrtho(scroll.x * sx, scroll.x * sx + RoundToWholePixel(r.width),
                   scroll.y * sy + RoundToWholePixel(r.height), scroll.y * sy, -1.0f, 100.0f);
    Matrix4x4f projection = ortho * model;
    // Adjusts the projection in place, so it has to come before the matrix is handed to the
    // device.
    ApplyPixelCenterOffset(*device, true, projection);
    device->SetViewport(0, 0, static_cast<int32_t>(targetWidth), static_cast<int32_t>(targetHeight));
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f::identity);
    SetGUIClipRect(Rectf{-top.scrollOffset.x, -top.scrollOffset.y, r.width, r.height});
}
