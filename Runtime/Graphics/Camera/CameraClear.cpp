// The clears the render loops and scripts ask of a camera, and its skybox.

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"

namespace
{
// Clear bits of the device.
constexpr uint32_t kClearColor = 1;
constexpr uint32_t kClearDepthStencil = 6;
constexpr uint32_t kClearColorDepthStencil = 7;

uint32_t ClearBitsOfMode(uint32_t mode)
{
    switch (mode)
    {
    case Camera::kDepthOnly:
        return kClearDepthStencil;
    case Camera::kDontClear:
        return 0;
    default:
        return kClearColorDepthStencil;
    }
}
} // namespace

void Camera::ClearRect(uint32_t clearBits, const Rectf& rect, const ColorRGBAf& color)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    RectInt pixels = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(*device, pixels);
    device->SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
    device->Clear(clearBits, color, 1.0f, 0);
    device->DisableScissor();
}

void Camera::Clear(bool onlyColor)
{
    uint32_t bits = ClearBitsOfMode(m_ClearFlags);
    if (onlyColor)
        bits &= kClearColor;
    if (bits == 0)
        return;
    const ColorRGBAf color = IsLinearProject() ? GammaToLinearSpace(m_BackGroundColor) : m_BackGroundColor;
    ClearRect(bits, GetRenderRectangle(), color);
}

void Camera::DoClear()
{
    if (m_ClearFlags == kDontClear)
        return;
    uint32_t bits = ClearBitsOfMode(m_ClearFlags);
    if (m_ClearFlags == kSkybox && GetSkyboxMaterial() != 0)
        bits = kClearDepthStencil;
    ClearRect(bits, GetRenderRectangle(), m_BackGroundColor);
    RenderSkybox();
}

int32_t Camera::GetSkyboxMaterial() const
{
    if (const Skybox* skybox = GetGameObject().QueryComponent<Skybox>())
        if (skybox->GetEnabled() && skybox->GetMaterial() != 0)
            return skybox->GetMaterial();
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : 0;
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kSkybox)
        return;
    if (const int32_t material = GetSkyboxMaterial())
        Skybox::RenderSkybox(material, *this);
}
