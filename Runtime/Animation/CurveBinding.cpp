/*
 * Turns textual curve identities (path, component class, attribute, script) into direct write
 * handles and then writes sampled floats through them. Identities are hashed and numbered by
 * InsertCurveID; BindCurves uses those numbers as indices into its output, finds the transform,
 * then the object on it, then the field or hook that takes the value. Engine fields are located
 * through type trees cached per class, script fields through a tree built for the single lookup,
 * and material and blend-shape attributes through hooks read from a HookSlot. The table has to
 * pass through InitCurveIDTable and each identity through ComputeHash before insertion. The
 * handles hold raw addresses and object pointers, so they are usable just as long as the objects
 * they were bound to.
 */
#include "Runtime/Animation/CurveBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Bytes are read unsigned so that characters above 127 do not spread sign bits.
uint32_t ElfHash(const char* text)
{
    // The top four bits are folded back and cleared at each step, so the result stays below 2^28.
    // For "ab": 'a' gives 0x61, then 0x610 + 0x62 = 0x672.
    uint32_t h = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c)
    {
        h = (h << 4) + *c;
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Class and script take no part in the hash, so curves that differ just in those share a bucket
// and are told apart by CurveID::operator==. Equal path and attribute texts cancel out and give 4.
uint32_t DefaultCurveIDHash(const char* path, const char* attribute)
{
    return ElfHash(path) ^ 4u ^ ElfHash(attribute);
}

CurveIDHashFunction g_CurveIDHash = &DefaultCurveIDHash;

constexpr uint32_t kEmptyKeyHash = 0;
constexpr uint32_t kDeletedKeyHash = 1;
constexpr size_t kInitialCurveIDs = 1024;
constexpr float kOnThreshold = 0.001f;

bool IsOn(float value)
{
    // The sign does not matter and the threshold itself counts as off: -1 is on, 0.001f is off.
    // NaN fails the comparison and is off too.
    return std::fabs(value) > kOnThreshold;
}

Transform* FindTargetTransform(const char* path, Transform& root)
{
    return path[0] == '\0' ? &root : root.FindChildByPath(path);
}

// The component of the game object the identity's class names (the renderer for material
// attributes), or null.
// The game object's script behaviour that runs the script: behaviours of other scripts hold
// other fields, even when a field of the same name exists there.
Object* FindScriptBehaviour(GameObject& gameObject, const Object* script)
{
    const auto scriptOf = HookSlot<CurveBindingScriptHooks>::Get().scriptInstanceID;
    if (scriptOf == nullptr)
        return gameObject.QueryComponentDerivedFrom(ClassID::MonoBehaviour);
    // A curve without a script looks for 0, the value the hook reports for a behaviour that has no
    // script, so it does not fall back to a behaviour that runs one.
    const int32_t wanted = script != nullptr ? script->GetInstanceID() : 0;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        if (behaviour != nullptr && scriptOf(*behaviour) == wanted)
            return behaviour;
    }
    return nullptr;
}

// Whether the written value at address lies inside the behaviour's script instance: fields
// described from stand-ins (inside structures, for example) must not bind their address.
bool LiesInScriptInstance(const Object& behaviour, const void* address, uint32_t kind)
{
    const auto instanceBytes = HookSlot<CurveBindingScriptHooks>::Get().instanceBytes;
    if (instanceBytes == nullptr)
        return true;
    const uint8_t* start = nullptr;
    size_t size = 0;
    if (!instanceBytes(behaviour, start, size))
        return false;
    const size_t written = kind == kBindFloat ? sizeof(float) : sizeof(uint8_t);
    const auto* value = static_cast<const uint8_t*>(address);
    // The size test has to come before the subtraction, which would wrap for an instance smaller
    // than the value. In a 16-byte instance a float may start at offset 12 at the latest, a bool
    // byte at 15.
    return value >= start && size >= written && value <= start + (size - written);
}

Object* FindTargetObject(const CurveID& id, Transform* transform)
{
    if (transform == nullptr)
        return nullptr;
    GameObject& gameObject = transform->GetGameObject();
    if (id.classID == ClassID::GameObject)
        return &gameObject;
    // A material is not a component: the curve binds to the renderer, and the material index is
    // kept separately in targetPtr.
    if (id.classID == ClassID::Material)
        return gameObject.QueryComponentDerivedFrom(ClassID::Renderer);
    if (id.classID == ClassID::MonoBehaviour)
        return FindScriptBehaviour(gameObject, id.script);
    return gameObject.QueryComponentDerivedFrom(id.classID);
}

using TransformsByPath = std::unordered_map<std::string_view, Transform*>;

// Names are compared exactly and the first match in child order wins, so later siblings of the
// same name cannot be reached by path.
Transform* FindChildNamed(Transform& parent, std::string_view name)
{
    for (int32_t i = 0; i < parent.GetChildrenCount(); ++i)
        if (Transform* child = parent.GetChild(i); child != nullptr && name == child->GetName())
            return child;
    return nullptr;
}

// The transform at path below root, resolving the parent path through the cache so that a
// tree of paths costs one child search per path. Paths with "..", a leading or trailing "/"
// or an empty segment take the general search.
Transform* FindCachedTransform(std::string_view path, Transform& root, TransformsByPath& cache)
{
    // The entry is made before the search, and a failed search stays cached as null, so further
    // curves on a missing path cost one lookup. Keys are views into the curves' path text, which
    // must outlive the cache. "A/B/C" also leaves entries for "A/B" and "A", which its siblings
    // then reuse.
    const auto [found, added] = cache.try_emplace(path, nullptr);
    if (!added)
        return found->second;
    Transform* result = nullptr;
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (path.empty())
        result = &root;
    else if (path.front() == '/' || path.back() == '/' || path.find("..") != std::string_view::npos ||
             path.find("//") != std::string_view::npos)
        result = root.FindChildByPath(std::string(path).c_str());
    else if (slash == std::string_view::npos)
        result = FindChildNamed(root, path);
    else if (Transform* parent = FindCachedTransform(path.substr(0, slash), root, cache))
        result = FindChildNamed(*parent, last);
    // The recursion may have grown the table: look the entry up again.
    cache[path] = result;
    return result;
}

// Both binding entry points reset before they resolve, so a curve that fails to bind holds no
// stale address from an earlier hierarchy. stateMask is deliberately absent here.
void ResetBound(BoundCurve& bound)
{
    bound.targetInstanceID = 0;
    bound.targetPtr = 0;
    bound.targetType = kUnbound;
    bound.targetObject = nullptr;
}

void FillBound(BoundCurve& bound, Object& target, const ResolvedTarget& resolved)
{
    bound.targetInstanceID = target.GetInstanceID();
    bound.targetPtr = resolved.targetPtr;
    bound.targetType = resolved.kind;
    bound.targetObject = &target;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Prefixes are compared, so "m_LocalPosition.x" counts as a position change just like the whole
// vector. ResolveTransform, in contrast, accepts the whole names alone.
int32_t ChangeMaskOf(const char* attribute)
{
    if (StartsWith(attribute, "m_LocalPosition"))
        return kPositionChanged;
    if (StartsWith(attribute, "m_LocalRotation"))
        return kRotationChanged;
    if (StartsWith(attribute, "m_LocalScale"))
        return kScaleChanged;
    return 0;
}

// Depth first in child order; a marked transform is taken without its children.
void CollectAffected(Transform& transform, const dynamic_array<Transform*>& marked,
                     dynamic_array<Transform*>& out)
{
    // The binary search needs marked sorted by address, which BindCurves does before the walk.
    // Repeated entries do no harm, as each transform is tested once on the way down.
    if (std::binary_search(marked.begin(), marked.end(), &transform))
    {
        out.push_back(&transform);
        return;
    }
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectAffected(*child, marked, out);
}

// Takes the address of the whole vector or quaternion inside the transform. Any other attribute
// comes back unbound, and ResolveTarget then tries the type tree.
ResolvedTarget ResolveTransform(Transform& transform, const char* attribute)
{
    ResolvedTarget result;
    if (std::strcmp(attribute, "m_LocalPosition") == 0)
        result = {true, reinterpret_cast<uintptr_t>(&transform.GetLocalPosition()), kBindTransformPosition};
    else if (std::strcmp(attribute, "m_LocalRotation") == 0)
        result = {true, reinterpret_cast<uintptr_t>(&transform.GetLocalRotation()), kBindTransformRotation};
    else if (std::strcmp(attribute, "m_LocalScale") == 0)
        result = {true, reinterpret_cast<uintptr_t>(&transform.GetLocalScale()), kBindTransformScale};
    return result;
}

// The kind a field of this type binds as; kUnbound for any other type.
uint32_t FieldKind(const TypeTreeNode& node)
{
    constexpr TransferMetaFlags kBoolLikeByte = 0x100;
    if (node.typeName == "float")
        return kBindFloat;
    // A UInt8 binds as a bool just when its meta flag says so; a plain numeric byte stays unbound,
    // as do integer fields.
    if (node.typeName == "bool" || (node.typeName == "UInt8" && (node.metaFlags & kBoolLikeByte) != 0))
        return kBindFloatToBool;
    // A script's reference fields name their class with a leading '$'.
    if (node.typeName == "PPtr<Material>" || node.typeName == "PPtr<$Material>")
        return kBindMaterialPPtr;
    if (node.typeName == "PPtr<Sprite>" || node.typeName == "PPtr<$Sprite>")
        return kBindSpritePPtr;
    return kUnbound;
}
const CurveBindingRendererHooks& RendererHooks()
{
    return HookSlot<CurveBindingRendererHooks>::Get();
}

ResolvedTarget ResolveMaterial(const char* attribute)
{
    MaterialAttribute parsed;
    const auto propertyID = RendererHooks().propertyID;
    if (propertyID == nullptr || !ParseMaterialAttribute(attribute, parsed))
        return {};
    const int32_t id = propertyID(parsed.property.c_str());
    if (id < 0)
        return {};
    // targetPtr carries the material index here, not an address. "[1]._Color.g" with property ID 5
    // gives targetPtr 1 and kind 12 | 5 << 4 | 1 << 28 = 0x1000005C, which the BoundMaterial
    // helpers take apart again when the value is written.
    return {true, parsed.materialIndex, BoundMaterialKind(parsed.kind, id, parsed.component)};
}

ResolvedTarget ResolveBlendShape(Object& renderer, const char* attribute)
{
    constexpr const char kPrefix[] = "blendShape.";
    const auto blendShapeIndex = RendererHooks().blendShapeIndex;
    if (blendShapeIndex == nullptr || std::strncmp(attribute, kPrefix, sizeof(kPrefix) - 1) != 0)
        return {};
    // sizeof counts the terminator, hence the - 1: the channel name starts after the 11 characters
    // of the prefix. Channel 3 packs to 7 + 16 * 3 = 55; no address is needed, since the write
    // goes through the hook.
    const int32_t channel = blendShapeIndex(renderer, attribute + sizeof(kPrefix) - 1);
    if (channel < 0)
        return {};
    return {true, 0, BoundBlendShapeKind(channel)};
}

// "[digits]." at the front; an index too large for the target saturates (and so writes
// nothing), a negative one is kept as its two's complement (just as far out of range).
bool ParseMaterialIndex(const char*& cursor, uintptr_t& index, bool& indexed)
{
    index = 0;
    indexed = *cursor == '[';
    if (!indexed)
        return true;
    // Parsing runs on a copy, so the caller's cursor moves just when the whole "[digits]." is
    // there. "[2]_Color" fails for want of the dot.
    const char* c = cursor;
    uintptr_t value = 0;
    bool negative = false;
    if (!ParseBracketedIndex(c, value, negative) || *c != '.')
        return false;
    index = negative ? uintptr_t(0) - value : value;
    cursor = c + 1;
    return true;
}
} // namespace

bool ParseBracketedIndex(const char*& cursor, uintptr_t& value, bool& negative)
{
    const char* c = cursor;
    if (*c != '[')
        return false;
    ++c;
    negative = *c == '-';
    if (negative)
        ++c;
    // At least one digit is required, so "[]" and "[-]" are rejected. On such a failure negative
    // may already have been overwritten, while value and cursor have not.
    if (*c < '0' || *c > '9')
        return false;
    uintptr_t parsed = 0;
    constexpr uintptr_t kMax = ~uintptr_t(0);
    for (; *c >= '0' && *c <= '9'; ++c)
    {
        const uintptr_t digit = static_cast<uintptr_t>(*c - '0');
        // The limit is tested before multiplying, so the product cannot wrap. With 64 bits,
        // 1844674407370955161 followed by 5 is exactly the maximum and is kept, while a following
        // 6 saturates. Once saturated, the value stays there for all further digits.
        parsed = parsed > (kMax - digit) / 10 ? kMax : parsed * 10 + digit;
    }
    if (*c != ']')
        return false;
    value = parsed;
    cursor = c + 1;
    return true;
}

bool ParseMaterialAttribute(const char* attribute, MaterialAttribute& out)
{
    // Starts from defaults so that nothing of an earlier parse survives, but a failing parse can
    // leave out partly filled: use it just when the result is true.
    out = MaterialAttribute();
    const char* cursor = attribute;
    if (!ParseMaterialIndex(cursor, out.materialIndex, out.indexed))
        return false;
    const char* dot = std::strchr(cursor, '.');
    // The property name ends at the first dot and all the rest is the suffix: "_MainTex.offset.y"
    // splits into "_MainTex" and "offset.y", giving component 3. An empty name, as in ".r" or
    // "[0].", is rejected.
    const size_t nameLength = dot == nullptr ? std::strlen(cursor) : static_cast<size_t>(dot - cursor);
    if (nameLength == 0)
        return false;
    out.property.assign(cursor, nameLength);
    // Without a suffix the attribute is a plain float property with component 0.
    if (dot == nullptr)
    {
        out.kind = kBindMaterialFloat;
        return true;
    }
    const char* suffix = dot + 1;
    struct Suffix
    {
        const char* text;
        uint32_t kind;
        int32_t component;
        bool vectorLetter;
    };
    // Component numbers must agree with what the setMaterialValue hook expects. "g" and "y" give
    // the same kind and component and differ just in vectorLetter.
    static constexpr Suffix kSuffixes[] = {
        {"r", kBindMaterialColor, 0, false},
        {"g", kBindMaterialColor, 1, false},
        {"b", kBindMaterialColor, 2, false},
        {"a", kBindMaterialColor, 3, false},
        {"x", kBindMaterialColor, 0, true},
        {"y", kBindMaterialColor, 1, true},
        {"z", kBindMaterialColor, 2, true},
        {"w", kBindMaterialColor, 3, true},
        {"scale.x", kBindMaterialScaleAndOffset, 0, false},
        {"scale.y", kBindMaterialScaleAndOffset, 1, false},
        {"offset.x", kBindMaterialScaleAndOffset, 2, false},
        {"offset.y", kBindMaterialScaleAndOffset, 3, false},
    };
    for (const Suffix& entry : kSuffixes)
        if (std::strcmp(suffix, entry.text) == 0)
        {
            out.kind = entry.kind;
            out.component = entry.component;
            out.vectorLetter = entry.vectorLetter;
            return true;
        }
    return false;
}

// Hashes already stored in identities are not recomputed. Identities hashed under different
// functions compare unequal even when their texts match, so a swap belongs before a table is
// filled.
void SetCurveIDHashFunction(CurveIDHashFunction function)
{
    g_CurveIDHash = function != nullptr ? function : &DefaultCurveIDHash;
}

void CurveID::ComputeHash()
{
    hash = g_CurveIDHash(path, attribute);
    // Moves the two reserved values to 2. Identities that meet there are ordinary collisions,
    // settled by the equality test.
    if (hash <= kDeletedKeyHash)
        hash = 2;
}

// Texts are compared by content, so the same curve in two clips is one identity although the
// pointers differ; neither may be null. Scripts are compared by pointer.
bool CurveID::operator==(const CurveID& other) const
{
    return hash == other.hash && classID == other.classID && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0 && script == other.script;
}

void InitCurveIDTable(CurveIDLookup& table)
{
    // dense_hash_map needs its empty key before anything is inserted, so this comes first. The
    // empty and deleted keys must differ, and they do so by hash alone, which operator== therefore
    // has to compare.
    table.set_empty_key(CurveID("", -1, "", nullptr, kEmptyKeyHash));
    table.set_deleted_key(CurveID("", -1, "", nullptr, kDeletedKeyHash));
    table.resize(kInitialCurveIDs);
}

int32_t InsertCurveID(CurveIDLookup& table, const CurveID& id)
{
    // The size is read before the insertion, and inserting a known key returns the old entry: A,
    // B, A yields 0, 1, 0. As long as nothing is erased the numbers run from 0 to size - 1, which
    // BindCurves relies on. The stored key keeps the text pointers of the first identity inserted.
    const int32_t next = static_cast<int32_t>(table.size());
    return table.insert(std::make_pair(id, next)).first->second;
}

CurveBinder::CurveBinder() = default;

CurveBinder::~CurveBinder()
{
    ClearTypeTreeCache();
}

// Pointers returned by GetTypeTree dangle after this. Bound curves refer to objects and not to
// trees, so they are unaffected, and the cache refills on the next lookup.
void CurveBinder::ClearTypeTreeCache()
{
    for (auto& entry : m_TypeTrees)
        delete entry.second;
    m_TypeTrees.clear();
}

const TypeTreeNode* CurveBinder::GetTypeTree(Object& target)
{
    // The key is the object's own class and not the curve's: a curve on a base class can find a
    // derived component with a different layout.
    const int32_t classID = target.GetClassID();
    for (const auto& entry : m_TypeTrees)
        if (entry.first == classID)
            return entry.second;
    auto* tree = new TypeTreeNode();
    GenerateTypeTree(target, *tree, kNoTransferInstructionFlags);
    // The trees are separate heap allocations, so growing the array does not move a tree that was
    // handed out earlier.
    m_TypeTrees.push_back(std::make_pair(classID, tree));
    return tree;
}

// classID is the curve's class and target must be the object FindTargetObject finds for it; the
// cast to Transform depends on that. Transform and blend-shape lookups fall through to the type
// tree when they miss, whereas a material attribute does not, because target is then the renderer.
ResolvedTarget CurveBinder::ResolveTarget(int32_t classID, Object& target, const char* attribute)
{
    if (classID == ClassID::GameObject && std::strcmp(attribute, "m_IsActive") == 0)
        return {true, reinterpret_cast<uintptr_t>(&target), kBindGameObjectActive};
    if (classID == ClassID::Transform)
    {
        const ResolvedTarget transform = ResolveTransform(static_cast<Transform&>(target), attribute);
        if (transform.bound)
            return transform;
    }

    if (classID == ClassID::Material)
        return ResolveMaterial(attribute);
    if (classID == ClassID::SkinnedMeshRenderer)
    {
        const ResolvedTarget blendShape = ResolveBlendShape(target, attribute);
        if (blendShape.bound)
            return blendShape;
    }
    if (classID == ClassID::MonoBehaviour)
    {
        // A script's fields differ per script: its tree is made afresh. They lie in the
        // script instance, which stays pinned while the behaviour has it.
        TypeTreeNode tree;
        GenerateTypeTree(target, tree, kNoTransferInstructionFlags);
        return ResolveFromTree(tree, target, attribute, true);
    }
    // The cached tree was generated from whichever object of the class came first. Passing false
    // keeps ResolveFromTree from using directData, which would point at that object's data; byte
    // offsets hold for the whole class.
    return ResolveFromTree(*GetTypeTree(target), target, attribute, false);
}

ResolvedTarget CurveBinder::ResolveFromTree(const TypeTreeNode& tree, Object& target, const char* attribute,
                                            bool fieldsOutsideObject)
{
    const TypeTreeNode* node = FindTypeTreeNodeByPath(tree, attribute);
    if (node == nullptr)
        return {};
    const uint32_t kind = FieldKind(*node);
    if (kind == kUnbound)
        return {};
    // An offset of -1 means that the field has no place inside the object itself. Any other offset
    // is counted from the object's start.
    if (node->byteOffset != -1)
        return {true, reinterpret_cast<uintptr_t>(&target) + static_cast<uintptr_t>(node->byteOffset), kind};
    if (!fieldsOutsideObject)
        return {};
    // A script's reference field is handed over as a copy made for the transfer: it binds,
    // but its address is not kept.
    if (kind == kBindMaterialPPtr || kind == kBindSpritePPtr)
        return {true, 0, kind};
    if (node->directData == nullptr || !LiesInScriptInstance(target, node->directData, kind))
        return {};
    return {true, reinterpret_cast<uintptr_t>(node->directData), kind};
}

// Leaves bound untouched on failure, so callers reset it first. A null target stands for a missing
// transform or component and is an ordinary failure.
bool CurveBinder::BindFromTree(const CurveID& id, Object* target, BoundCurve& bound)
{
    if (target == nullptr)
        return false;
    const ResolvedTarget resolved = ResolveTarget(id.classID, *target, id.attribute);
    if (!resolved.bound)
        return false;
    FillBound(bound, *target, resolved);
    return true;
}

bool CurveBinder::BindCurve(const CurveID& id, BoundCurve& bound, Transform& root)
{
    ResetBound(bound);
    return BindFromTree(id, FindTargetObject(id, FindTargetTransform(id.path, root)), bound);
}

void CurveBinder::BindCurves(const CurveIDLookup& table, Transform& root, BoundCurves& bound,
                             BoundTransforms& transforms)
{
    // One slot per identity; the number stored in the table picks the slot, so the table's
    // iteration order does not matter.
    bound.resize_initialized(table.size());
    transforms.affected.clear();
    transforms.changeMask = 0;

    dynamic_array<Transform*> marked(kMemAnimation);
    // Most paths carry several curves (position, rotation, scale): each is looked up once.
    TransformsByPath transformsByPath;
    // Parent paths take entries as well, so the cache can hold more paths than there are
    // identities.
    transformsByPath.reserve(table.size() * 2);
    for (const auto& entry : table)
    {
        const CurveID& id = entry.first;
        BoundCurve& curve = bound[static_cast<size_t>(entry.second)];
        ResetBound(curve);
        Object* target = FindTargetObject(id, FindCachedTransform(id.path, root, transformsByPath));
        if (!BindFromTree(id, target, curve))
            continue;
        if (id.classID == ClassID::Transform)
        {
            // The same transform is added once per bound curve, so position, rotation and scale
            // curves on it leave three entries.
            marked.push_back(static_cast<Transform*>(target));
            transforms.changeMask |= ChangeMaskOf(id.attribute);
        }
    }
    // CollectAffected searches this array by address, so it has to be sorted first. With curves on
    // "A", "A/B" and "C", the walk lists A and C, and B is covered by A. A marked transform
    // outside root's subtree is not reached.
    std::sort(marked.begin(), marked.end());
    CollectAffected(root, marked, transforms.affected);
}

CurveBinder& GetCurveBinder()
{
    // Created on the first call and not deleted, so its destructor does not run at exit;
    // CleanupCurveBinder is what frees the trees. The binder itself stays usable afterwards.
    static CurveBinder* binder = new CurveBinder();
    return *binder;
}

void CleanupCurveBinder()
{
    GetCurveBinder().ClearTypeTreeCache();
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    // The mask is needed because blend-shape and material kinds carry their index, property ID and
    // component in the higher bits. Kind 55, for instance, masks to 7, a blend shape.
    switch (bound.targetType & kBindKindMask)
    {
    case kBindFloat:
        *reinterpret_cast<float*>(bound.targetPtr) = value;
        return true;
    case kBindFloatToBool:
        *reinterpret_cast<uint8_t*>(bound.targetPtr) = IsOn(value) ? 1 : 0;
        return true;
    case kBindGameObjectActive:
    {
        // Goes through the object's methods instead of a stored flag, and does so on each write,
        // even when the state does not change.
        auto* gameObject = static_cast<GameObject*>(bound.targetObject);
        if (IsOn(value))
            gameObject->Activate();
        else
            gameObject->Deactivate();
        return true;
    }
    case kBindBlendShape:
    {
        const auto setWeight = RendererHooks().setBlendShapeWeight;
        return setWeight != nullptr &&
               setWeight(*bound.targetObject, BoundBlendShapeChannel(bound.targetType), value);
    }
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleAndOffset:
    {
        // targetPtr is passed on as the material index. The hook's result is returned, so an index
        // without a material reports that nothing was written.
        const auto setValue = RendererHooks().setMaterialValue;
        return setValue != nullptr &&
               setValue(*bound.targetObject, bound.targetPtr, bound.targetType & kBindKindMask,
                        BoundMaterialPropertyID(bound.targetType), BoundMaterialComponent(bound.targetType),
                        value);
    }
    // Unbound curves, whole transform values and object references end here without targetPtr
    // being touched.
    default:
        return false;
    }
}

void NotifyBoundCurveChanged(const BoundCurve& bound)
{
    // These two kinds are written straight into memory, past any setter, so the object has to be
    // told. The other writable kinds go through methods or hooks. An unbound curve is filtered out
    // here, before its null targetObject could be used.
    const uint32_t kind = bound.targetType & kBindKindMask;
    if (kind == kBindFloat || kind == kBindFloatToBool)
        bound.targetObject->PostLoad(kPostLoadAnimatedFields);
}
