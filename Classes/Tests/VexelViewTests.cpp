/*
 * Checks the view layer's logic with plain values in place of platform views. Host touches go
 * through a view into the touch slots, and orientation numbers are turned into masks, sizes and
 * transforms. A property list built from a text fragment is read into the bundle's interface
 * settings, which decide the splash orientations and, with the device and current orientation, the
 * launch image name. The touch slots and the activity indicator are shared by the process, so the
 * touch test initialises the slots first and the indicator test hides its indicator at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <png.h>

#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/BundleInterfaceInfo.h"
#include "Classes/UI/KeyboardArea.h"
#include "Classes/UI/Orientation.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/PropertyList.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/TouchSlots.h"

namespace
{
HostTouch Touch(uint64_t id, HostTouch::Phase phase, float x, float y)
{
    HostTouch touch;
    touch.id = id;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    return touch;
}

// The view keeps the set of touches down, so fingers lifted and moved one at a time never
// look stale to the touch slots; a host's finger number 0 is a touch like any other.
TEST(VexelViewTest, TheHostsTouchesReachTheSlotsWithTheSetStillDown)
{
    UpdateSurfaceSize(640, 1136, 1);
    // Starts the shared slots afresh, so that the counts below are absolute and not added to
    // another test's touches.
    InitTouchSlots();
    VexelView view(Screen{640, 1136, 2.0f}, GetEngineFacade());
    // The view measures in points: 640 pixels at scale 2 are 320.
    EXPECT_EQ(view.GetWidth(), 320.0f);
    LogCapture log;
    // Finger 7 lifts while 8 is still down, and 8 then moves alone. That is the case where slots
    // that saw only the changed touch could take the other for stale.
    const HostTouch steps[] = {
        Touch(7, HostTouch::Phase::kBegan, 10, 20), Touch(8, HostTouch::Phase::kBegan, 30, 40),
        Touch(7, HostTouch::Phase::kMoved, 12, 20), Touch(7, HostTouch::Phase::kEnded, 12, 20),
        Touch(8, HostTouch::Phase::kMoved, 31, 40), Touch(0, HostTouch::Phase::kBegan, 5, 5),
    };
    // All in one frame: the lifted finger stays active until the tick reports its end.
    const int32_t activeAfter[] = {1, 2, 2, 2, 2, 3};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        // Passes just the one changed touch, as a host may; the view has to add the others that
        // are still down.
        view.ProcessTouchSet(std::span<const HostTouch>(&steps[i], 1));
        EXPECT_EQ(GetActiveTouchCount(), activeAfter[i]);
    }
    EXPECT_FALSE(log.Has("Stale touch detected!"));
}
TEST(Orientation, OrientViewSwapsTheBoundsOnAQuarterTurnOnly)
{
    for (bool iOS8 : {false, true})
    {
        // The same view goes through all the turns below, so each result depends on the size the
        // previous one left.
        OrientedView view{320.0f, 568.0f, {}};
        OrientView(1, 3, iOS8, view);
        EXPECT_EQ(view.width, 568.0f);
        EXPECT_EQ(view.height, 320.0f);
        OrientView(1, 4, iOS8, view);
        EXPECT_EQ(view.width, 568.0f) << "half turn";
        EXPECT_EQ(view.height, 320.0f);
        // From 4 to 2 is a quarter turn, so the sides swap back to 320 by 568.
        OrientView(1, 2, iOS8, view);
        EXPECT_EQ(view.width, 320.0f);
        EXPECT_EQ(view.height, 568.0f);
        // Out of range is portrait.
        OrientView(1, 9, iOS8, view);
        EXPECT_EQ(view.width, 320.0f);
        EXPECT_EQ(view.transform.a, 1.0f);
    }
    // On iOS8 the rotation is relative to the controller's own orientation.
    OrientedView view{568.0f, 320.0f, {}};
    // Controller and target are both 3, so there is nothing to rotate and the view, already
    // landscape, keeps its sides.
    OrientView(3, 3, true, view);
    EXPECT_EQ(view.width, 568.0f);
    EXPECT_EQ(view.transform.a, 1.0f);
}

TEST(Orientation, SupportedOrientationsOfTheRequest)
{
    // A fixed request gives its own bit and ignores the allowed mask: 1 << 3 = 8, although 15
    // allows more.
    EXPECT_EQ(SupportedInterfaceOrientations(3, 15), 8);
    EXPECT_FALSE(ShouldAutorotate(3));
    EXPECT_TRUE(ShouldAutorotate(5));
    // With request 5 the allowed mask decides. The platform's mask is 1 << orientation and so
    // starts at bit 1, which makes it the engine's mask shifted left by one: 15 becomes 30. An
    // empty mask stays 0.
    const int32_t kMasks[][2] = {{1, 2}, {2, 4}, {4, 8}, {8, 16}, {15, 30}, {0, 0}};
    for (const auto& mask : kMasks)
        EXPECT_EQ(SupportedInterfaceOrientations(5, mask[0]), mask[1]) << mask[0];
    // Requests outside the known range fall back to portrait alone, 1 << 1 = 2.
    EXPECT_EQ(SupportedInterfaceOrientations(0, 15), 2);
    EXPECT_EQ(SupportedInterfaceOrientations(7, 15), 2);
    EXPECT_EQ(EngineOrientationFromInterface(4), 4);
    // Orientations 1 to 4 keep their number; 0 and 5 lie just outside and become portrait, 1.
    EXPECT_EQ(EngineOrientationFromInterface(0), 1);
    EXPECT_EQ(EngineOrientationFromInterface(5), 1);
}

// Wraps a fragment of keys and values in the smallest property list. A fragment that doesn't parse
// fails the test but still returns, so the checks after it run too.
PropertyListValue Info(const char* body)
{
    PropertyListValue info;
    EXPECT_TRUE(
        ParsePropertyList(std::string("<plist><dict>") + body + "</dict></plist>", "Info.plist", info));
    return info;
}

TEST(BundleInterfaceInfo, OrientationsAndStatusBar)
{
    // An empty dictionary shows the defaults: status bar hidden, style 0, and -1 for no activity
    // indicator.
    const BundleInterfaceInfo none = ReadBundleInterfaceInfo(Info(""));
    EXPECT_TRUE(none.prefersStatusBarHidden);
    EXPECT_EQ(none.preferredStatusBarStyle, 0);
    EXPECT_EQ(none.activityIndicatorStyle, -1);
    EXPECT_EQ(
        ReadBundleInterfaceInfo(Info("<key>Vexel_LoadingActivityIndicatorStyle</key><integer>2</integer>"))
            .activityIndicatorStyle,
        2);
    // No orientation listed gives an empty mask; portrait is not assumed.
    EXPECT_EQ(SplashSupportedInterfaceOrientations(none), 0);

    const BundleInterfaceInfo info = ReadBundleInterfaceInfo(Info(
        "<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationPortrait</string>"
        "<string>UIInterfaceOrientationLandscapeLeft</string></array>"
        "<key>UIStatusBarHidden</key><false/><key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackOpaque</"
        "string>"));
    EXPECT_TRUE(info.portrait && info.landscapeLeft && !info.landscapeRight && !info.portraitUpsideDown);
    // Portrait is 1 << 1 = 2 and landscape left is 1 << 4 = 16, so the mask is 18.
    EXPECT_EQ(SplashSupportedInterfaceOrientations(info), 2 | 16);
    EXPECT_FALSE(info.prefersStatusBarHidden);
    EXPECT_EQ(info.preferredStatusBarStyle, 1);
    // The translucent black style gives the same 1 as the opaque one above.
    EXPECT_EQ(ReadBundleInterfaceInfo(
                  Info("<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackTranslucent</string>"))
                  .preferredStatusBarStyle,
              1);
    EXPECT_EQ(
        ReadBundleInterfaceInfo(Info("<key>UIStatusBarStyle</key><string>UIStatusBarStyleDefault</string>"))
            .preferredStatusBarStyle,
        0);
}

TEST(SplashScreen, LaunchImageNames)
{
    BundleInterfaceInfo landscapeOnly;
    landscapeOnly.landscapeLeft = landscapeOnly.landscapeRight = true;
    BundleInterfaceInfo all = landscapeOnly;
    all.portrait = true;
    const LaunchImageDevice phone7{.iOS7 = true, .tablet = false, .screenHeight = 568.0f, .scale = 2.0f};
    const LaunchImageDevice oldPhone{.iOS7 = false, .tablet = false, .screenHeight = 480.0f, .scale = 1.0f};
    const LaunchImageDevice tablet{.iOS7 = false, .tablet = true, .screenHeight = 1024.0f, .scale = 1.0f};
    // Each part comes from the device: -700 from iOS 7, -568h from the screen height and @2x from
    // the scale. The older phone below has none of them, and orientation 3 adds nothing to its
    // name.
    EXPECT_EQ(LaunchImageName(phone7, all, 1), "LaunchImage-700-568h@2x");
    EXPECT_EQ(LaunchImageName(oldPhone, all, 3), "LaunchImage");
    // The bundle's orientations outrank the current one on a tablet: held in portrait, a
    // landscape-only bundle still gets the landscape image. The current orientation decides when
    // both kinds are supported.
    EXPECT_EQ(LaunchImageName(tablet, landscapeOnly, 1), "LaunchImage-Landscape~ipad");
    EXPECT_EQ(LaunchImageName(tablet, all, 1), "LaunchImage-Portrait~ipad");
    EXPECT_EQ(LaunchImageName(tablet, all, 3), "LaunchImage-Landscape~ipad");
    BundleInterfaceInfo portraitOnly;
    portraitOnly.portraitUpsideDown = true;
    EXPECT_EQ(LaunchImageName(tablet, portraitOnly, 4), "LaunchImage-Portrait~ipad");
}

TEST(SplashScreen, LoadsTheBundlesImageAndStaysEmptyWithoutOne)
{
    TemporaryFolder bundle;
    const LaunchImageDevice phone7{.iOS7 = true, .tablet = false, .screenHeight = 568.0f, .scale = 2.0f};
    SplashScreen splash(bundle.Path().c_str(), phone7, BundleInterfaceInfo(), 320.0f, 568.0f);
    // The folder is still empty. The name is worked out all the same, and the missing file only
    // leaves the splash without an image.
    splash.UpdateOrientation(1);
    EXPECT_EQ(splash.GetImageName(), "LaunchImage-700-568h@2x");
    EXPECT_FALSE(splash.HasImage());
    EXPECT_EQ(splash.GetSplashImageOrient(), 1);

    // A 2x1 image: red, then blue.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    png_image png{};
    // libpng's simplified interface needs the version set and the rest zeroed before use. In the
    // write call, a row stride of 0 means tightly packed rows.
    png.version = PNG_IMAGE_VERSION;
    png.width = 2;
    png.height = 1;
    png.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&png, bundle.Child("LaunchImage-700-568h@2x.png").c_str(), 0, rgba, 0,
                                        nullptr));
    png_image_free(&png);
    // Each orientation update looks for the file again, so the image written since the first
    // update is found. On this phone orientation 3 leads to the same name.
    splash.UpdateOrientation(3);
    ASSERT_TRUE(splash.HasImage());
    EXPECT_EQ(splash.GetImageWidth(), 2u);
    // Pixels are four bytes each with blue first: byte 2 is the red of the first pixel, and byte 4
    // is the blue of the second.
    EXPECT_EQ(splash.GetPixels()[2], 255) << "red in the third byte";
    EXPECT_EQ(splash.GetPixels()[4], 255) << "blue in the first byte";
    splash.UnloadImage();
    EXPECT_FALSE(splash.HasImage());

    // Not a PNG: empty.
    std::filesystem::resize_file(bundle.Child("LaunchImage-700-568h@2x.png"), 20);
    // Twenty bytes keep the 8-byte PNG signature but cut the header chunk short, so a check of the
    // signature alone would not be enough.
    splash.UpdateOrientation(1);
    EXPECT_FALSE(splash.HasImage());
}

TEST(ActivityIndicator, OneAtATimeCentredOnItsParent)
{
    OrientedView parent{320.0f, 568.0f, {}};
    // Style -1 is what a bundle without the style key yields, and it creates no indicator.
    ShowActivityIndicator(parent, -1, 2.0f);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    ShowActivityIndicator(parent, 0, 2.0f);
    ActivityIndicator* indicator = GetActivityIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->IsAnimating());
    // The indicator is 37 points square, so x is (320 - 37) / 2 = 141.5.
    EXPECT_EQ(indicator->GetFrame().x, (320.0f - 37.0f) / 2);
    EXPECT_EQ(indicator->GetFrame().y, (568.0f - 37.0f) / 2);
    // While one indicator exists, a second request is ignored: the style stays 0 and does not
    // become 2.
    ShowActivityIndicator(parent, 2, 2.0f);
    EXPECT_EQ(GetActivityIndicator()->GetStyle(), 0);
    // The indicator refers to this parent and doesn't copy its size, so laying out again finds the
    // swapped sides and moves x to 265.5. The parent must therefore outlive the indicator.
    std::swap(parent.width, parent.height);
    indicator->LayoutSubviews();
    EXPECT_EQ(indicator->GetFrame().x, (568.0f - 37.0f) / 2);
    HideActivityIndicator();
    EXPECT_EQ(GetActivityIndicator(), nullptr);
}

TEST(KeyboardArea, ScaledToTheTargetAndZeroWithoutAKeyboardOrAView)
{
    const Rectf area{10.0f, 300.0f, 320.0f, 268.0f};
    // The scale is target over view, 640 / 320 = 2 across and 1136 / 568 = 2 down, so y becomes
    // 600 and the height 536. The area's x of 10 is not carried over: the result starts at 0.
    const Rectf pixels = KeyboardAreaInRenderPixels(&area, 640.0f, 1136.0f, 320.0f, 568.0f);
    EXPECT_EQ(pixels.x, 0.0f);
    EXPECT_EQ(pixels.y, 600.0f);
    EXPECT_EQ(pixels.width, 640.0f);
    EXPECT_EQ(pixels.height, 536.0f);
    // A null area means no keyboard. A view with a zero side has no scale, and the result is zero
    // in place of a division by zero.
    for (const Rectf& zero : {KeyboardAreaInRenderPixels(nullptr, 640.0f, 1136.0f, 320.0f, 568.0f),
                              KeyboardAreaInRenderPixels(&area, 640.0f, 1136.0f, 0.0f, 568.0f),
                              KeyboardAreaInRenderPixels(&area, 640.0f, 1136.0f, 320.0f, 0.0f)})
    {
        EXPECT_EQ(zero.y, 0.0f);
        EXPECT_EQ(zero.width, 0.0f);
        EXPECT_EQ(zero.height, 0.0f);
    }
}
} // namespace
