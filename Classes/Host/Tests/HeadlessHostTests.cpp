// The headless host's run: the life-cycle events it gives the application, from its input
// script, a termination request and the termination signals, and its clock as the platform
// services' time.

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/Host/DisplayLink.h"
#include "Classes/Host/HeadlessHost.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"

namespace
{
using Events = std::vector<std::string>;

// Records each event with the refresh it came at; ends the run after a number of refreshes.
class RecordingDelegate : public AppHostDelegate
{
public:
    RecordingDelegate(AppHost& host, int64_t endAtRefresh) : m_Host(host), m_EndAtRefresh(endAtRefresh) {}

    void DidFinishLaunching(const LaunchOptions&) override
    {
        Record("launched");
        m_Link.emplace(m_Host.GetRunLoop(), 1,
                       [this]
                       {
                           if (m_Host.GetClock().GetRefreshCount() == m_EndAtRefresh)
                               m_Host.RequestTermination();
                       });
    }
    void DidBecomeActive() override { Record("active"); }
    void WillResignActive() override { Record("resign"); }
    void DidEnterBackground() override { Record("background"); }
    void WillEnterForeground() override { Record("foreground"); }
    void WillTerminate() override { Record("terminate"); }
    void DeviceOrientationChanged(int32_t orientation) override
    {
        Record(("orientation " + std::to_string(orientation)).c_str());
    }
    void KeyChanged(core::string_view keyName, bool down) override
    {
        Record(("key " + std::string(keyName) + (down ? " down" : " up")).c_str());
    }
    void TextTyped(core::string_view text) override { Record(("text " + std::string(text)).c_str()); }
    void WheelScrolled(float steps) override { Record(("wheel " + std::to_string(steps)).c_str()); }
    void TouchesChanged(std::span<const HostTouch> touches) override
    {
        for (const HostTouch& touch : touches)
            Record(("touch " + std::to_string(touch.id) + " at " + std::to_string(static_cast<int>(touch.x)) +
                    " " + std::to_string(static_cast<int>(touch.y)))
                       .c_str());
    }

    Events events;

private:
    void Record(const char* what)
    {
        events.push_back(std::to_string(m_Host.GetClock().GetRefreshCount()) + " " + what);
    }

    AppHost& m_Host;
    const int64_t m_EndAtRefresh;
    std::optional<DisplayLink> m_Link;
};

HostInputScript Script(const char* text)
{
    HostInputScript script;
    EXPECT_TRUE(ParseHostInputScript(text, script));
    return script;
}

TEST(HeadlessHost, IsActiveAtOnceFollowsItsScriptAndEndsWithResignBackgroundTerminate)
{
    HeadlessHost host(64, 32, Script("3 resign\n4 orientation 4\n5 active\n5 active"));
    RecordingDelegate delegate(host, 7);
    EXPECT_EQ(host.Run(delegate), 0);
    EXPECT_EQ(delegate.events, (Events{"0 launched", "0 active", "3 resign", "4 orientation 4", "5 active",
                                       "7 resign", "7 background", "7 terminate"}));
}

TEST(HeadlessHost, ATerminationSignalOnlyWakesTheLoopAndTerminatesInAPassOfItsOwn)
{
    HeadlessHost host(64, 32);
    struct SignallingDelegate : RecordingDelegate
    {
        using RecordingDelegate::RecordingDelegate;
        void DidBecomeActive() override
        {
            RecordingDelegate::DidBecomeActive();
            raise(SIGTERM);
            events.push_back("still in the activation");
        }
    } delegate(host, 1000);
    EXPECT_EQ(host.Run(delegate), 0);
    EXPECT_EQ(delegate.events, (Events{"0 launched", "0 active", "still in the activation", "0 resign",
                                       "0 background", "0 terminate"}));
}

TEST(HeadlessHost, ItsClockIsThePlatformServicesTimeWhileItLives)
{
    {
        HeadlessHost host(64, 32);
        RecordingDelegate delegate(host, 30);
        host.Run(delegate);
        EXPECT_EQ(GetTimeSinceStartup(), 0.5);
    }
    EXPECT_NE(GetTimeSinceStartup(), 0.5);
}
} // namespace
