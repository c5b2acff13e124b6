#pragma once

// The one ad banner: a process-wide slot holding the controller that owns the banner, its
// container and the test devices. The ad-serving side is a fake: each request is recorded
// and succeeds with nothing drawn unless a test reports a failure, which schedules one retry
// 30 s later through the retry timer hooks (none installed: no retry). Release empties the
// slot and cancels a pending retry at once, so a retry never requests an ad for a released
// controller or empties a slot that holds a newer one. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AdBanner/AdBannerLayout.h"

struct FakeAdRequest
{
    std::vector<std::string> testDevices;
};

struct FakeAdBanner
{
    std::string adUnitID;
    bool hidden = false;
    AdBannerPlacement placement;
    // Every request loaded, in order.
    std::vector<FakeAdRequest> requests;
};

// The one-shot timer the banner's retry waits on: schedule returns a handle (0: none), cancel
// drops it. The shell sets its run loop's (a timer that outlives the banner slot); null, the
// default, retries never.
struct AdRetryTimer
{
    uint64_t (*schedule)(double seconds, void (*fire)()) = nullptr;
    void (*cancel)(uint64_t handle) = nullptr;
};
void SetAdRetryTimer(const AdRetryTimer* timer);

class AdViewController
{
public:
    static constexpr double kRetrySeconds = 30.0;

    // Null while the slot is empty.
    static AdViewController* Existing();
    // Does nothing while one exists. The container takes the game view's size.
    static void Install(const char* adUnitID, int32_t position, float viewWidth, float viewHeight);
    // The game view's size in points that the entry point's install uses (0 x 0: no game view).
    // The container follows the game view: an installed banner is placed again in the new
    // size at its position.
    static void SetGameViewSize(float width, float height);
    static Vector2f GetGameViewSize();
    static void Release();
    // Whether a shown banner covers the point of the game view (points, origin top left): the
    // transparent container lets every other touch through to the game view.
    static bool HitTest(float x, float y);

    void AddTestDeviceID(const char* deviceID);
    void ShowAd() { m_Banner.hidden = false; }
    void HideAd() { m_Banner.hidden = true; }
    void RefreshBanner();
    // The ad network's failure: logged, one retry after kRetrySeconds.
    void DidFailToReceiveAd(const char* error);

    const FakeAdBanner& GetBanner() const { return m_Banner; }
    const std::vector<std::string>& GetTestDeviceIDs() const { return m_TestDeviceIDs; }
    int32_t GetPosition() const { return m_Position; }
    bool IsRetryPending() const { return m_RetryTimer != 0; }

    ~AdViewController();

private:
    AdViewController() = default;
    static void FireRetry();

    FakeAdBanner m_Banner;
    std::vector<std::string> m_TestDeviceIDs;
    int32_t m_Position = 0;
    uint64_t m_RetryTimer = 0;
};
