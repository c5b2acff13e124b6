/*
 * Checks that a screen manager hands out the same blit texture on repeated calls, with a negative
 * instance ID and a size set on demand, and that deleting the manager takes the texture out of the
 * instance ID map.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/LowerResBlitTexture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
TEST_F(TextureDeviceTest, TheScreenKeepsOneUnstoredBlitTexture)
{
    ScreenManager* screen = VEXEL_NEW(ScreenManager, kMemDefault);
    LowerResBlitTexture* texture = screen->GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(screen->GetLowerResBlitTexture(), texture);
    EXPECT_EQ(texture->GetHideFlags(), 13u);
    EXPECT_LT(texture->GetInstanceID(), 0);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    texture->SetSize(320, 240);
    EXPECT_EQ(texture->GetDataWidth(), 320);
    EXPECT_EQ(texture->GetTexelSize().x, 1.0f / 320.0f);
    // Read before the delete, because the texture pointer may not be followed afterwards.
    const int32_t id = texture->GetInstanceID();
    // The texture goes with the manager.
    VEXEL_DELETE(screen, kMemDefault);
    EXPECT_EQ(FindObjectInInstanceIDMap(id), nullptr);
}
} // namespace
