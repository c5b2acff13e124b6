/*
 * Keeps the engine's idea of the drawable, the main rendering surface and the set of touches in
 * step with the view. A layout that finds new bounds only sets m_RecreateView; the rebuild follows
 * in DidRotate or RecreateGLESSurfaceIfNeeded, and RecreateGLESSurface clears the flag. During a
 * rotation, WillRotateTo has to store the orientation before the layout, since each size report
 * carries it. Touches take a separate path, matched by host identifier against those already down
 * and handed on as a changed set and a down set.
 */
#include "Classes/UI/VexelView.h"

#include <algorithm>

#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/RenderPluginDelegate.h"

VexelView::VexelView(const Screen& screen, EngineFacade& engine)
    : m_Engine(engine),
      m_ContentScaleFactor(screen.scale), m_Bounds{static_cast<float>(screen.pixelWidth) / screen.scale,
                                                   static_cast<float>(screen.pixelHeight) / screen.scale,
                                                   {}},
      m_TouchView{m_Bounds.width, m_Bounds.height}
{
    SetMainTouchView(&m_TouchView);
    OnUpdateSurfaceSize(m_Bounds.width, m_Bounds.height);
}

VexelView::~VexelView()
{
    // The registered pointer is to a member of this view, so it must not outlive it.
    SetMainTouchView(nullptr);
}

void VexelView::OnUpdateSurfaceSize(float width, float height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    m_TouchView = {width, height};
    // The product is cut to whole pixels, not rounded: 100.4 points at scale 2 become 200.
    m_Engine.UpdateSurfaceSize(static_cast<int32_t>(static_cast<uint32_t>(width * m_ContentScaleFactor)),
                               static_cast<int32_t>(static_cast<uint32_t>(height * m_ContentScaleFactor)),
                               m_CurOrientation);
}

void VexelView::LayoutSubviews()
{
    // Compared before OnUpdateSurfaceSize overwrites the stored size; afterwards the two would be
    // equal and no change would be seen.
    if (m_Bounds.width != m_SurfaceWidth || m_Bounds.height != m_SurfaceHeight)
        m_RecreateView = true;
    OnUpdateSurfaceSize(m_Bounds.width, m_Bounds.height);
}

void VexelView::WillRotateTo(int32_t orientation)
{
    m_CurOrientation = orientation;
    RenderPluginDelegate* renderDelegate = m_Host != nullptr ? m_Host->GetRenderDelegate() : nullptr;
    if (renderDelegate != nullptr && (renderDelegate->RespondsTo() & kRespondsOrientationChange) != 0)
        renderDelegate->OnOrientationChange(orientation);
    NotificationCenter::Default().Post(kVexelViewWillRotate, this);
}

void VexelView::DidRotate()
{
    // The surface is rebuilt and a frame run before the notification, so observers are told once
    // the view has its new surface.
    if (m_RecreateView)
    {
        RecreateGLESSurface();
        if (m_Host != nullptr)
            m_Host->RunPlayerFrame();
    }
    NotificationCenter::Default().Post(kVexelViewDidRotate, this);
}

void VexelView::RecreateGLESSurfaceIfNeeded()
{
    // Before graphics a rebuild would do nothing but clear the flag, which must stay for
    // the first one.
    if (m_Host == nullptr || !m_Host->IsGraphicsInitialized())
        return;
    const VexelRenderingSurface& surface = m_Host->GetMainSurface();
    const ScreenSize requested = m_Engine.GetRequestedRenderSize();
    const ScreenSize system = m_Engine.GetSystemSurfaceSize();
    // The multisample counts are compared only where multisampling is supported; elsewhere a wish
    // the surface cannot meet would force a rebuild on every call. m_RecreateView forces one even
    // when all the sizes agree.
    const bool unchanged =
        surface.use32bitColor == m_Engine.Use32BitDisplayBuffer() &&
        surface.use24bitDepth == m_Engine.Use24BitDepthBuffer() &&
        static_cast<int32_t>(surface.targetW) == requested.width &&
        static_cast<int32_t>(surface.targetH) == requested.height &&
        static_cast<int32_t>(surface.systemW) == system.width &&
        static_cast<int32_t>(surface.systemH) == system.height &&
        (!m_Host->IsMSAASupported() || surface.msaaSamples == m_Engine.QualityAntiAliasing()) &&
        !m_RecreateView;
    if (!unchanged)
        RecreateGLESSurface();
}

void VexelView::RecreateGLESSurface()
{
    if (m_Host != nullptr && m_Host->IsGraphicsInitialized())
    {
        const ScreenSize size = m_Engine.GetRequestedRenderSize();
        const RenderingSurfaceRequest request{.msaaSamples = m_Engine.QualityAntiAliasing(),
                                              .width = size.width,
                                              .height = size.height,
                                              .use32bitColor = m_Engine.Use32BitDisplayBuffer(),
                                              .use24bitDepth = m_Engine.Use24BitDepthBuffer()};
        RenderPluginDelegate* renderDelegate = m_Host->GetRenderDelegate();
        if (renderDelegate != nullptr &&
            (renderDelegate->RespondsTo() & kRespondsBeforeMainDisplaySurfaceRecreate) != 0)
            renderDelegate->OnBeforeMainDisplaySurfaceRecreate(&request);
        m_Host->RecreateMainSurface(request);
        // Read after the rebuild, so the engine learns the size the surface really has, which need
        // not be the one requested.
        const VexelRenderingSurface& surface = m_Host->GetMainSurface();
        m_Engine.SetRenderedSize(static_cast<int32_t>(surface.targetW),
                                 static_cast<int32_t>(surface.targetH));
        if (renderDelegate != nullptr &&
            (renderDelegate->RespondsTo() & kRespondsAfterMainDisplaySurfaceRecreate) != 0)
            renderDelegate->OnAfterMainDisplaySurfaceRecreate();
        if (m_Host->IsEngineStarted())
            m_Host->RunFrameWithoutPresent();
    }
    // Cleared even when nothing was rebuilt because the host or graphics is not there yet.
    m_RecreateView = false;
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
        // A began phase counts as a new touch even if the host's number is already down. If finger
        // 0 begins twice without ending, the second gets a new identifier and the first is removed
        // below.
        const bool isDown = down < m_DownCount && host.phase != HostTouch::Phase::kBegan;
        PlatformTouch touch;
        touch.id = isDown ? m_Down[down].id : m_NextTouchId++;
        touch.phase = static_cast<int32_t>(host.phase);
        touch.location = Vector2f(host.x, host.y);
        touch.tapCount = host.tapCount;
        touch.timestamp = host.timestamp;
        touch.view = &m_TouchView;
        // Taken from the stored touch before it is overwritten below; a touch not yet known has
        // not moved, so both locations are the same.
        touch.previousLocation = isDown ? m_Down[down].location : touch.location;
        const bool finished =
            host.phase == HostTouch::Phase::kEnded || host.phase == HostTouch::Phase::kCancelled;
        if (down < m_DownCount && (finished || !isDown))
        {
            // Ended, or the host began a finger number again: the old touch leaves the set.
            std::copy(m_Down + down + 1, m_Down + m_DownCount, m_Down + down);
            // Both arrays shift together because an index must name the same touch in each: when
            // the second of three ends, the third moves to index 1 and the count becomes 2.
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
        // An ended touch is still reported here, although it has already left the down set. The
        // loop's limit keeps the index inside m_Changed.
        m_Changed[changed++] = touch;
    }
    ::ProcessTouchSet(std::span<const PlatformTouch>(m_Changed, changed),
                      std::span<const PlatformTouch>(m_Down, m_DownCount));
}
