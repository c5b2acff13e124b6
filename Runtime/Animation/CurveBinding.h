#pragma once

// Legacy curve binding: a clip curve names its target by text (path below the animated
// object, component class, serialized attribute, script). The identity table numbers the
// identities of all clips of one animation component; the binder turns each identity into
// a BoundCurve, a direct handle to the value the curve writes. Main thread only.

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Object;
class Transform;
struct TypeTreeNode;

// A curve the legacy binder bound: what its writes act on.
struct BoundCurve
{
    int32_t targetInstanceID = 0;
    // The address of the animated value, or the material index for the material kinds.
    uintptr_t targetPtr = 0;
    // The bound kind in the low four bits (0: unbound); some kinds pack more above.
    uint32_t targetType = 0;
    // Which active states animate the curve; the blend's, never touched by binding.
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;
};

// The identity of one curve. Path and attribute are borrowed from the clip's curve.
struct CurveID
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    // The MonoScript of a script target, else null.
    const Object* script = nullptr;
    uint32_t hash = 0;

    CurveID() = default;
    CurveID(const char* curvePath, int32_t curveClassID, const char* curveAttribute,
            const Object* curveScript, uint32_t curveHash)
        : path(curvePath), classID(curveClassID), attribute(curveAttribute), script(curveScript),
          hash(curveHash)
    {
    }

    // Never 0 or 1: those are the table's empty and deleted keys.
    void ComputeHash();

    bool operator==(const CurveID& other) const;
};

// The hash over path and attribute that ComputeHash uses; tests swap it to reach the
// reserved values. Null restores the built-in one.
using CurveIDHashFunction = uint32_t (*)(const char* path, const char* attribute);
void SetCurveIDHashFunction(CurveIDHashFunction function);

struct CurveIDHasher
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};

using CurveIDLookup = google::dense_hash_map<CurveID, int32_t, CurveIDHasher, std::equal_to<CurveID>,
                                             stl_allocator<std::pair<const CurveID, int32_t>, kMemAnimation>>;

// Sets the empty and deleted keys and reserves room for 1024 identities.
void InitCurveIDTable(CurveIDLookup& table);
// The index stored for id: a new identity gets the number of identities before it.
int32_t InsertCurveID(CurveIDLookup& table, const CurveID& id);

// Bound kinds (the low four bits of BoundCurve::targetType).
enum BoundCurveKind : uint32_t
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindMaterialPPtr = 9,
    kBindSpritePPtr = 10,
    kBindMaterialFloat = 11,
    kBindMaterialColor = 12,
    kBindMaterialScaleAndOffset = 13,
    kBindKindMask = 0xf,
};

// The renderers' animated values, which live above this layer: a renderer's materials
// (class 21 attributes, bound on the game object's renderer) and a skinned mesh renderer's
// blend-shape weights (class 137). Owner: the meshes (InstallMeshClasses). An empty entry
// leaves such attributes unbound and writes nothing.
struct CurveBindingRendererHooks
{
    // The fast property ID of a material property name; -1 when there is none.
    int32_t (*propertyID)(const char* name);
    // Writes the value into the renderer's own copy of its material at materialIndex (made
    // on the first write; the shared material stays as it is): a float (kind 11), a colour
    // component 0-3 (kind 12) or a texture's scale x, y and offset x, y as 0-3 (kind 13).
    // False when the renderer has no material at that index.
    bool (*setMaterialValue)(Object& renderer, uintptr_t materialIndex, uint32_t kind, int32_t propertyID,
                             int32_t component, float value);
    // The index of the blend-shape channel of that name on the renderer's mesh; -1 when none.
    int32_t (*blendShapeIndex)(Object& renderer, const char* channel);
    // False when the renderer's mesh has no channel at index.
    bool (*setBlendShapeWeight)(Object& renderer, int32_t index, float weight);
};

// The script a script behaviour (class 114) runs, which lives above this layer. Owner: the
// animation script bindings (AddAnimationScriptBindings). A script curve binds the object's
// behaviour whose script is the curve's; with an empty entry, the first script behaviour.
struct CurveBindingScriptHooks
{
    // The instance ID of the behaviour's script, 0 when it has none.
    int32_t (*scriptInstanceID)(const Object& behaviour);
    // The bytes of the behaviour's script instance, where a bound field must lie (a field
    // described from a stand-in value has no address there); false without an instance. With
    // an empty entry any described address binds.
    bool (*instanceBytes)(const Object& behaviour, const uint8_t*& start, size_t& size);
};

// Blend-shape bindings keep the channel index above the kind's four bits.
inline uint32_t BoundBlendShapeKind(int32_t channel)
{
    return kBindBlendShape + 16u * static_cast<uint32_t>(channel);
}
inline int32_t BoundBlendShapeChannel(uint32_t kind)
{
    return static_cast<int32_t>(kind >> 4);
}

// A material attribute: "[index]." before the property name selects the renderer's
// material (0 without it; an index out of range binds but writes nothing), ".r" to ".a"
// (or ".x" to ".w") after it a colour component, ".scale.x"/".scale.y"/".offset.x"/
// ".offset.y" a texture's placement. False for any other suffix.
struct MaterialAttribute
{
    uintptr_t materialIndex = 0;
    // Whether "[index]." came first.
    bool indexed = false;
    core::string property;
    uint32_t kind = kUnbound;
    int32_t component = 0;
    // Whether the colour component was named by a vector letter (".x" to ".w").
    bool vectorLetter = false;
};
bool ParseMaterialAttribute(const char* attribute, MaterialAttribute& out);

// "[digits]" or "[-digits]" at cursor: true with the digits' value (saturated at the
// largest uintptr_t), their sign and cursor just past the "]"; false, cursor unmoved, for
// anything else.
bool ParseBracketedIndex(const char*& cursor, uintptr_t& value, bool& negative);

// The material kinds pack the fast property ID in bits 4-27 and the component in 28-31.
inline uint32_t BoundMaterialKind(uint32_t kind, int32_t propertyID, int32_t component)
{
    return kind | ((static_cast<uint32_t>(propertyID) & 0xffffffu) << 4) |
           (static_cast<uint32_t>(component) << 28);
}
inline int32_t BoundMaterialPropertyID(uint32_t kind)
{
    return static_cast<int32_t>((kind >> 4) & 0xffffffu);
}
inline int32_t BoundMaterialComponent(uint32_t kind)
{
    return static_cast<int32_t>(kind >> 28);
}

struct ResolvedTarget
{
    bool bound = false;
    uintptr_t targetPtr = 0;
    uint32_t kind = kUnbound;
};

// What BindCurves collects besides the bound curves.
struct BoundTransforms
{
    // The topmost animated transforms below (and including) the root, depth first.
    dynamic_array<Transform*> affected{kMemAnimation};
    // kPositionChanged, kRotationChanged and kScaleChanged of the animated attributes.
    int32_t changeMask = 0;
};

using BoundCurves = dynamic_array<BoundCurve>;

// Caches the type trees of engine classes (script classes are generated afresh each time).
class CurveBinder
{
public:
    CurveBinder();
    ~CurveBinder();
    CurveBinder(const CurveBinder&) = delete;
    CurveBinder& operator=(const CurveBinder&) = delete;

    ResolvedTarget ResolveTarget(int32_t classID, Object& target, const char* attribute);
    // One identity, without marks or affected transforms.
    bool BindCurve(const CurveID& id, BoundCurve& bound, Transform& root);
    // Every identity of the table, at its index; unresolved ones stay kind 0. The state
    // masks of the bound curves are left as they were.
    void BindCurves(const CurveIDLookup& table, Transform& root, BoundCurves& bound,
                    BoundTransforms& transforms);

    // Frees every cached type tree.
    void ClearTypeTreeCache();

private:
    const TypeTreeNode* GetTypeTree(Object& target);
    ResolvedTarget ResolveFromTree(const TypeTreeNode& tree, Object& target, const char* attribute,
                                   bool fieldsOutsideObject);
    bool BindFromTree(const CurveID& id, Object* target, BoundCurve& bound);

    dynamic_array<std::pair<int32_t, TypeTreeNode*>> m_TypeTrees{kMemAnimation};
};

CurveBinder& GetCurveBinder();
// The binder's type trees go at the animation classes' clean-up.
void CleanupCurveBinder();

// The PostLoad mode of an object whose fields animation wrote directly.
constexpr int32_t kPostLoadAnimatedFields = 16;

// Writes one sampled value; true when something was written. Kinds 1 to 3 are the blend's.
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
// After a frame's writes: field kinds (5, 6) tell their object with PostLoad(kPostLoadAnimatedFields).
void NotifyBoundCurveChanged(const BoundCurve& bound);
