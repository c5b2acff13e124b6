// VexelEngine.Handheld and VexelEngine.iPhoneUtils: movies, vibration, the activity indicator,
// the display buffer's depth and the shader cache. The settings are the player settings in
// memory; what belongs to the layers above goes through HandheldPlayerHooks.h.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

// Kept outside the anonymous namespace because HandheldPlayerHooks.h declares it for other files
// too.
uint8_t MovieColorComponentToByte(float value)
{
    // The comparisons are false for not-a-number, which therefore gives 0.
    if (!(value > 0.0f))
        return 0;
    // Has to come before the cast: converting a float that does not fit a uint8_t is undefined
    // behaviour. Positive infinity also ends here, while exactly 1 passes on and gives 255.5,
    // truncated to 255.
    if (value > 1.0f)
        return 255;
    // The added half turns truncation into rounding to the nearest: 0.5 gives 127.5 + 0.5 = 128,
    // where the bare cast would give 127.
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

namespace
{
// A host without the player's managers gets a managed error rather than a null dereference.
PlayerSettings& Settings()
{
    PlayerSettings* settings = TryGetPlayerSettings();
    if (settings == nullptr)
        RaiseVexelException("There are no player settings: the global managers were never read.");
    // Reached only with a pointer that is not null, since the raise above ends the internal call
    // and does not return.
    return *settings;
}

const HandheldPlayerHooks& Hooks()
{
    // Any entry of the table may be null, so each caller below tests the entry it needs before
    // calling it.
    return HookSlot<HandheldPlayerHooks>::Get();
}

bool PlayFullScreenMovie(ScriptingStringPtr path, const ColorRGBAf& color, int32_t controlMode,
                         int32_t scalingMode)
{
    // Tested before the path is converted, so without a movie player the call costs no string work
    // and simply answers false.
    const auto play = Hooks().playFullScreenMovie;
    if (play == nullptr)
        return false;
    // Each component is clamped on its own: (1, 0.5, 0, 2) becomes 255, 128, 0, 255.
    const MovieColorBytes bytes{MovieColorComponentToByte(color.r), MovieColorComponentToByte(color.g),
                                MovieColorComponentToByte(color.b), MovieColorComponentToByte(color.a)};
    // The converted path is a temporary that lives until this statement ends, and the hook
    // receives only a view of it. A hook that needs the path after it returns has to copy it.
    return play(ScriptingStringToStd(path), bytes, controlMode, scalingMode);
}

void StartActivityIndicator()
{
    // The settings are read only when a hook is installed, so a host without the hook gets no
    // managed error here even if it has no player settings. The style is the one
    // SetActivityIndicatorStyleImpl stored last; storing a style does not itself notify the hook.
    if (const auto start = Hooks().startActivityIndicator)
        start(Settings().iosShowActivityIndicatorOnLoading);
}

void StopActivityIndicator()
{
    if (const auto stop = Hooks().stopActivityIndicator)
        stop();
}

void ClearShaderCache()
{
    if (const auto clear = Hooks().clearShaderCache)
        clear();
}

const ScriptingClassCalls kHandheld("VexelEngine.Handheld");
const ScriptingClassCalls kUtils("VexelEngine.iPhoneUtils");

// One table carries both classes. The two iPhoneUtils movie calls go through PlayFullScreenMovie
// as well but drop its result, so a script cannot learn from them whether the movie started.
const ScriptingInternalCall kHandheldCalls[] = {
    kHandheld.Call("INTERNAL_CALL_PlayFullScreenMovie", &PlayFullScreenMovie),
    kHandheld.Call("Vibrate", &Vibrate),
    kHandheld.Call("get_use32BitDisplayBuffer", [] { return Settings().use32BitDisplayBuffer; }),
    kHandheld.Call("set_use32BitDisplayBuffer", [](bool value) { Settings().use32BitDisplayBuffer = value; }),
    kHandheld.Call("GetActivityIndicatorStyle", [] { return Settings().iosShowActivityIndicatorOnLoading; }),
    kHandheld.Call("SetActivityIndicatorStyleImpl",
                   [](int32_t style) { Settings().iosShowActivityIndicatorOnLoading = style; }),
    kHandheld.Call("StartActivityIndicator", &StartActivityIndicator),
    kHandheld.Call("StopActivityIndicator", &StopActivityIndicator),
    kHandheld.Call("ClearShaderCache", &ClearShaderCache),
    kUtils.Call("INTERNAL_CALL_PlayMovie",
                [](ScriptingStringPtr path, const ColorRGBAf& color, int32_t controlMode, int32_t scalingMode)
                { PlayFullScreenMovie(path, color, controlMode, scalingMode); }),
    kUtils.Call("INTERNAL_CALL_PlayMovieURL",
                [](ScriptingStringPtr url, const ColorRGBAf& color, int32_t controlMode, int32_t scalingMode)
                { PlayFullScreenMovie(url, color, controlMode, scalingMode); }),
    kUtils.Call("Vibrate", &Vibrate),
};
} // namespace

void AddHandheldInternalCalls()
{
    AddScriptingInternalCalls(kHandheldCalls);
}
