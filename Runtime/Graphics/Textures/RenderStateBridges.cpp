/*
 * Sends clears and fixed-function state to the current device. Each function with a property sheet
 * asks the device whether it is recording and then takes one of two paths: the recording call gets
 * the unresolved values and the sheet's address, the immediate call gets plain numbers. Both paths
 * must carry the same values, so a new parameter has to be added to each. The device is used
 * without a null test, so it must exist before any of these calls.
 */
#include "Runtime/Graphics/Textures/RenderStateBridges.h"

#include "Runtime/GfxDevice/GfxDevice.h"

using ShaderKit::FloatVal;
using ShaderKit::PropertySheet;
using ShaderKit::VectorVal;

namespace
{
ColorRGBAf ResolveColor(const VectorVal& color, const PropertySheet& sheet)
{
    // The resolved x, y, z and w become red, green, blue and alpha.
    const Vector4f value = color.Resolve(sheet);
    return ColorRGBAf{value.x, value.y, value.z, value.w};
}
} // namespace

void ClearActiveRenderTarget(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    // The array parameter is really a pointer, so the caller must supply four floats; the compiler
    // does not check the length.
    GetGfxDevice()->Clear(clearFlags, ColorRGBAf{color[0], color[1], color[2], color[3]}, depth, stencil);
}

void SetBlendStateBound(const DeviceBlendState* state, const FloatVal& alphaRef, const PropertySheet& sheet)
{
    GfxDevice& device = *GetGfxDevice();
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, &sheet);
    else
        device.SetBlendState(state, alphaRef.Resolve(sheet));
}

void SetMaterialBound(const VectorVal& ambient, const VectorVal& diffuse, const VectorVal& specular,
                      const VectorVal& emission, const FloatVal& shininess, const PropertySheet& sheet)
{
    GfxDevice& device = *GetGfxDevice();
    if (device.IsRecording())
        device.RecordSetMaterial(ambient, diffuse, specular, emission, shininess, &sheet);
    else
        device.SetMaterial(ResolveColor(ambient, sheet), ResolveColor(diffuse, sheet),
                           ResolveColor(specular, sheet), ResolveColor(emission, sheet),
                           shininess.Resolve(sheet));
}

void SetColorBound(const VectorVal& color, const PropertySheet& sheet)
{
    GfxDevice& device = *GetGfxDevice();
    if (device.IsRecording())
        device.RecordSetColor(color, &sheet);
    else
        device.SetColor(ResolveColor(color, sheet));
}

void SetFogBound(int32_t fogMode, const FloatVal& start, const FloatVal& end, const FloatVal& density,
                 const VectorVal& color, const PropertySheet& sheet)
{
    GfxDevice& device = *GetGfxDevice();
    if (device.IsRecording())
    {
        // Start, end and density share one type, so swapping them here would compile without a
        // complaint.
        device.RecordEnableFog(fogMode, start, end, density, color, &sheet);
        return;
    }
    // The immediate call takes one record, which needs each value resolved first.
    GfxFogParams fog;
    fog.mode = fogMode;
    fog.color = ResolveColor(color, sheet);
    fog.start = start.Resolve(sheet);
    fog.end = end.Resolve(sheet);
    fog.density = density.Resolve(sheet);
    device.EnableFog(fog);
}
