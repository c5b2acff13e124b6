/*
 * Turns the parsed property list into plain fields, and packs the orientation flags into a bit
 * mask. Each key is looked up on its own and used only when its value has the expected kind, so a
 * missing or mistyped entry leaves that field's default in place.
 */
#include "Classes/UI/BundleInterfaceInfo.h"

#include <algorithm>
#include <cstdint>

#include "Classes/Vexel/PropertyList.h"

BundleInterfaceInfo ReadBundleInterfaceInfo(const PropertyListValue& info)
{
    BundleInterfaceInfo result;
    if (const PropertyListValue* orientations = info.Find("UISupportedInterfaceOrientations");
        orientations != nullptr && orientations->kind == PropertyListValue::Kind::kArray)
    {
        for (const PropertyListValue& entry : orientations->array)
        {
            if (entry.kind != PropertyListValue::Kind::kString)
                continue;
            // OR-ing makes order and duplicates irrelevant, and an unknown name leaves all four
            // flags as they were.
            result.portrait |= entry.string == "UIInterfaceOrientationPortrait";
            result.portraitUpsideDown |= entry.string == "UIInterfaceOrientationPortraitUpsideDown";
            result.landscapeRight |= entry.string == "UIInterfaceOrientationLandscapeRight";
            result.landscapeLeft |= entry.string == "UIInterfaceOrientationLandscapeLeft";
        }
    }
    if (const PropertyListValue* hidden = info.Find("UIStatusBarHidden");
        hidden != nullptr && hidden->kind == PropertyListValue::Kind::kBoolean)
        result.prefersStatusBarHidden = hidden->boolean;
    if (const PropertyListValue* style = info.Find("UIStatusBarStyle");
        style != nullptr && style->kind == PropertyListValue::Kind::kString)
        result.preferredStatusBarStyle = style->string == "UIStatusBarStyleBlackOpaque" ||
                                         style->string == "UIStatusBarStyleBlackTranslucent";
    // The clamp works in 64 bits before the narrowing cast: -7 becomes -1, which
    // ShowActivityIndicator ignores, and 5000000000 becomes INT32_MAX instead of wrapping.
    if (const PropertyListValue* style = info.Find("Vexel_LoadingActivityIndicatorStyle");
        style != nullptr && style->kind == PropertyListValue::Kind::kInteger)
        result.activityIndicatorStyle =
            static_cast<int32_t>(std::clamp<int64_t>(style->integer, -1, INT32_MAX));
    return result;
}

int32_t SplashSupportedInterfaceOrientations(const BundleInterfaceInfo& info)
{
    // Portrait with landscape left gives 2 | 16 = 18; no supported orientation gives 0.
    return (info.portrait ? 2 : 0) | (info.portraitUpsideDown ? 4 : 0) | (info.landscapeRight ? 8 : 0) |
           (info.landscapeLeft ? 16 : 0);
}
