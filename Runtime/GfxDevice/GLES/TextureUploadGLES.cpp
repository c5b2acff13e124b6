#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

#include "Runtime/Graphics/Textures/Image/ImageReference.h"

void ConvertLevelGLES(const uint8_t* source, TextureFormat from, int32_t width, int32_t height,
                      uint8_t* destination, TextureFormat to)
{
    if (!HasPixelLayout(from))
        std::memset(destination, 0, static_cast<size_t>(CalculateImageSize64(width, height, to)));
    const ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, from), from,
                               const_cast<uint8_t*>(source));
    BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, to), to, destination), image,
              0);
}

bool IsUploadDimension2D(int32_t dimension)
{
    if (dimension == kTexDim2D)
        return true;
    ErrorString(Format("Incorrect texture dimension! (dimension = %d)", dimension));
    return false;
}
