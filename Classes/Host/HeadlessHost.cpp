/*
 * Feeds a parsed input script to the application, one display refresh at a time. RunScriptEvents
 * is registered as a refresh handler and walks the script with m_NextEvent, a cursor that only
 * moves forward. With a virtual clock the run loop makes its own refreshes when idle; with the
 * real clock a refresh timer is started.
 */
#include "Classes/Host/HeadlessHost.h"

HeadlessHost::HeadlessHost(int32_t drawableWidth, int32_t drawableHeight, HostInputScript script,
                           RefreshClock::Mode clockMode)
    : AppHost(clockMode, drawableWidth, drawableHeight), m_Script(std::move(script))
{
    GetRunLoop().AddRefreshHandler([this] { RunScriptEvents(); });
    if (!GetClock().IsVirtual())
        StartRefreshTimer({});
}

int HeadlessHost::CreateMainContext(int clientVersion)
{
    EglContext& context = GetContext();
    // A context that already exists is kept and the requested version is ignored; the caller must
    // use the returned version, or 0 on failure.
    if (!context.IsCreated() &&
        !context.CreateHeadless(clientVersion, GetDrawableWidth(), GetDrawableHeight()))
        return 0;
    return context.GetClientVersion();
}

void HeadlessHost::DrawableResized()
{
    // The shell's surfaces follow the view; a surfaceless context has nothing to resize.
}

void HeadlessHost::Started()
{
    BecomeActive();
}

// The events of this refresh, before the display link's tick of it.
void HeadlessHost::RunScriptEvents()
{
    const int64_t refresh = GetClock().GetRefreshCount();
    // Needs events sorted by refresh, as the parser ensures. With events at 5, 5 and 8, refresh 5
    // delivers two and stops at the third.
    for (; m_NextEvent < m_Script.events.size() && m_Script.events[m_NextEvent].refresh <= refresh;
         ++m_NextEvent)
    {
        switch (m_Script.events[m_NextEvent].kind)
        {
        case HostInputEvent::Kind::kResign:
            ResignActive();
            break;
        case HostInputEvent::Kind::kActivate:
            BecomeActive();
            break;
        case HostInputEvent::Kind::kOrientation:
            GetDelegate().DeviceOrientationChanged(m_Script.events[m_NextEvent].orientation);
            break;
        case HostInputEvent::Kind::kTouch:
        {
            // A copy, so the script stays unchanged. On a virtual clock a touch at refresh 30 is
            // stamped 0.5 s.
            HostTouch touch = m_Script.events[m_NextEvent].touch;
            touch.timestamp = GetClock().Now();
            GetDelegate().TouchesChanged({&touch, 1});
            break;
        }
        case HostInputEvent::Kind::kKey:
            GetDelegate().KeyChanged(m_Script.events[m_NextEvent].text, m_Script.events[m_NextEvent].keyDown);
            break;
        case HostInputEvent::Kind::kText:
            GetDelegate().TextTyped(m_Script.events[m_NextEvent].text);
            break;
        case HostInputEvent::Kind::kWheel:
            GetDelegate().WheelScrolled(m_Script.events[m_NextEvent].wheelSteps);
            break;
        }
    }
}
