#pragma once

// The global manager of the build-time player options: screen and orientation defaults,
// the permitted auto-rotation directions, display buffer formats, rendering path and colour
// space, the default cursor, company, product and bundle names, and switches of other
// target platforms that this player stores and carries through but never consults. Read
// from "mainData" at manager-context index 0; engine code reads single fields. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class PlayerSettings : public GlobalGameManager
{
public:
    // The display aspect ratios a desktop build offers; carried only.
    struct AspectRatios
    {
        DECLARE_SERIALIZE(AspectRatios)
        bool ratio4x3 = true;
        bool ratio5x4 = true;
        bool ratio16x10 = true;
        bool ratio16x9 = true;
        bool others = true;
    };

    explicit PlayerSettings(MemoryLabel label) : GlobalGameManager(label) {}

    DECLARE_OBJECT_SERIALIZE(PlayerSettings)
    int32_t GetClassID() const override { return ClassID::PlayerSettings; }
    // After loading on demand or through the queue, and only while a graphics device
    // exists: the default cursor goes to the cursor registry.
    void PostLoad(int32_t mode) override;
    // The rendering path into 0..2, the colour space into 0..1.
    void CheckConsistency() override;

    // Orientation 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left;
    // another value logs "orientation out of range" and answers false.
    bool IsAutorotationAllowed(int32_t orientation) const;
    // m_ActiveColorSpace when the device supports linear rendering, else 0 (gamma).
    int32_t GetActiveColorSpace() const;
    int32_t GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // Resolves the default cursor texture and hands it to the cursor registry.
    void ApplyDefaultCursor();

    // The class's init callback: data stored under the two old screen-size names read into
    // the current fields.
    static void InitializeClass();
    // The class's post-init callback (graphics start): the loaded settings' default cursor.
    static void PostInitializeClass();

    // Serialized fields, in stored order. Fields named as stored are read directly by
    // their users.
    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    int32_t targetGlesGraphics = 1;
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    core::string companyName;
    core::string productName;
    PPtr<Object> defaultCursor;
    Vector2f cursorHotspot;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool m_OverrideIPodMusic = false;
    bool m_PrepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool m_ReservedFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    core::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

    // Not stored; empty in this player.
    core::string absoluteURL;
    core::string srcValue;
};

// The manager at manager-context index 0; it must exist.
PlayerSettings& GetPlayerSettings();
// The same, or null before the global managers were read.
PlayerSettings* TryGetPlayerSettings();
// -1 without player settings, else PlayerSettings::GetActiveColorSpace.
int32_t GetActiveColorSpace();
