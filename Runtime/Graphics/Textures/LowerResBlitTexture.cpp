/*
 * Reports a fixed 2D dimension and derives the texel size from a size given by the caller.
 */
#include "Runtime/Graphics/Textures/LowerResBlitTexture.h"

#include "Runtime/Graphics/Shaders/TexEnv.h"

int32_t LowerResBlitTexture::GetDimension() const
{
    return kTexDim2D;
}

void LowerResBlitTexture::SetSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    // A zero side keeps the previous texel size and avoids dividing by zero.
    if (width != 0 && height != 0)
        m_TexelSize = Vector2f(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
}
