// The stored form of Texture2D: the description, the settings and the image bytes
// ("image data", their count first). The reader trusts nothing it reads: sizes, format,
// image count and byte count must describe the bytes before any is kept.

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kMetaHideInEditor);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHideInEditor);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    TransferImageData(transfer);
}

// Cubemap's stored form starts with this one.
template void Texture2D::Transfer(BinaryWriteTransfer& transfer);
template void Texture2D::Transfer(BinaryReadTransfer& transfer);
template void Texture2D::Transfer(PPtrRemapTransfer& transfer);
template void Texture2D::Transfer(TypeTreeBuilder& transfer);

bool Texture2D::IsStoredDescriptionValid(uint32_t storedBytes) const
{
    if (!CheckSizeAndFormat(m_Width, m_Height, m_TextureFormat))
        return false;
    // A texture written after its CPU copy was dropped stores neither bytes nor image size.
    if (storedBytes == 0 && m_CompleteImageSize == 0)
        return true;
    // The stored image size is the stride between images, so it must hold one chain, and
    // the bytes must hold every image.
    const int64_t chain = CalculateImageBytes64(m_Width, m_Height, m_TextureFormat, m_MipMap);
    if (m_ImageCount < 0 || m_CompleteImageSize < chain ||
        int64_t(m_CompleteImageSize) * m_ImageCount > int64_t(storedBytes))
    {
        ErrorStringObject("Texture2D image data is smaller than its size and format require",
                          GetInstanceID());
        return false;
    }
    return true;
}

void Texture2D::ForgetStoredImage()
{
    FreeImageData();
    m_Width = m_Height = m_CompleteImageSize = m_ImageCount = 0;
    m_TextureFormat = kTexFormatARGB32;
    m_MipMap = false;
    UpdateSizes();
}

template <class TransferFunction> void Texture2D::TransferImageData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        uint32_t storedBytes = 0;
        transfer.TransferTypelessDataHeader(&storedBytes);
        FreeImageData();
        UnloadFromGfxDevice(true);
        if (!IsStoredDescriptionValid(storedBytes))
        {
            transfer.TransferTypelessData(storedBytes, nullptr);
            ForgetStoredImage();
            return;
        }
        m_ImageData = storedBytes != 0 ? AllocateImageData(storedBytes, m_TextureFormat) : nullptr;
        m_ImageDataBytes = m_ImageData != nullptr ? storedBytes : 0;
        UpdateSizes();
        transfer.TransferTypelessData(storedBytes, m_ImageData);
    }
    else
    {
        uint32_t bytes = m_ImageData != nullptr ? static_cast<uint32_t>(m_ImageDataBytes) : 0;
        transfer.TransferTypelessDataHeader(&bytes, "image data", kMetaHideInEditor);
        // No bytes leave nothing to write or align (and no pixels to point at).
        if (bytes != 0)
            transfer.TransferTypelessData(bytes, GetRawImageData());
    }
}
