// VexelEngine.Gradient: the managed object owns a native gradient through the pointer in its
// first field, made by Init (the constructor) and freed by Cleanup (the finalizer).

#include <array>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
// A colour key is four float channels and a time, 5 * 4 = 20 bytes; an alpha key is a value and a
// time, 8 bytes.
static_assert(sizeof(GradientColorKey) == 20 && sizeof(GradientAlphaKey) == 8,
              "the key records are copied to and from managed key arrays as they are");

// Raises the same exception for a null object and for one whose record was freed or not yet made,
// so callers get a usable gradient or don't continue.
Gradient& GetRef(ScriptingObjectPtr self)
{
    Gradient* gradient = self != nullptr ? NativeRecordField<Gradient>(self) : nullptr;
    if (gradient == nullptr)
        RaiseNullReferenceException("GetRef");
    return *gradient;
}

// A managed key array copied into keys; a null array or one of more than eight keys logs
// why and answers -1, so the caller changes nothing.
template <class Key>
int ConvertKeys(ScriptingArrayPtr array, std::array<Key, Gradient::kKeyCount>& keys,
                const char* invalidMessage, const char* tooManyFormat)
{
    // Null is an error here, while an empty array passes and answers 0.
    if (array == nullptr)
    {
        ErrorString(invalidMessage);
        return -1;
    }
    const size_t count = GetScriptingArrayLengthUnchecked(array);
    // Tested before the copy, because keys has room for kKeyCount elements and a ninth would be
    // written past its end.
    if (count > static_cast<size_t>(Gradient::kKeyCount))
    {
        ErrorString(Format(tooManyFormat, Gradient::kKeyCount, static_cast<int>(count)));
        return -1;
    }
    // Entries from count onward are not written, so callers must hand the count on together with
    // the data.
    if (count != 0)
        memcpy(keys.data(), ScriptingArrayElementAddress<Key>(array, 0), count * sizeof(Key));
    return static_cast<int>(count);
}

int ConvertColorKeys(ScriptingArrayPtr array, std::array<GradientColorKey, Gradient::kKeyCount>& keys)
{
    return ConvertKeys(array, keys, "SetKeys: Invalid input ColorKey array",
                       "Max number of color keys is %d (given %d)");
}

int ConvertAlphaKeys(ScriptingArrayPtr array, std::array<GradientAlphaKey, Gradient::kKeyCount>& keys)
{
    return ConvertKeys(array, keys, "SetKeys: Invalid input AlphaKey array",
                       "Max number of alpha keys is %d (given %d)");
}

// Both ends are exact, 0 to 0.0 and 255 to 1.0. No byte gives 0.5: 127 is about 0.498 and 128
// about 0.502.
float ByteToUnit(uint32_t byte)
{
    return static_cast<float>(byte) / 255.0f;
}

// Times are stored in 16 bits, 65535 being 1.0; a stored 16384 reads back as about 0.250004, so a
// script may not get exactly the time it set.
float TimeToUnit(uint16_t time)
{
    return static_cast<float>(time) / 65535.0f;
}

const CommonScriptingClasses& Classes()
{
    return GetScriptingManager().GetCommonClasses();
}

// Red is the lowest byte and alpha the highest: 0xFF0000FF becomes (1, 0, 0, 1). Alpha needs no
// mask, since the shift by 24 leaves only its own eight bits.
ColorRGBAf ToUnitColor(ColorRGBA32 color)
{
    return {ByteToUnit(color.rgba & 0xFFu), ByteToUnit((color.rgba >> 8) & 0xFFu),
            ByteToUnit((color.rgba >> 16) & 0xFFu), ByteToUnit(color.rgba >> 24)};
}

// Colour and alpha keys share the gradient's keys array: colour key i is the low three bytes of
// keys[i], alpha key i its top byte. Each kind has its own count and times, so the two at one
// index are otherwise unrelated.
ScriptingArrayPtr ColorKeysToArray(const Gradient& gradient)
{
    // The cap keeps a stored count above kKeyCount from reading past the fixed arrays.
    const size_t count = std::min<size_t>(gradient.numColorKeys, Gradient::kKeyCount);
    ScriptingArrayPtr array = NewScriptingArray(Classes().gradientColorKey, count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t rgba = gradient.keys[i].rgba;
        GradientColorKey key;
        // Alpha is set to 1 because the top byte belongs to alpha key i, not to this colour.
        key.color = {ByteToUnit(rgba & 0xFFu), ByteToUnit((rgba >> 8) & 0xFFu),
                     ByteToUnit((rgba >> 16) & 0xFFu), 1.0f};
        key.time = TimeToUnit(gradient.colorTimes[i]);
        memcpy(ScriptingArrayElementAddress<GradientColorKey>(array, i), &key, sizeof(key));
    }
    return array;
}

ScriptingArrayPtr AlphaKeysToArray(const Gradient& gradient)
{
    const size_t count = std::min<size_t>(gradient.numAlphaKeys, Gradient::kKeyCount);
    ScriptingArrayPtr array = NewScriptingArray(Classes().gradientAlphaKey, count);
    for (size_t i = 0; i < count; ++i)
    {
        // Takes only the top byte; the low three are a colour key with another time.
        const GradientAlphaKey key{ByteToUnit(gradient.keys[i].rgba >> 24),
                                   TimeToUnit(gradient.alphaTimes[i])};
        memcpy(ScriptingArrayElementAddress<GradientAlphaKey>(array, i), &key, sizeof(key));
    }
    return array;
}

// The array is converted before `this` is resolved, so an unusable array on a gradient without its
// record logs its error and raises nothing.
void SetColorKeysFromArray(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys)
{
    std::array<GradientColorKey, Gradient::kKeyCount> keys;
    const int count = ConvertColorKeys(colorKeys, keys);
    if (count < 0)
        return;
    GetRef(self).SetColorKeys(keys.data(), count);
}

// Works as SetColorKeysFromArray does, with the same order of checks.
void SetAlphaKeysFromArray(ScriptingObjectPtr self, ScriptingArrayPtr alphaKeys)
{
    std::array<GradientAlphaKey, Gradient::kKeyCount> keys;
    const int count = ConvertAlphaKeys(alphaKeys, keys);
    if (count < 0)
        return;
    GetRef(self).SetAlphaKeys(keys.data(), count);
}

// Both arrays are converted before the gradient is touched, so good colours with unusable alphas
// change nothing. Colours go first: when both arrays are unusable, only the colour error is
// logged.
void SetKeysFromArrays(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys)
{
    std::array<GradientColorKey, Gradient::kKeyCount> colors;
    const int colorCount = ConvertColorKeys(colorKeys, colors);
    if (colorCount < 0)
        return;
    std::array<GradientAlphaKey, Gradient::kKeyCount> alphas;
    const int alphaCount = ConvertAlphaKeys(alphaKeys, alphas);
    if (alphaCount < 0)
        return;
    GetRef(self).SetKeys(colors.data(), colorCount, alphas.data(), alphaCount);
}

const ScriptingClassCalls kGradient("VexelEngine.Gradient");

// Init is the constructor, Cleanup the finalizer.
const ScriptingInternalCall kGradientCalls[] = {
    kGradient.Call("Init", &MakeNativeRecord<Gradient>),
    kGradient.Call("Cleanup", &FreeNativeRecord<Gradient>),
    kGradient.Call("Evaluate", [](ScriptingObjectPtr self, float time)
                   { return ToUnitColor(GetRef(self).Evaluate(time)); }),
    kGradient.Call("get_colorKeys", [](ScriptingObjectPtr self) { return ColorKeysToArray(GetRef(self)); }),
    kGradient.Call("set_colorKeys", &SetColorKeysFromArray),
    kGradient.Call("get_alphaKeys", [](ScriptingObjectPtr self) { return AlphaKeysToArray(GetRef(self)); }),
    kGradient.Call("set_alphaKeys", &SetAlphaKeysFromArray),
    kGradient.Call("SetKeys", &SetKeysFromArrays),
};
} // namespace

void AddGradientInternalCalls()
{
    AddScriptingInternalCalls(kGradientCalls);
}
