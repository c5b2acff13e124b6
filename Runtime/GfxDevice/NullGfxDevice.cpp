#include "Runtime/GfxDevice/NullGfxDevice.h"

bool NullGfxDevice::HandleInvalidState()
{
    if (m_Lost && m_Recoverable)
        m_Lost = false;
    return !m_Lost;
}

void NullGfxDevice::SetLost(bool lost, bool recoverable)
{
    m_Lost = lost;
    m_Recoverable = recoverable;
}

bool NullGfxDevice::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    if (m_ScreenshotFails)
        return false;
    const auto read = static_cast<uint8_t>(++m_ScreenshotReads);
    for (int32_t py = 0; py < height; ++py)
    {
        for (int32_t px = 0; px < width; ++px, rgba += 4)
        {
            rgba[0] = static_cast<uint8_t>(x + px);
            rgba[1] = static_cast<uint8_t>(y + py);
            rgba[2] = read;
            rgba[3] = 255;
        }
    }
    return true;
}
