// What the device base does on its own: presenting, the world matrix with its transform
// type, the real-device accessor and the device projection conversion.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
Matrix4x4f NumberedMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    return m;
}
} // namespace

TEST(GfxDeviceBase, PresentFramePresentsToTheScreenOnce)
{
    NullGfxDevice device;
    device.PresentFrame();
    EXPECT_EQ(device.GetPresentCount(), 1);
}

TEST(GfxDeviceBase, RealDeviceIsTheCurrentDevice)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_EQ(GetRealGfxDevice(), &device);
    SetGfxDevice(nullptr);
    EXPECT_EQ(GetRealGfxDevice(), nullptr);
}

TEST(GfxDeviceBase, WorldMatrixAndTypeSetsMatrixNormalizationAndBackface)
{
    struct Case
    {
        int32_t transformType;
        int32_t normalization;
        bool backface;
    };
    for (const Case c : {Case{6, 2, true}, Case{1, 1, false}, Case{4, 0, true}, Case{0, 0, false}})
    {
        NullGfxDevice device;
        const Matrix4x4f m = NumberedMatrix();
        device.SetWorldMatrixAndType(m, c.transformType);
        EXPECT_EQ(std::memcmp(device.GetWorldMatrix().GetPtr(), m.GetPtr(), sizeof(float) * 16), 0);
        EXPECT_EQ(device.GetNormalization(), c.normalization) << c.transformType;
        EXPECT_EQ(device.GetBackface(), c.backface) << c.transformType;
    }
}

TEST(GfxDeviceBase, DeviceProjectionMatrixConversion)
{
    const Matrix4x4f original = NumberedMatrix();
    for (const bool invertY : {false, true})
    {
        Matrix4x4f m = original;
        CalculateDeviceProjectionMatrix(m.GetPtr(), true, invertY);
        EXPECT_EQ(std::memcmp(m.GetPtr(), original.GetPtr(), sizeof(float) * 16), 0) << invertY;
    }
    for (const bool invertY : {false, true})
    {
        Matrix4x4f m = original;
        CalculateDeviceProjectionMatrix(m.GetPtr(), false, invertY);
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_EQ(m.Get(0, column), original.Get(0, column));
            EXPECT_EQ(m.Get(1, column), invertY ? -original.Get(1, column) : original.Get(1, column));
            EXPECT_EQ(m.Get(2, column), 0.5f * original.Get(2, column) + 0.5f * original.Get(3, column));
            EXPECT_EQ(m.Get(3, column), original.Get(3, column));
        }
    }
}
