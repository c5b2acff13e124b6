#pragma once

// A device without a GPU: accepts every program, presents nothing. It can be told to report
// a lost device, recoverably or not, so the frame's lost-device paths can be driven. Its
// screen reads give a pattern that changes with every read, or fail when told to.

#include "Runtime/GfxDevice/GfxDevice.h"

class NullGfxDevice : public GfxDevice
{
public:
    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererNull; }

    bool IsValidState() const override { return !m_Lost; }
    // Recovers when the loss was declared recoverable.
    bool HandleInvalidState() override;

    void PresentToScreen() override { ++m_PresentCount; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_WorldMatrix = matrix; }
    void SetNormalizationBackface(int32_t normalization, bool backface) override
    {
        m_Normalization = normalization;
        m_Backface = backface;
    }
    bool PresentsOutsidePlayerLoop() const override { return m_PresentsOutsidePlayerLoop; }
    void ResetFrameStats() override {}
    void InvalidateState() override {}
    void FinishRendering() override {}
    core::string CheckGPUSupported() const override { return core::string(); }
    // Pixel (px, py) of read r (counted from 1) is (x + px, y + py, r, 255), each channel
    // taken modulo 256.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;

    // Reports the device lost until HandleInvalidState (recoverable) or SetLost(false).
    void SetLost(bool lost, bool recoverable = false);
    void SetPresentsOutsidePlayerLoop(bool outside) { m_PresentsOutsidePlayerLoop = outside; }
    int32_t GetPresentCount() const { return m_PresentCount; }
    void SetScreenshotFails(bool fails) { m_ScreenshotFails = fails; }
    int32_t GetScreenshotReadCount() const { return m_ScreenshotReads; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    int32_t GetNormalization() const { return m_Normalization; }
    bool GetBackface() const { return m_Backface; }

private:
    bool m_Lost = false;
    bool m_Recoverable = false;
    bool m_PresentsOutsidePlayerLoop = true;
    int32_t m_PresentCount = 0;
    bool m_ScreenshotFails = false;
    int32_t m_ScreenshotReads = 0;
    Matrix4x4f m_WorldMatrix;
    int32_t m_Normalization = 0;
    bool m_Backface = false;
};
