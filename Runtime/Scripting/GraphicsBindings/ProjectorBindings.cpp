// VexelEngine.Projector: its frustum, ignored layers and material, stored with no other
// effect (the material by the wrapper's instance ID, unchecked); VexelEngine.Skybox: the
// camera's own skybox material (a null or destroyed material stores none).

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Passes the script properties of projectors and skyboxes on to the engine objects. The frustum
// values go through the templated accessors, while layers and materials have bodies of their own
// because they change type on the way. Both classes keep their material as an instance ID, which
// is resolved to an object at each read. The setters differ in how they obtain that ID: the
// projector's takes it from the wrapper, the skybox's from the native material.
constexpr auto kProjectorOf = &ScriptingObjectOfClassOrRaise<Projector>;
template <auto Getter> constexpr auto kProjectorGet = ScriptingGetter<kProjectorOf, Getter>;
template <auto Setter> constexpr auto kProjectorSet = ScriptingSetter<kProjectorOf, Setter>;

const ScriptingClassCalls kProjector("VexelEngine.Projector");

// The layers are a 32-bit mask, signed for scripts and unsigned in the engine. The casts keep the
// bits: -1 is stored as 0xFFFFFFFF and reads back as -1.
const ScriptingInternalCall kProjectorCalls[] = {
    kProjector.Call("get_nearClipPlane", kProjectorGet<&Projector::GetNearClipPlane>),
    kProjector.Call("set_nearClipPlane", kProjectorSet<&Projector::SetNearClipPlane>),
    kProjector.Call("get_farClipPlane", kProjectorGet<&Projector::GetFarClipPlane>),
    kProjector.Call("set_farClipPlane", kProjectorSet<&Projector::SetFarClipPlane>),
    kProjector.Call("get_fieldOfView", kProjectorGet<&Projector::GetFieldOfView>),
    kProjector.Call("set_fieldOfView", kProjectorSet<&Projector::SetFieldOfView>),
    kProjector.Call("get_aspectRatio", kProjectorGet<&Projector::GetAspectRatio>),
    kProjector.Call("set_aspectRatio", kProjectorSet<&Projector::SetAspectRatio>),
    kProjector.Call("get_orthographic", kProjectorGet<&Projector::GetOrthographic>),
    kProjector.Call("set_orthographic", kProjectorSet<&Projector::SetOrthographic>),
    kProjector.Call("get_orthographicSize", kProjectorGet<&Projector::GetOrthographicSize>),
    kProjector.Call("set_orthographicSize", kProjectorSet<&Projector::SetOrthographicSize>),
    kProjector.Call("get_ignoreLayers", [](ScriptingObjectPtr self)
                    { return static_cast<int32_t>(kProjectorOf(self)->GetIgnoreLayers()); }),
    kProjector.Call("set_ignoreLayers", [](ScriptingObjectPtr self, int32_t layers)
                    { kProjectorOf(self)->SetIgnoreLayers(static_cast<uint32_t>(layers)); }),
    kProjector.Call("get_material",
                    [](ScriptingObjectPtr self) {
                        // The projector holds an ID and no pointer, so the material is looked up
                        // at the time of the read.
                        return Scripting::GetManagedWrapper(
                            DereferencePPtr<Material>(kProjectorOf(self)->GetMaterial()));
                    }),
    kProjector.Call("set_material",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr material)
                    {
                        Projector& projector = *kProjectorOf(self);
                        // Starts at 0, the value the skybox setter below stores for no material.
                        // The helper fills in the ID without this body looking up the native
                        // material, so the ID of a destroyed one can be stored too.
                        int32_t instanceID = 0;
                        ScriptingObjectToPPtr<Material>(instanceID, material);
                        projector.SetMaterial(instanceID);
                    }),
};

constexpr auto kSkyboxOf = &ScriptingObjectOfClassOrRaise<Skybox>;
const ScriptingClassCalls kSkybox("VexelEngine.Skybox");

const ScriptingInternalCall kSkyboxCalls[] = {
    kSkybox.Call(
        "get_material", [](ScriptingObjectPtr self)
        { return Scripting::GetManagedWrapper(DereferencePPtr<Material>(kSkyboxOf(self)->GetMaterial())); }),
    kSkybox.Call("set_material",
                 [](ScriptingObjectPtr self, ScriptingObjectPtr material)
                 {
                     Skybox& skybox = *kSkyboxOf(self);
                     // Goes through the native object, unlike the projector's setter, so the ID
                     // comes from a material that exists at this moment; when there is none, 0 is
                     // stored.
                     Material* native = ScriptingObjectToNative<Material>(material);
                     skybox.SetMaterial(native != nullptr ? native->GetInstanceID() : 0);
                 }),
};
} // namespace

// Registers both classes, so a caller needs no separate step for the skybox.
void AddProjectorInternalCalls()
{
    AddScriptingInternalCalls(kProjectorCalls);
    AddScriptingInternalCalls(kSkyboxCalls);
}
