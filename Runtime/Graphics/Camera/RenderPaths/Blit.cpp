/*
 * Draws full-screen quads in immediate mode, one for each material pass that can be set, into a
 * chosen render target. DrawBlit and DrawBlitMultiTap take the same route: open a device frame if
 * none is open, choose the target, bind the source as the main texture, load an orthographic
 * projection and draw. BlitWithCopyShader hands DrawBlit a material kept in a static. A blit
 * writes to the material it is given, and nothing here puts the earlier texture or blur offsets
 * back.
 */
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// Hidden and not saved.
constexpr uint32_t kBlitCopyHideFlags = 13;

FastPropertyName MainTexName()
{
    static const FastPropertyName name = InternPropertyName("_MainTex");
    return name;
}

FastPropertyName BlurOffsetsName()
{
    static const FastPropertyName name = InternPropertyName("_BlurOffsets");
    return name;
}

// The surfaces of GetImageFilterSurfaces: inside a filter chain the final target may come
// with the scene's depth.
void SetBlitRenderTarget(RenderTexture* texture, uint32_t flags)
{
    GfxDevice& device = *GetGfxDevice();
    const ImageFilterSurfaces surfaces = GetImageFilterSurfaces(texture);
    // When the chosen colour surface is the back buffer's, the texture becomes null, so both calls
    // below receive the back buffer's form of the target even if the caller named a texture.
    if (surfaces.color == device.GetBackBufferColorSurface())
        texture = nullptr;
    RenderSurfaceHandle color = surfaces.color;
    RenderTexture::SetActiveSurfaces(1, &color, surfaces.depth, texture, 0, -1, flags);
    RenderTexture::ApplySRGBWrite(texture);
}

// The blit material of the built-in copy shader, made once.
Material* BlitCopyMaterial()
{
    static Material* material = nullptr;
    // Only success is remembered: while the mapper or the shader is not there the pointer stays
    // null and the next call looks again.
    if (material == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
        if (shader != nullptr)
            material = Material::CreateMaterial(shader, kBlitCopyHideFlags);
    }
    return material;
}
} // namespace

void DrawFullScreenQuad(bool flipped, float uMax, float vMax)
{
    GfxDevice& device = *GetGfxDevice();
    // Only v changes with the flip. With vMax 1, a flipped quad gives its bottom corners v 1 and
    // its top corners v 0.
    const float bottom = flipped ? vMax : 0.0f;
    const float top = flipped ? 0.0f : vMax;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Each texture coordinate is issued before the vertex it belongs to; the corners run bottom
    // left, top left, top right, bottom right.
    device.ImmediateTexCoordAll(0.0f, bottom, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, top, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, top, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, bottom, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

void DrawBlit(Texture* source, RenderTexture* destination, Material& material, int32_t pass, bool setTarget)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The frame is closed at the end only if it was opened here, so a blit made inside a running
    // frame leaves that frame open.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    // The active target is examined before it is switched, since the flags depend on the one being
    // left. With setTarget false and a single-sampled target, destination is ignored and the quad
    // goes to whatever is bound.
    const RenderTexture* active = RenderTexture::GetActive();
    const bool msaa = active != nullptr && active->GetAntiAliasing() > 1;
    if (msaa || setTarget)
        SetBlitRenderTarget(destination, msaa ? 2u : 0u);
    bool flipped = false;
    if (source != nullptr)
    {
        if (material.HasProperty(MainTexName()))
            material.SetTexture(MainTexName(), source);
        flipped = source->GetTexelSize().y < 0.0f;
    }
    {
        DeviceMVPMatricesState saved(*device);
        LoadFullScreenOrtho(-1.0f, 100.0f, false, *device);
        device->SetWorldMatrix(Matrix4x4f::identity);
        const int32_t passCount = material.GetPassCount();
        if (pass == -1)
        {
            for (int32_t p = 0; p < passCount; ++p)
                if (material.SetPass(p, 0) != nullptr)
                    DrawFullScreenQuad(flipped, 1.0f, 1.0f);
        }
        else if (pass >= 0 && pass < passCount)
        {
            if (material.SetPass(pass, 0) != nullptr)
                DrawFullScreenQuad(flipped, 1.0f, 1.0f);
        }
        else
            ErrorString("Invalid pass number for Graphics.Blit");
    }
    if (beganFrame)
        device->EndFrame();
}

void DrawBlitMultiTap(Texture* source, RenderTexture* destination, Material& material, int32_t tapCount,
                      const Vector2f* offsets)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A null array counts as zero taps, which keeps every later read of offsets from touching it.
    if (offsets == nullptr)
        tapCount = 0;
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    const RenderTexture* active = RenderTexture::GetActive();
    SetBlitRenderTarget(destination, active != nullptr && active->GetAntiAliasing() > 1 ? 2u : 0u);
    bool flipped = false;
    Vector2f texel(0.0f, 0.0f);
    if (source != nullptr)
    {
        if (material.HasProperty(MainTexName()))
            material.SetTexture(MainTexName(), source);
        flipped = source->GetTexelSize().y < 0.0f;
        const int32_t width = source->GetGLWidth();
        const int32_t height = source->GetGLHeight();
        // A dimension of zero gives a texel size of zero instead of a division by zero. For a
        // source 256 wide, an offset of 2 moves u by 2/256, or 0.0078125.
        texel = Vector2f(width > 0 ? 1.0f / static_cast<float>(width) : 0.0f,
                         height > 0 ? 1.0f / static_cast<float>(height) : 0.0f);
    }
    const float vTop = flipped ? 0.0f : 1.0f;
    const float vBottom = flipped ? 1.0f : 0.0f;
    // The vertical offset turns with v, so a positive y points to the top of the image either way.
    // With height 100 and an offset of 1, the top corner samples v 1.01 unflipped and -0.01
    // flipped.
    const float ySign = flipped ? -1.0f : 1.0f;
    const auto setTapTexCoords = [&](float u, float v)
    {
        for (int32_t tap = 0; tap < tapCount; ++tap)
            device->ImmediateTexCoord(tap, u + offsets[tap].x * texel.x, v + ySign * offsets[tap].y * texel.y,
                                      0.0f);
    };
    // An empty offset list still draws every pass, with no tap to shift.
    const Vector2f first = tapCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
    {
        DeviceMVPMatricesState saved(*device);
        LoadFullScreenOrtho(-1.0f, 100.0f, false, *device);
        device->SetWorldMatrix(Matrix4x4f::identity);
        const int32_t passCount = material.GetPassCount();
        for (int32_t pass = 0; pass < passCount; ++pass)
        {
            // Written ahead of SetPass, so the pass is set up with the offset already in the
            // material.
            material.SetColor(BlurOffsetsName(), ColorRGBAf{first.x, first.y, 0.0f, flipped ? 1.0f : 0.0f});
            if (material.SetPass(pass, 0) == nullptr)
                continue;
            device->ImmediateBegin(kPrimitiveQuads);
            setTapTexCoords(0.0f, vBottom);
            device->ImmediateVertex(0.0f, 0.0f, 0.1f);
            setTapTexCoords(0.0f, vTop);
            device->ImmediateVertex(0.0f, 1.0f, 0.1f);
            setTapTexCoords(1.0f, vTop);
            device->ImmediateVertex(1.0f, 1.0f, 0.1f);
            setTapTexCoords(1.0f, vBottom);
            device->ImmediateVertex(1.0f, 0.0f, 0.1f);
            device->ImmediateEnd();
        }
    }
    if (beganFrame)
        device->EndFrame();
}

bool BlitWithCopyShader(Texture* source, RenderTexture* destination)
{
    Material* material = BlitCopyMaterial();
    // Nothing has been drawn and the target has not been touched at this point, so the caller can
    // still choose another way to copy.
    if (material == nullptr)
        return false;
    DrawBlit(source, destination, *material, -1, true);
    return true;
}
