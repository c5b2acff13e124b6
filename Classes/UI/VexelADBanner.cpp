/*
 * Places one banner view inside its parent and passes the banner's events on to the engine and the
 * scripts. The setters store a layout code, a centre or the visibility, then Layout works out the
 * view's centre and size and has the parent lay out its subviews. Orient chooses the size that
 * Layout reads, so it runs first, both at construction and after a rotation. The constructor
 * subscribes to the rotation notifications and registers the view for touches; the destructor
 * undoes both.
 */
#include "Classes/UI/VexelADBanner.h"

#include "Classes/Vexel/NotificationCenter.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/OSVersionFlags.h"

namespace
{
constexpr int32_t kPortraitBit = 1;
constexpr int32_t kPortraitUpsideDownBit = 2;
constexpr int32_t kLandscapeLeftBit = 4;
constexpr int32_t kLandscapeRightBit = 8;
// Engine orientations.
constexpr int32_t kPortrait = 1;
constexpr int32_t kPortraitUpsideDown = 2;

// One field of a layout code: 0 the near edge, 1 the far edge, 2 the middle, 3 the user's.
float Place(int32_t field, float parent, float banner, float user)
{
    // Results are centre coordinates, so an edge is offset by half the banner: field 1 with parent
    // 480 and banner 50 gives 480 - 25 = 455.
    switch (field)
    {
    case 0:
        return banner / 2.0f;
    case 1:
        return parent - banner / 2.0f;
    case 2:
        return parent / 2.0f;
    default:
        return user;
    }
}
} // namespace

Vector2f FakeADBannerView::SizeFor(ADBannerSizeIdentifier identifier) const
{
    if (type == kADBannerMediumRect)
        return Vector2f(300.0f, 250.0f);
    const bool portrait = identifier == ADBannerSizeIdentifier::kPortrait;
    if (GetDeviceDescription().isTablet)
        return portrait ? Vector2f(768.0f, 66.0f) : Vector2f(1024.0f, 66.0f);
    return portrait ? Vector2f(320.0f, 50.0f) : Vector2f(480.0f, 32.0f);
}

bool ADBannerTypeAvailable(int32_t type)
{
    if (type == kADBannerStandard)
        return true;
    if (type == kADBannerMediumRect)
        return GetOSVersionFlags().iOS6;
    return false;
}

VexelADBanner::VexelADBanner(ADBannerParent& parent, int32_t layout, int32_t type, EngineControl engine)
    : m_Parent(parent), m_Engine(std::move(engine)), m_BannerLayout(layout)
{
    // An unavailable type falls back to the standard banner instead of failing.
    m_View.type = ADBannerTypeAvailable(type) ? type : kADBannerStandard;
    m_View.contentScale = GetDeviceDescription().screenScale;
    const Vector2f bounds = m_Parent.GetBoundsSize();
    m_View.width = bounds.x;
    m_View.height = bounds.y;
    m_View.requiresPortrait =
        m_Parent.IsOrientationAllowed(kPortraitBit) || m_Parent.IsOrientationAllowed(kPortraitUpsideDownBit);
    m_View.requiresLandscape =
        m_Parent.IsOrientationAllowed(kLandscapeLeftBit) || m_Parent.IsOrientationAllowed(kLandscapeRightBit);
    Orient(m_Parent.GetContentOrientation());
    Layout();
    NotificationCenter& center = NotificationCenter::Default();
    // The callbacks capture a bare this, so the tokens are kept for the destructor; a notification
    // posted after it would otherwise call into a destroyed banner.
    m_WillRotateToken =
        center.AddObserver(kVexelViewWillRotate, [this](const auto&) { OrientationWillChange(); });
    m_DidRotateToken =
        center.AddObserver(kVexelViewDidRotate, [this](const auto&) { OrientationDidChange(); });
    // Touches on the banner still reach the game, measured in the game view.
    RegisterTouchView(&m_View, 1);
}

VexelADBanner::~VexelADBanner()
{
    NotificationCenter& center = NotificationCenter::Default();
    center.RemoveObserver(m_WillRotateToken);
    center.RemoveObserver(m_DidRotateToken);
    UnregisterTouchView(&m_View);
}

void VexelADBanner::ShowBanner(bool show)
{
    // A rotation may have left the view hidden. Clearing that shows nothing when show is false,
    // because Layout then puts the banner outside the parent.
    m_View.hidden = false;
    m_ShowingBanner = show;
    Layout();
}

void VexelADBanner::LayoutBanner(int32_t layout)
{
    m_BannerLayout = layout;
    Layout();
}

void VexelADBanner::PositionForUserLayout(Vector2f center)
{
    m_UserLayoutCenter = center;
    Layout();
}

void VexelADBanner::MoveBanner(Vector2f normalised)
{
    const Vector2f parent = m_Parent.GetBoundsSize();
    // Chosen so that NormalisedPosition gives y back for a showing banner: with parent height 480,
    // banner height 50 and y 0.5 the centre is 25 + 240 = 265, and (265 - 25) / 480 is 0.5 again.
    m_UserLayoutCenter = Vector2f(parent.x / 2.0f, BannerSize().y / 2.0f + normalised.y * parent.y);
    m_BannerLayout = kADBannerManualLayout;
    Layout();
}

Vector2f VexelADBanner::NormalisedPosition() const
{
    const Vector2f parent = m_Parent.GetBoundsSize();
    const Vector2f size = BannerSize();
    if (parent.x <= 0.0f || parent.y <= 0.0f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m_View.center.x - size.x / 2.0f) / parent.x,
                    (m_View.center.y - size.y / 2.0f) / parent.y);
}

Vector2f VexelADBanner::NormalisedSize() const
{
    const Vector2f parent = m_Parent.GetBoundsSize();
    const Vector2f size = BannerSize();
    if (parent.x <= 0.0f || parent.y <= 0.0f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(size.x / parent.x, size.y / parent.y);
}

void VexelADBanner::BannerDidLoad()
{
    m_View.loaded = true;
    RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerLoaded);
}

void VexelADBanner::BannerDidFailToLoad(core::string_view description)
{
    LogPrintf("ADBannerView error: %s\n", core::string(description).c_str());
    // Layout moves the banner out of the parent, and it stays there until ShowBanner(true).
    m_ShowingBanner = false;
    Layout();
}

void VexelADBanner::ActionDidBegin()
{
    if (m_Engine.pause)
        m_Engine.pause();
}

void VexelADBanner::ActionDidFinish()
{
    if (m_Engine.resume)
        m_Engine.resume();
    RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerClicked);
}

void VexelADBanner::OrientationWillChange()
{
    m_View.hidden = true;
}

void VexelADBanner::OrientationDidChange()
{
    // A banner that is not showing keeps the hidden flag until ShowBanner clears it.
    if (m_ShowingBanner)
        m_View.hidden = false;
    Orient(m_Parent.GetContentOrientation());
    Layout();
}

void VexelADBanner::Orient(int32_t orientation)
{
    m_View.currentSize = orientation == kPortrait || orientation == kPortraitUpsideDown
                             ? ADBannerSizeIdentifier::kPortrait
                             : ADBannerSizeIdentifier::kLandscape;
}

Vector2f VexelADBanner::BannerSize() const
{
    return m_View.SizeFor(m_View.currentSize);
}

void VexelADBanner::Layout()
{
    const Vector2f parent = m_Parent.GetBoundsSize();
    const Vector2f banner = BannerSize();
    const bool medium = m_View.type == kADBannerMediumRect;
    // Tested before any bits are read: -1 has every bit set, so a standard banner would otherwise
    // read bit 0 as 1 and go to the bottom.
    const bool manual = m_BannerLayout == kADBannerManualLayout;

    // Layout 9 on a medium rectangle has 2 in bits 2-3 and 1 in bits 0-1: in a 768 x 1024 parent
    // its centre is x 384, y 1024 - 125 = 899.
    float x = parent.x / 2.0f;
    if (medium)
        x = manual ? m_UserLayoutCenter.x
                   : Place((m_BannerLayout >> 2) & 3, parent.x, banner.x, m_UserLayoutCenter.x);

    float y;
    // A banner that is not showing is parked below the parent: heights 480 and 50 give a centre of
    // 530, so its top edge is at 505.
    if (!m_ShowingBanner)
        y = parent.y + banner.y;
    else if (manual)
        y = m_UserLayoutCenter.y;
    else
        y = Place(medium ? (m_BannerLayout & 3) : (m_BannerLayout & 1), parent.y, banner.y,
                  m_UserLayoutCenter.y);

    m_View.center = Vector2f(x, y);
    m_View.width = banner.x;
    m_View.height = banner.y;
    m_Parent.LayoutSubviews();
}
