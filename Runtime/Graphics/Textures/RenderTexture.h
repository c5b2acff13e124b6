#pragma once

// A texture the cameras draw into (class ID 84), in its least form until the texture
// classes are built: its size and the colour and depth surfaces it draws into, which the
// one who creates the device surfaces sets. Nothing installs the class in the engine yet;
// tests install it with LabelConstructedClass. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/RenderSurface.h"

class RenderTexture : public Object
{
public:
    static constexpr int32_t kClassID = ClassID::RenderTexture;

    explicit RenderTexture(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return kClassID; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void SetWidth(int32_t width) { m_Width = width; }
    void SetHeight(int32_t height) { m_Height = height; }

    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    void SetSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
    {
        m_ColorSurface = color;
        m_DepthSurface = depth;
    }

private:
    int32_t m_Width = 256;
    int32_t m_Height = 256;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
};

// The object of the instance ID when it is a render texture, else null.
RenderTexture* ResolveRenderTexture(int32_t instanceID);
