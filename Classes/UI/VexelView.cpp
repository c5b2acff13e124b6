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

size_t VexelView::FindDown(uint64_t hostId) const
{
    return static_cast<size_t>(std::find(m_DownHostIds, m_DownHostIds + m_DownCount, hostId) - m_DownHostIds);
}

void VexelView::ProcessTouchSet(std::span<const HostTouch> touches)
{
    size_t changed = 0;
    for (const HostTouch& host : touches.first(std::min(touches.size(), kMaxHostTouches)))
    {
        const size_t down = FindDown(host.id);
        const bool isDown = down < m_DownCount && host.phase != HostTouch::Phase::kBegan;
        PlatformTouch touch;
        touch.id = isDown ? m_Down[down].id : m_NextTouchId++;
        touch.phase = static_cast<int32_t>(host.phase);
        touch.location = Vector2f(host.x, host.y);
        touch.tapCount = host.tapCount;
        touch.timestamp = host.timestamp;
        touch.view = &m_TouchView;
        touch.previousLocation = isDown ? m_Down[down].location : touch.location;
        const bool finished =
            host.phase == HostTouch::Phase::kEnded || host.phase == HostTouch::Phase::kCancelled;
        if (down < m_DownCount && (finished || !isDown))
        {
            // Ended, or the host began a finger number again: the old touch leaves the set.
            std::copy(m_Down + down + 1, m_Down + m_DownCount, m_Down + down);
            std::copy(m_DownHostIds + down + 1, m_DownHostIds + m_DownCount, m_DownHostIds + down);
            --m_DownCount;
        }
        else if (!finished && isDown)
            m_Down[down] = touch;
        if (!finished && !isDown && m_DownCount < kMaxHostTouches)
        {
            m_Down[m_DownCount] = touch;
            m_DownHostIds[m_DownCount++] = host.id;
        }
        m_Changed[changed++] = touch;
    }
    ::ProcessTouchSet(std::span<const PlatformTouch>(m_Changed, changed),
                      std::span<const PlatformTouch>(m_Down, m_DownCount));
}
