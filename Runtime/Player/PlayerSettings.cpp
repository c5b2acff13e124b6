/*
 * Moves the player options between their stored form and the fields, repairs values out of range
 * and passes the default cursor on to the cursor manager. One transfer template serves every
 * visitor, so its call order is the stored layout. The cursor is applied after loading if a
 * graphics device exists, and otherwise by the post-init callback. Graphics facts come through
 * optional hooks, and a hook that is not set counts as a "no". The free functions find the
 * settings through their slot in the manager context.
 */
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Every two-float vector node is marked compact.
constexpr TransferMetaFlags kVectorMetaFlags = kMetaCompactStyle;

// Stored values of "targetResolution" from older data and what they mean now; applied
// right after the field in every visitor.
void UpgradeTargetResolution(int32_t& value)
{
    // Other values pass unchanged. Neither result, 0 or 6, is itself an old value, so running this
    // again on an upgraded field changes nothing.
    if (value == 2)
        value = 0;
    else if (value == 1)
        value = 6;
}
} // namespace

template <class TransferFunction> void PlayerSettings::AspectRatios::Transfer(TransferFunction& transfer)
{
    // The stored names are spelled out because "4:3" and the like cannot be C++ identifiers.
    transfer.Transfer(ratio4x3, "4:3");
    transfer.Transfer(ratio5x4, "5:4");
    transfer.Transfer(ratio16x10, "16:10");
    transfer.Transfer(ratio16x9, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // The order of the calls below is part of the data format: moving, adding or dropping one
    // changes the layout for reading and writing alike. The Align calls follow runs of bools so
    // that the next wider field starts on an aligned offset.
    transfer.SetVersion(3);
    TRANSFER(AndroidProfiler);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetGlesGraphics);
    TRANSFER(targetResolution);
    UpgradeTargetResolution(targetResolution);
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    // The member is a PPtr<Object>, so the narrower stored type name has to be given by hand. The
    // member's type does not enforce it, which is why ApplyDefaultCursor checks the class.
    transfer.TransferWithTypeString(defaultCursor, "defaultCursor", "PPtr<Texture2D>", kNoMetaFlags);
    transfer.Transfer(cursorHotspot, "cursorHotspot", kVectorMetaFlags);
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_MobileRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_MobileMTRendering);
    TRANSFER(m_UseDX11);
    TRANSFER(m_Stereoscopic3D);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(use24BitDepthBuffer);
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    // These two names contain spaces, so they are passed as literals in place of the member names.
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_PrepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(enableHWStatistics);
    TRANSFER(usePlayerLog);
    TRANSFER(stripPhysics);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER(m_ReservedFlag);
    TRANSFER(gpuSkinning);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    TRANSFER(visibleInBackground);
    transfer.Align();
    TRANSFER(macFullscreenMode);
    TRANSFER(d3d9FullscreenMode);
    TRANSFER(d3d11ForceExclusiveMode);
    transfer.Align();
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(videoMemoryForVertexBuffers);
    TRANSFER(m_SupportedAspectRatios);
    TRANSFER(iPhoneBundleIdentifier);
    TRANSFER(metroEnableIndependentInputSource);
    TRANSFER(metroEnableLowLatencyPresentationAPI);
    transfer.Align();
}

void PlayerSettings::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    if (mode != kPostLoadLoadedOnDemand && mode != 2)
        return;
    // Without a device the cursor is left alone here; PostInitializeClass applies it later.
    const GraphicsStateHooks& hooks = HookSlot<GraphicsStateHooks>::Get();
    if (hooks.hasGraphicsDevice != nullptr && hooks.hasGraphicsDevice())
        ApplyDefaultCursor();
}

// Out-of-range values move to the nearest limit: a rendering path of 5 becomes 2 and one of -1
// becomes 0.
void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

// Answers from the four stored flags alone; useOSAutorotation and defaultScreenOrientation play no
// part. The initial defaultScreenOrientation, 4, is outside the range accepted here.
bool PlayerSettings::IsAutorotationAllowed(int32_t orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

// Asks the hook on every call, so the answer follows the current device while the stored choice
// stays untouched.
int32_t PlayerSettings::GetActiveColorSpace() const
{
    const GraphicsStateHooks& hooks = HookSlot<GraphicsStateHooks>::Get();
    const bool linear = hooks.supportsLinearRendering != nullptr && hooks.supportsLinearRendering();
    return linear ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor()
{
    // A reference that resolves to something other than a texture is treated like one that
    // resolves to nothing: the cursor manager gets null along with the hotspot.
    Object* texture = InstanceIDToObject(defaultCursor.GetInstanceID());
    if (texture != nullptr && !IsDerivedFromClassID(texture->GetClassID(), ClassID::Texture2D))
        texture = nullptr;
    GetCursorManager().SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

// The transfer asks only for the current names, so these pairs must be known before settings
// stored under the old names are read.
void PlayerSettings::InitializeClass()
{
    RegisterRenamedField("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterRenamedField("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::PostInitializeClass()
{
    // The settings may not be loaded yet at this point, so the null-tolerant accessor is used and
    // nothing happens without them.
    if (PlayerSettings* settings = TryGetPlayerSettings())
        settings->ApplyDefaultCursor();
}

PlayerSettings* TryGetPlayerSettings()
{
    // The cast does no check of its own; it relies on the context's loaders having matched the
    // class for this index.
    return static_cast<PlayerSettings*>(GetManagerPtrFromContext(kPlayerSettingsIndex));
}

PlayerSettings& GetPlayerSettings()
{
    PlayerSettings* settings = TryGetPlayerSettings();
    VexelAssert(settings != nullptr);
    return *settings;
}

int32_t GetActiveColorSpace()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    // -1 cannot be confused with a real answer, since CheckConsistency keeps the stored colour
    // space at 0 or 1.
    return settings != nullptr ? settings->GetActiveColorSpace() : -1;
}
