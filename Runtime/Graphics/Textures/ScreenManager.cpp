/*
 * Keeps the base state of the screen and routes changes through virtual calls, so that a platform
 * manager can replace them. Resolution and full-screen requests are stored first and reach
 * SetResolutionImmediate when ApplyRequestedResolution runs, while SetFullscreenNow goes there
 * directly. Orientation permissions gather in one bit mask, and changing it calls the rotation
 * hook. The single manager lives in g_ScreenManager from CreateScreenManager to
 * DestroyScreenManager and holds its blit texture by instance ID, not by pointer.
 */
#include "Runtime/Graphics/Textures/ScreenManager.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/LowerResBlitTexture.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
constexpr uint32_t kBlitTextureHideFlags = 13;

// The player settings' autorotation permissions (by the settings' orientation index) and
// the allowed-orientation bit each grants.
constexpr int32_t kOrientationBitOfSetting[] = {1, 2, 8, 4};
// The player settings' default orientation index and the orientation it requests.
constexpr int32_t kOrientationOfDefaultSetting[] = {1, 2, 4, 3};

// Main thread.
ScreenManager* g_ScreenManager = nullptr;

// Rounded to the nearest whole pixel; negative and NaN sides give 0, too large ones the
// largest size.
int32_t RoundSide(float side)
{
    // The negated test is what catches NaN: comparisons with NaN are false, so testing for side <=
    // 0 would let it through to the cast.
    if (!(side > 0.0f))
        return 0;
    // Halves go up: 2.5 gives 3, 2.4 gives 2. The limit test has to come before the cast, because
    // casting an out-of-range value to int32_t is undefined.
    const double rounded = std::floor(static_cast<double>(side) + 0.5);
    return rounded >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : static_cast<int32_t>(rounded);
}
} // namespace

ScreenManager::~ScreenManager()
{
    if (m_BlitTexture != 0)
        DeleteObject(FindObjectInInstanceIDMap(m_BlitTexture));
}

void ScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    m_Request = {width, height, fullScreen ? 1 : 0, refreshRate};
}

bool ScreenManager::ApplyRequestedResolution()
{
    bool applied = false;
    if (m_Request.width != -1 && m_Request.height != -1)
    {
        SetResolutionImmediate(m_Request.width, m_Request.height, m_Request.fullScreen == 1,
                               m_Request.refreshRate);
        // Resetting the whole request also clears fullScreen, so the branch below is skipped; the
        // mode has already gone along with the size.
        m_Request = PendingRequest();
        applied = true;
    }
    if (m_Request.fullScreen != -1)
    {
        SetFullscreenNow(m_Request.fullScreen != 0);
        m_Request.fullScreen = -1;
        applied = true;
    }
    return applied;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return false;
}

dynamic_array<ScreenManager::Resolution> ScreenManager::GetResolutions() const
{
    return dynamic_array<Resolution>(kMemDefault);
}

ScreenManager::Resolution ScreenManager::GetCurrentResolution() const
{
    return {GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // The shown value does not change. The call lets an overriding SetShowCursor act on the new
    // flag, which is why the flag is stored first.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetWidthAndHeight(float width, float height)
{
    m_Width = RoundSide(width);
    m_Height = RoundSide(height);
}

void ScreenManager::SetAllowOrientation(int32_t orientationBits, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= orientationBits;
    else
        m_AllowedOrientations &= ~orientationBits;
    // Runs after the mask is updated, so the platform sees the new permissions, and also when the
    // bits were already as asked.
    if (const auto attemptRotation =
            HookSlot<InterfaceRotationHooks>::Get().attemptRotationToDeviceOrientation)
        attemptRotation();
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    // Giving the permission back later does not restore the lock.
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::SetFullscreenNow(bool fullScreen)
{
    if (fullScreen != IsFullscreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::SetAllowedOrientationsFromPlayerSettings()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    if (settings == nullptr)
        return;
    // Index 2 governs bit 8 and index 3 bit 4, so a plain shift by the index would swap the two
    // landscapes. Each pass also runs the rotation hook, when one is installed, while the later
    // bits still have their old values.
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(kOrientationBitOfSetting)); ++index)
        SetAllowOrientation(kOrientationBitOfSetting[index], settings->IsAutorotationAllowed(index));
}

void ScreenManager::RequestDefaultOrientation(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(std::size(kOrientationOfDefaultSetting)))
        RequestOrientation(kOrientationOfDefaultSetting[index]);
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    if (m_BlitTexture != 0)
    {
        // The lookup finds nothing once the texture has been destroyed elsewhere; a new one is
        // then made and its ID replaces the stale one.
        if (auto* kept = static_cast<LowerResBlitTexture*>(FindObjectInInstanceIDMap(m_BlitTexture)))
            return kept;
    }
    auto* texture = static_cast<LowerResBlitTexture*>(
        CreateObjectWithLabel<LowerResBlitTexture>(kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // Has to come before GetInstanceID below, which reads the ID assigned here.
    texture->AllocateAndRegisterInstanceID();
    texture->Reset();
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    texture->SetHideFlags(kBlitTextureHideFlags);
    m_BlitTexture = texture->GetInstanceID();
    return texture;
}

void CreateScreenManager()
{
    // A second creation without a DestroyScreenManager between would overwrite the only pointer to
    // the first manager.
    VexelAssert(g_ScreenManager == nullptr);
    const auto createPlatform = HookSlot<ScreenManagerHooks>::Get().createPlatformScreenManager;
    g_ScreenManager = createPlatform != nullptr ? createPlatform() : VEXEL_NEW(ScreenManager, kMemDefault);
}

void DestroyScreenManager()
{
    VEXEL_DELETE(g_ScreenManager, kMemDefault);
    g_ScreenManager = nullptr;
}

ScreenManager* GetScreenManager()
{
    return g_ScreenManager;
}
