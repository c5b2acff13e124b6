#pragma once

// The scripts' advertisement banner inside the game view: VexelADBanner owns one banner view
// and lays it out in its parent. The banner view here is FakeADBannerView: it serves no
// advertisements and loads only when a test injects a load, a failure or an action. Loads and
// finished actions raise the deferred script events, delivered once in the next frame. Main
// thread. Points throughout.
//
// Layout codes: -1 manual (at the user centre); else bits 0-1 the vertical place (0 top,
// 1 bottom, 2 centre, 3 the user centre) and bits 2-3 the horizontal one (0 left, 1 right,
// 2 centre, 3 the user centre). A standard banner reads only bit 0 and is always centred
// horizontally; a medium rectangle reads both fields.

#include <cstdint>
#include <functional>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/Device/TouchSlots.h"

// The view the banner sits in.
class ADBannerParent
{
public:
    virtual ~ADBannerParent() = default;
    virtual Vector2f GetBoundsSize() const = 0;
    virtual void LayoutSubviews() = 0;
    // Whether the engine lets the interface turn to the orientation bit (1 portrait,
    // 2 portrait upside down, 4 landscape left, 8 landscape right).
    virtual bool IsOrientationAllowed(int32_t orientationBit) const = 0;
    // The game view's content orientation (1-4 as the engine's).
    virtual int32_t GetContentOrientation() const = 0;
};

// Banner types.
constexpr int32_t kADBannerStandard = 0;
constexpr int32_t kADBannerMediumRect = 1;
constexpr int32_t kADBannerManualLayout = -1;

// Content size identifiers.
enum class ADBannerSizeIdentifier : int32_t
{
    kPortrait,
    kLandscape,
};

// The platform banner stand-in: its sizes are the platform's (a phone's 320 x 50 portrait and
// 480 x 32 landscape, a tablet's 768 x 66 and 1024 x 66, the medium rectangle 300 x 250).
struct FakeADBannerView : TouchView
{
    int32_t type = kADBannerStandard;
    float contentScale = 1.0f;
    bool hidden = false;
    bool loaded = false;
    Vector2f center;
    bool requiresPortrait = false;
    bool requiresLandscape = false;
    ADBannerSizeIdentifier currentSize = ADBannerSizeIdentifier::kPortrait;

    Vector2f SizeFor(ADBannerSizeIdentifier identifier) const;
};

// Whether scripts may make a banner of the type: the standard one always, the medium
// rectangle from system 6.0 on, nothing else.
bool ADBannerTypeAvailable(int32_t type);

class VexelADBanner
{
public:
    // Pauses and resumes the engine around an advertisement's action; the resume also turns
    // the interface to the root controller's orientation.
    struct EngineControl
    {
        std::function<void()> pause;
        std::function<void()> resume;
    };

    VexelADBanner(ADBannerParent& parent, int32_t layout, int32_t type, EngineControl engine);
    ~VexelADBanner();
    VexelADBanner(const VexelADBanner&) = delete;
    VexelADBanner& operator=(const VexelADBanner&) = delete;

    const FakeADBannerView& GetView() const { return m_View; }
    bool IsAdVisible() const { return m_ShowingBanner; }
    int32_t GetLayout() const { return m_BannerLayout; }

    void ShowBanner(bool show);
    void LayoutBanner(int32_t layout);
    void PositionForUserLayout(Vector2f center);
    // Normalised (x, y): the centre goes to (parent width / 2, banner height / 2 + y x parent
    // height), the layout becomes manual; x is not used.
    void MoveBanner(Vector2f normalised);
    // ((centre - size / 2) / parent size) and (size / parent size).
    Vector2f NormalisedPosition() const;
    Vector2f NormalisedSize() const;

    // What the platform would tell the banner's delegate; tests inject them.
    void BannerDidLoad();
    void BannerDidFailToLoad(core::string_view description);
    // An action that keeps the application: the engine pauses until it finishes.
    void ActionDidBegin();
    void ActionDidFinish();

    // The rotation notifications of the game view.
    void OrientationWillChange();
    void OrientationDidChange();

private:
    void Orient(int32_t orientation);
    void Layout();
    Vector2f BannerSize() const;

    ADBannerParent& m_Parent;
    EngineControl m_Engine;
    FakeADBannerView m_View;
    Vector2f m_UserLayoutCenter;
    int32_t m_BannerLayout;
    bool m_ShowingBanner = false;
    int m_WillRotateToken = 0;
    int m_DidRotateToken = 0;
};
