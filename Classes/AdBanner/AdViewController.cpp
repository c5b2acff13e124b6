/*
 * Keeps one controller in a file-level slot and routes everything through it. Install fills the
 * slot and places the banner, and a new game view size places it again. Refreshes append to the
 * banner's request list, and a reported failure asks the timer hooks for a later refresh. The
 * timer callback carries no argument, so it finds its controller through the slot.
 */
#include "Classes/AdBanner/AdViewController.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/DeviceSettings.h"

namespace
{
// Main thread.
std::unique_ptr<AdViewController> g_Slot;
// The hooks are held by pointer, not copied, so the struct must outlive its use here. A pending
// handle is cancelled through whichever hooks are set at that time.
const AdRetryTimer* g_Timer = nullptr;
Vector2f g_GameViewSize;
} // namespace

void SetAdRetryTimer(const AdRetryTimer* timer)
{
    g_Timer = timer;
}

void AdViewController::SetGameViewSize(float width, float height)
{
    // Stored even when the slot is empty, because a later install through the entry point reads
    // it.
    g_GameViewSize = Vector2f(width, height);
    if (g_Slot != nullptr)
        g_Slot->m_Banner.placement = LayoutAdBanner(g_Slot->m_Position, width, height,
                                                    DetermineAdSize(GetDeviceDescription().isTablet));
}

bool AdViewController::HitTest(float x, float y)
{
    if (g_Slot == nullptr || g_Slot->m_Banner.hidden)
        return false;
    const Rectf& frame = g_Slot->m_Banner.placement.frame;
    // The left and top edges count as inside, the right and bottom ones do not: a 320 wide banner
    // at x 0 covers 0 up to but not including 320.
    return x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
}

Vector2f AdViewController::GetGameViewSize()
{
    return g_GameViewSize;
}

AdViewController* AdViewController::Existing()
{
    return g_Slot.get();
}

void AdViewController::Install(const char* adUnitID, int32_t position, float viewWidth, float viewHeight)
{
    // A second install changes neither the ad unit nor the position; Release must come first.
    if (g_Slot != nullptr)
        return;
    // Uses new directly because the constructor is private and std::make_unique could not reach
    // it.
    g_Slot.reset(new AdViewController());
    AdViewController& c = *g_Slot;
    c.m_TestDeviceIDs.push_back("Simulator");
    c.m_Position = position;
    c.m_Banner.adUnitID = adUnitID != nullptr ? adUnitID : "";
    c.m_Banner.placement =
        LayoutAdBanner(position, viewWidth, viewHeight, DetermineAdSize(GetDeviceDescription().isTablet));
    LogPrintf("Install AdMob\n");
}

void AdViewController::Release()
{
    g_Slot.reset();
}

AdViewController::~AdViewController()
{
    // Handle 0 means no retry is waiting, so there is nothing to cancel.
    if (m_RetryTimer != 0 && g_Timer != nullptr && g_Timer->cancel != nullptr)
        g_Timer->cancel(m_RetryTimer);
}

void AdViewController::AddTestDeviceID(const char* deviceID)
{
    m_TestDeviceIDs.push_back(deviceID != nullptr ? deviceID : "");
}

void AdViewController::RefreshBanner()
{
    // The request takes a copy of the ID list, so IDs added later appear in later requests but not
    // in this one.
    m_Banner.requests.push_back(FakeAdRequest{m_TestDeviceIDs});
}

void AdViewController::DidFailToReceiveAd(const char* error)
{
    LogPrintf("%s\n", error != nullptr ? error : "");
    // Further failures while a retry waits do not add a second one. If schedule itself returns 0,
    // the next failure may try again.
    if (m_RetryTimer != 0 || g_Timer == nullptr || g_Timer->schedule == nullptr)
        return;
    m_RetryTimer = g_Timer->schedule(kRetrySeconds, &FireRetry);
}

void AdViewController::FireRetry()
{
    // The timer is cancelled with its controller, so the slot still holds it here.
    if (g_Slot == nullptr)
        return;
    // Cleared before the refresh, so a failure of the new request can schedule the next retry.
    g_Slot->m_RetryTimer = 0;
    g_Slot->RefreshBanner();
}
