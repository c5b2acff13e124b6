// VexelEngine.iPhoneSettings: the screen manager's orientation, the idle timer, the device's
// names and identifiers, the reachability and the location service, under the older names.
// Without a screen manager the orientation calls raise, as VexelEngine.Screen's do.

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/InternetReachability.h"
#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/ScreenSleep.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Orientations pass to and from the screen manager as plain integers. Only 1 reads back as
// vertical, so 2 or 3 makes get_verticalOrientation false.
constexpr int32_t kPortrait = 1;
// The value set_verticalOrientation passes for false; true passes 1.
constexpr int32_t kLandscapeLeft = 3;

// Looks the screen manager up on each call, so no pointer to it is kept between script calls.
ScreenManager& Screen()
{
    ScreenManager* screen = GetScreenManager();
    // The raise must not return: the dereference below has no other guard against a null manager.
    if (screen == nullptr)
        RaiseVexelException("There is no screen: the screen manager was never created.");
    return *screen;
}

// For texts held as engine strings; get_uniqueIdentifier hands its result to NewScriptingString
// directly instead.
ScriptingStringPtr Text(const core::string& text)
{
    return NewScriptingStringFromStd(text);
}

// Must stay above the table: namespace-scope objects of one file that need dynamic initialisation
// get it in order of definition, and the table's initialiser calls this one.
const ScriptingClassCalls kSettings("VexelEngine.iPhoneSettings");

// The lambdas capture nothing and take no managed object, since these settings belong to the whole
// device. Reachability and location status are cast to int32_t, so the script side gets a 32-bit
// integer whatever type the enums have.
const ScriptingInternalCall kSettingsCalls[] = {
    kSettings.Call("get_screenOrientation", [] { return Screen().GetScreenOrientation(); }),
    kSettings.Call("set_screenOrientation",
                   [](int32_t orientation) { Screen().RequestOrientation(orientation); }),
    kSettings.Call("get_verticalOrientation", [] { return Screen().GetScreenOrientation() == kPortrait; }),
    // The device's screen manager only reports this call and changes nothing.
    kSettings.Call("set_verticalOrientation", [](bool vertical)
                   { Screen().SetScreenOrientation(vertical ? kPortrait : kLandscapeLeft); }),
    kSettings.Call("get_screenCanDarken", [] { return GetScreenCanSleep(); }),
    kSettings.Call("set_screenCanDarken", [](bool canDarken) { SetScreenCanSleep(canDarken); }),
    kSettings.Call("get_uniqueIdentifier", [] { return NewScriptingString(GetDeviceUniqueIdentifier()); }),
    kSettings.Call("get_name", [] { return Text(GetDeviceName()); }),
    kSettings.Call("get_model", [] { return Text(GetDeviceDescription().model); }),
    kSettings.Call("get_systemName", [] { return Text(GetSystemName()); }),
    kSettings.Call("get_systemVersion", [] { return Text(GetSystemVersion()); }),
    kSettings.Call("get_internetReachability",
                   [] { return static_cast<int32_t>(GetInternetReachability()); }),
    kSettings.Call("get_generation", [] { return DeviceGenerationFromModel(); }),
    kSettings.Call("get_locationServiceStatus",
                   [] { return static_cast<int32_t>(GetLocationServiceStatus()); }),
    kSettings.Call("get_locationServiceEnabledByUser", [] { return IsLocationServiceEnabledByUser(); }),
    kSettings.Call("StartLocationServiceUpdates", [](float desiredAccuracy, float distanceFilter)
                   { StartLocationUpdates(desiredAccuracy, distanceFilter); }),
    kSettings.Call("StopLocationServiceUpdates", [] { StopLocationUpdates(); }),
};
} // namespace

// The table has static storage, so its entries stay valid after this call returns.
void AddDeviceSettingsInternalCalls()
{
    AddScriptingInternalCalls(kSettingsCalls);
}
