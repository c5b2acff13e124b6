// VexelEngine.LensFlare: its flare, colour, brightness and fade speed; each setter stores the
// value and, while the lens flare is registered with the flare manager, updates its slot there.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kLensFlareOf = &ScriptingObjectOfClassOrRaise<LensFlare>;
template <auto Getter> constexpr auto kLensFlareGet = ScriptingGetter<kLensFlareOf, Getter>;
template <auto Setter> constexpr auto kLensFlareSet = ScriptingSetter<kLensFlareOf, Setter>;

const ScriptingClassCalls kLensFlare("VexelEngine.LensFlare");

const ScriptingInternalCall kLensFlareCalls[] = {
    kLensFlare.Call(
        "get_flare", [](ScriptingObjectPtr self)
        { return Scripting::GetManagedWrapper(DereferencePPtr<Flare>(kLensFlareOf(self)->GetFlare())); }),
    kLensFlare.Call("set_flare",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr flare)
                    {
                        LensFlare& lensFlare = *kLensFlareOf(self);
                        Flare* native = ScriptingObjectToNative<Flare>(flare);
                        lensFlare.SetFlare(native != nullptr ? native->GetInstanceID() : 0);
                    }),
    kLensFlare.Call("get_brightness", kLensFlareGet<&LensFlare::GetBrightness>),
    kLensFlare.Call("set_brightness", kLensFlareSet<&LensFlare::SetBrightness>),
    kLensFlare.Call("get_fadeSpeed", kLensFlareGet<&LensFlare::GetFadeSpeed>),
    kLensFlare.Call("set_fadeSpeed", kLensFlareSet<&LensFlare::SetFadeSpeed>),
    kLensFlare.Call("INTERNAL_get_color", kLensFlareGet<&LensFlare::GetColor>),
    kLensFlare.Call("INTERNAL_set_color", kLensFlareSet<&LensFlare::SetColor>),
};
} // namespace

void AddLensFlareInternalCalls()
{
    AddScriptingInternalCalls(kLensFlareCalls);
}
