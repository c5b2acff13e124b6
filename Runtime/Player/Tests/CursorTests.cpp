#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Any object stands for a texture; the hook gives each a texture handle of its own.
uint32_t TextureHandle(Object& texture)
{
    return 1000u + static_cast<uint32_t>(texture.GetInstanceID() & 0xffff);
}

class CursorTest : public testing::Test
{
protected:
    void TearDown() override { CleanupCursorManager(); }

    ScopedHookOverride<GraphicsStateHooks> m_Graphics{GraphicsStateHooks{.getTextureID = &TextureHandle}};
    ScopedManager<TimeManager> m_TextureA{ClassID::TimeManager};
    ScopedManager<TimeManager> m_TextureB{ClassID::TimeManager};
};

void ExpectCursor(const CursorRecord& cursor, int32_t instanceID, float x, float y)
{
    EXPECT_EQ(cursor.textureInstanceID, instanceID);
    EXPECT_EQ(cursor.hotspotX, x);
    EXPECT_EQ(cursor.hotspotY, y);
}

TEST_F(CursorTest, ANullTextureBeforeAnyDefaultLeavesTheEmptyCursor)
{
    GetCursorManager().SetCursor(nullptr, 4.0f, 5.0f, 1);
    ExpectCursor(GetCursorManager().GetCurrentCursor(), 0, 0.0f, 0.0f);
    EXPECT_TRUE(GetCursorManager().GetCache().empty());
}

TEST_F(CursorTest, ANullTextureFallsBackToTheDefault)
{
    CursorManager& cursors = GetCursorManager();
    cursors.SetDefaultCursor(m_TextureA.Get(), 1.0f, 2.0f);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureA->GetInstanceID(), 1.0f, 2.0f);
    cursors.SetCursor(m_TextureB.Get(), 3.0f, 4.0f, 0);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureB->GetInstanceID(), 3.0f, 4.0f);
    cursors.SetCursor(nullptr, 9.0f, 9.0f, 0);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureA->GetInstanceID(), 1.0f, 2.0f);
}

TEST_F(CursorTest, SettingANullDefaultChangesNothing)
{
    CursorManager& cursors = GetCursorManager();
    cursors.SetDefaultCursor(m_TextureA.Get(), 1.0f, 2.0f);
    cursors.SetCursor(m_TextureB.Get(), 3.0f, 4.0f, 0);
    cursors.SetDefaultCursor(nullptr, 7.0f, 8.0f);
    ExpectCursor(cursors.GetDefaultCursor(), m_TextureA->GetInstanceID(), 1.0f, 2.0f);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureB->GetInstanceID(), 3.0f, 4.0f);
}

TEST_F(CursorTest, CachesOneRecordPerTextureAndHotspot)
{
    CursorManager& cursors = GetCursorManager();
    cursors.SetCursor(m_TextureA.Get(), 1.0f, 1.0f, 0);
    // Within 1e-6 in both coordinates: the cached record, with its first hotspot.
    cursors.SetCursor(m_TextureA.Get(), 1.0000005f, 0.9999995f, 0);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureA->GetInstanceID(), 1.0f, 1.0f);
    ASSERT_EQ(cursors.GetCache().size(), 1u);
    EXPECT_EQ(cursors.GetCache().begin()->first, TextureHandle(*m_TextureA));

    // Another hotspot replaces the record.
    cursors.SetCursor(m_TextureA.Get(), 1.01f, 1.0f, 0);
    ExpectCursor(cursors.GetCurrentCursor(), m_TextureA->GetInstanceID(), 1.01f, 1.0f);
    ASSERT_EQ(cursors.GetCache().size(), 1u);
    EXPECT_EQ(cursors.GetCache().begin()->second.hotspotX, 1.01f);

    cursors.SetCursor(m_TextureB.Get(), 0.0f, 0.0f, 0);
    EXPECT_EQ(cursors.GetCache().size(), 2u);
}

TEST_F(CursorTest, CleanupStartsAFreshRegistry)
{
    GetCursorManager().SetDefaultCursor(m_TextureA.Get(), 1.0f, 2.0f);
    GetCursorManager().SetCursor(m_TextureB.Get(), 1.0f, 2.0f, 0);
    CleanupCursorManager();
    ExpectCursor(GetCursorManager().GetDefaultCursor(), 0, 0.0f, 0.0f);
    ExpectCursor(GetCursorManager().GetCurrentCursor(), 0, 0.0f, 0.0f);
    EXPECT_TRUE(GetCursorManager().GetCache().empty());
}
} // namespace
