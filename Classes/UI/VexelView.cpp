#include "Classes/UI/VexelView.h"

#include <algorithm>

VexelView::VexelView(const Screen& screen)
    : m_ContentScaleFactor(screen.scale), m_TouchView{static_cast<float>(screen.pixelWidth) / screen.scale,
                                                      static_cast<float>(screen.pixelHeight) / screen.scale}
{
    SetMainTouchView(&m_TouchView);
}

VexelView::~VexelView()
{
    SetMainTouchView(nullptr);
}

PlatformTouch* VexelView::FindDown(uint64_t id)
{
    PlatformTouch* end = m_Down + m_DownCount;
    PlatformTouch* found = std::find_if(m_Down, end, [id](const PlatformTouch& t) { return t.id == id; });
    return found != end ? found : nullptr;
}

void VexelView::ProcessTouchSet(std::span<const HostTouch> touches)
{
    size_t changed = 0;
    for (const HostTouch& host : touches.first(std::min(touches.size(), kMaxHostTouches)))
    {
        PlatformTouch touch;
        touch.id = host.id;
        touch.phase = static_cast<int32_t>(host.phase);
        touch.location = Vector2f(host.x, host.y);
        touch.tapCount = host.tapCount;
        touch.timestamp = host.timestamp;
        touch.view = &m_TouchView;
        PlatformTouch* down = FindDown(host.id);
        touch.previousLocation = down != nullptr ? down->location : touch.location;
        const bool finished =
            host.phase == HostTouch::Phase::kEnded || host.phase == HostTouch::Phase::kCancelled;
        if (finished && down != nullptr)
        {
            std::copy(down + 1, m_Down + m_DownCount, down);
            --m_DownCount;
        }
        else if (!finished && down != nullptr)
            *down = touch;
        else if (!finished && m_DownCount < kMaxHostTouches)
            m_Down[m_DownCount++] = touch;
        m_Changed[changed++] = touch;
    }
    ::ProcessTouchSet(std::span<const PlatformTouch>(m_Changed, changed),
                      std::span<const PlatformTouch>(m_Down, m_DownCount));
}
