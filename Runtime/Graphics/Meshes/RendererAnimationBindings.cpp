/*
 * Lets animation curves drive renderers through three bindings: material references, material
 * property values and blend-shape weights. Each one turns a curve's attribute text into a 32-bit
 * key in GenerateBinding, turns that key into a bound value for a concrete target in BindValue,
 * and from then on reads or writes by that value alone. BindValue must have accepted the target
 * first, because the accessors cast it without testing its class again. The binding objects hold
 * no state; one instance of each lives in a global between its Register and Release calls.
 */
#include "Runtime/Graphics/Meshes/RendererAnimationBindings.h"

#include <climits>
#include <cstring>

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
// The array prefixes stop before the bracket, which ParseClosingIndex reads. The dotted ones
// include the dot, so what follows is the bare property or channel name.
constexpr char kMaterialsPrefix[] = "m_Materials.Array.data";
constexpr char kMaterialPrefix[] = "material.";
constexpr char kBlendShapePrefix[] = "blendShape.";
constexpr char kBlendShapeWeightsPrefix[] = "m_BlendShapeWeights.Array.data";

// Returns a pointer into the text's own buffer, valid only while the string lives unchanged, or
// null when the prefix differs. N counts the literal's terminator, hence N - 1: "material." has N
// = 10 and 9 characters are compared.
template <size_t N> const char* AfterPrefix(const core::string& text, const char (&prefix)[N])
{
    return std::strncmp(text.c_str(), prefix, N - 1) == 0 ? text.c_str() + N - 1 : nullptr;
}

// "[n]" closing the text, n from 0 to the largest int32_t; -1 for anything else.
int32_t ParseClosingIndex(const char* cursor)
{
    uintptr_t value = 0;
    bool negative = false;
    // The null test comes first so that AfterPrefix's result can be passed in unchecked. The
    // parser moves the cursor past the bracket, so the terminator test rejects trailing text:
    // "[3]" gives 3, "[3].x" gives -1. 2147483648 is also refused, as it would not survive the
    // cast.
    if (cursor == nullptr || !ParseBracketedIndex(cursor, value, negative) || *cursor != '\0' || negative ||
        value > static_cast<uintptr_t>(INT32_MAX))
        return -1;
    return static_cast<int32_t>(value);
}

// Picks r, g, b, a by 0 to 3; the mask keeps the array access in range for other values, so 5
// reads g.
float ColorComponent(const ColorRGBAf& color, int32_t component)
{
    const float values[] = {color.r, color.g, color.b, color.a};
    return values[component & 3];
}

// The cast relies on BindValue having let only renderers through. The result can be null, so each
// caller tests it before use.
Renderer* BoundRenderer(const BoundValue& bound)
{
    return static_cast<Renderer*>(GetBoundTarget(bound));
}

// Accepts every class derived from Renderer, since the bindings are registered for the base class
// but targets are concrete renderers.
bool IsRenderer(const Object& target)
{
    return IsDerivedFromClassID(target.GetClassID(), ClassID::Renderer);
}

// Matches the exact class ID, unlike IsRenderer, and gives null for every other renderer type.
SkinnedMeshRenderer* SkinnedTarget(Object& target)
{
    return target.GetClassID() == ClassID::SkinnedMeshRenderer ? static_cast<SkinnedMeshRenderer*>(&target)
                                                               : nullptr;
}

// The renderer's material references, by slot.
class RendererAnimationBinding final : public IAnimationBinding
{
public:
    // Slots hold object references, so the float half of the interface is inert here.
    float GetFloatValue(const BoundValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundValue&, float) const override {}
    void SetPPtrValue(const BoundValue& bound, int32_t instanceID) const override
    {
        Renderer* renderer = BoundRenderer(bound);
        // BindValue stores the slot without comparing it with the material count, and the count
        // can change after binding, so the range is tested on each access. With two materials,
        // slot 2 is ignored.
        if (renderer == nullptr || bound.targetPtr >= static_cast<uintptr_t>(renderer->GetMaterialCount()))
            return;
        const Object* material = InstanceIDToObject(instanceID);
        // Only an object that resolves to some other class is refused. An ID that resolves to
        // nothing is still stored, so a curve can empty a slot.
        if (material != nullptr && !IsDerivedFromClassID(material->GetClassID(), ClassID::Material))
        {
            ErrorStringObject("An animated material slot was given an object that is not a material.",
                              renderer->GetInstanceID());
            return;
        }
        renderer->SetMaterial(instanceID, static_cast<int32_t>(bound.targetPtr));
    }
    int32_t GetPPtrValue(const BoundValue& bound) const override
    {
        const Renderer* renderer = BoundRenderer(bound);
        if (renderer == nullptr || bound.targetPtr >= static_cast<uintptr_t>(renderer->GetMaterialCount()))
            return 0;
        return renderer->GetMaterial(static_cast<int32_t>(bound.targetPtr));
    }
    // The key is the slot number itself: "m_Materials.Array.data[2]" gives 2. Float curves and
    // malformed indices end up as -1 and are declined.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                         GenericBinding& binding) const override
    {
        const int32_t slot = isPPtrCurve ? ParseClosingIndex(AfterPrefix(attribute, kMaterialsPrefix)) : -1;
        if (slot < 0)
            return false;
        binding.attribute = static_cast<uint32_t>(slot);
        return true;
    }
    // Reports the Material class ID as the value type, where the float bindings report
    // kBoundValueTypeFloat. The slot passes through unchanged.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundValue& bound) const override
    {
        if (!IsRenderer(target))
            return kBoundValueTypeNone;
        bound.targetPtr = binding.attribute;
        return ClassID::Material;
    }
};

// Material property values seen through the renderer, written into its own block.
class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    // Reads the renderer's own block first, so a value written by SetFloatValue is what comes
    // back. Otherwise the materials are searched in slot order and the first one holding the
    // property answers. With no holder the result is 0.
    float GetFloatValue(const BoundValue& bound) const override
    {
        const Renderer* renderer = BoundRenderer(bound);
        if (renderer == nullptr || IsUnknownProperty(bound))
            return 0.0f;
        const FastPropertyName name = BoundName(bound);
        const MaterialBindingKind kind = BoundKind(bound);
        const int32_t component = BoundComponent(bound);
        float value = 0.0f;
        if (const MaterialPropertyBlock* block = renderer->GetCustomProperties();
            block != nullptr && ReadBlock(*block, name, kind, component, value))
            return value;
        for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Object* object = InstanceIDToObject(renderer->GetMaterial(slot));
            // Empty slots and IDs that resolve to something other than a material are passed over,
            // not treated as the end of the search.
            if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material) &&
                ReadMaterial(*static_cast<Material*>(object), name, kind, component, value))
                return value;
        }
        return 0.0f;
    }
    void SetFloatValue(const BoundValue& bound, float value) const override
    {
        Renderer* renderer = BoundRenderer(bound);
        // Tested before the block is created, so a curve for an unknown property does not leave
        // the renderer with an empty block.
        if (renderer == nullptr || IsUnknownProperty(bound))
            return;
        const FastPropertyName name = BoundName(bound);
        MaterialPropertyBlock& block = renderer->GetOrCreateCustomProperties();
        // The kind selects how the block stores the value. One call changes a single component, so
        // a full colour takes four curves, each with its own bound value.
        switch (BoundKind(bound))
        {
        case kMaterialBindingFloat:
            block.ReplaceOrAddFloat(name, value);
            break;
        case kMaterialBindingColor:
            block.ReplaceColorComponent(name, value, 4, BoundComponent(bound));
            break;
        default:
            block.ReplacePropertyComponent(name, value, 4, BoundComponent(bound));
            break;
        }
        // Creating or filling the block does not rehash it, so this has to follow every write;
        // without it the hash would still describe the old contents.
        renderer->UpdateCustomPropertiesHash();
    }
    void SetPPtrValue(const BoundValue&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundValue&) const override { return 0; }
    // The property part shares the curve binder's material-attribute grammar, without its
    // material index and texture placements.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                         GenericBinding& binding) const override
    {
        const char* property = isPPtrCurve ? nullptr : AfterPrefix(attribute, kMaterialPrefix);
        MaterialAttribute parsed;
        // An attribute that names a material by index is declined, because the block written here
        // belongs to the whole renderer and not to one slot.
        if (property == nullptr || !ParseMaterialAttribute(property, parsed) || parsed.indexed)
            return false;
        MaterialBindingKind kind;
        // The parser reports colour and vector letters as the same kind, so vectorLetter separates
        // them: ".g" becomes a colour component and ".y" a vector component. Texture placements
        // reach the last branch and are declined.
        if (parsed.kind == kBindMaterialFloat)
            kind = kMaterialBindingFloat;
        else if (parsed.kind == kBindMaterialColor)
            kind = parsed.vectorLetter ? kMaterialBindingVector : kMaterialBindingColor;
        else
            return false;
        // For "material._Color.g" the component is 1 and the kind is 1, so the top four bits are
        // 0x5 and the low 28 hold the name hash.
        binding.attribute = MaterialBindingKey(FastPropertyName::ComputeNameHash(parsed.property.c_str()),
                                               parsed.component, kind);
        return true;
    }
    // The stored value keeps the type and component bits with the property ID in place of
    // the name hash; a name no property has keeps the marker, and reads and writes nothing.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundValue& bound) const override
    {
        if (!IsRenderer(target))
            return kBoundValueTypeNone;
        // The hash is looked up once here, so later reads and writes go straight to the property
        // ID.
        const int32_t id = FastPropertyName::FindIDByNameHash(binding.attribute & kNameBits);
        // With attribute 0x51234567 and property ID 42 the bound value is 0x5000002A. An ID of -1
        // masks to 0x0FFFFFFF, the marker IsUnknownProperty tests for.
        bound.targetPtr = (binding.attribute & ~kNameBits) | (static_cast<uint32_t>(id) & kNameBits);
        return kBoundValueTypeFloat;
    }

private:
    // The low 28 bits: the name hash in a binding key, the property ID in a bound value. It must
    // agree with the mask in MaterialBindingKey.
    static constexpr uint32_t kNameBits = 0x0FFFFFFFu;

    static bool IsUnknownProperty(const BoundValue& bound)
    {
        return (bound.targetPtr & kNameBits) == kNameBits;
    }
    // Rebuilds the name from its ID without a string. Callers rule out the marker first, as it
    // would otherwise pass for a real index.
    static FastPropertyName BoundName(const BoundValue& bound)
    {
        FastPropertyName name;
        name.index = static_cast<int32_t>(bound.targetPtr & kNameBits);
        return name;
    }
    // Undoes the shift by 30 in MaterialBindingKey. The two bits can also hold 3, which no kind
    // uses; it is read as a vector.
    static MaterialBindingKind BoundKind(const BoundValue& bound)
    {
        const uint32_t kind = static_cast<uint32_t>(bound.targetPtr >> 30) & 3u;
        return kind == kMaterialBindingColor   ? kMaterialBindingColor
               : kind == kMaterialBindingFloat ? kMaterialBindingFloat
                                               : kMaterialBindingVector;
    }
    // Bits 28 and 29 give 0 to 3, which keeps the component indexing in ReadBlock within four
    // floats.
    static int32_t BoundComponent(const BoundValue& bound)
    {
        return static_cast<int32_t>((bound.targetPtr >> 28) & 3u);
    }

    // Returns whether the block holds the property in the form the kind asks for, and leaves value
    // untouched when it does not. That false is what sends GetFloatValue on to the materials.
    static bool ReadBlock(const MaterialPropertyBlock& block, FastPropertyName name, MaterialBindingKind kind,
                          int32_t component, float& value)
    {
        if (kind == kMaterialBindingFloat)
        {
            const float* found = block.GetFloat(name);
            if (found != nullptr)
                value = *found;
            return found != nullptr;
        }
        if (kind == kMaterialBindingColor)
        {
            ColorRGBAf color;
            if (!block.GetColor(name, color))
                return false;
            value = ColorComponent(color, component);
            return true;
        }
        const float* found = block.GetVector(name);
        if (found != nullptr)
            value = found[component];
        return found != nullptr;
    }
    // Same contract as ReadBlock, but over a material: false leaves value untouched and lets the
    // search go on to the next slot.
    static bool ReadMaterial(Material& material, FastPropertyName name, MaterialBindingKind kind,
                             int32_t component, float& value)
    {
        if (!material.HasProperty(name))
            return false;
        const ShaderKit::PropertySheet* sheet = material.GetPropertySheet();
        if (kind == kMaterialBindingFloat)
        {
            const float* found = sheet->FindFloat(name);
            if (found != nullptr)
                value = *found;
            return found != nullptr;
        }
        // Colours are looked up among the vectors too. For a colour this only proves that an entry
        // exists; the value itself is taken from GetColor.
        const Vector4f* found = sheet->FindVector(name);
        if (found == nullptr)
            return false;
        if (kind == kMaterialBindingColor)
            value = ColorComponent(material.GetColor(name), component);
        else
            value = component == 0   ? found->x
                    : component == 1 ? found->y
                    : component == 2 ? found->z
                                     : found->w;
        return true;
    }
};

// A skinned mesh renderer's blend-shape weights, by channel-name hash.
class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    // The bound value is a channel index. The cast holds because FindChannel gives an index only
    // for skinned mesh renderers.
    float GetFloatValue(const BoundValue& bound) const override
    {
        const Object* target = GetBoundTarget(bound);
        return target != nullptr ? static_cast<const SkinnedMeshRenderer*>(target)->GetBlendShapeWeight(
                                       static_cast<int32_t>(bound.targetPtr))
                                 : 0.0f;
    }
    void SetFloatValue(const BoundValue& bound, float value) const override
    {
        if (Object* target = GetBoundTarget(bound))
            static_cast<SkinnedMeshRenderer*>(target)->SetBlendShapeWeight(
                static_cast<int32_t>(bound.targetPtr), value);
    }
    void SetPPtrValue(const BoundValue&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundValue&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                         GenericBinding& binding) const override
    {
        const char* channel = isPPtrCurve ? nullptr : AfterPrefix(attribute, kBlendShapePrefix);
        if (channel == nullptr)
            return false;
        // Any text after the prefix is accepted, since no mesh is known yet; whether the channel
        // exists is decided in BindValue.
        binding.attribute = ChannelNameHash(channel);
        return true;
    }
    // Resolves the hash to an index in the mesh the renderer has cached at this moment. Another
    // class, no mesh or an unknown channel all arrive as -1, and the curve stays unbound.
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundValue& bound) const override
    {
        const int32_t channel = FindChannel(target, binding.attribute);
        if (channel < 0)
            return kBoundValueTypeNone;
        bound.targetPtr = static_cast<uintptr_t>(channel);
        return kBoundValueTypeFloat;
    }

    // Gives the serialized form of the weight, so channel 3 becomes
    // "m_BlendShapeWeights.Array.data[3]". PropertyPathToAttribute goes the other way.
    core::string AttributeToPropertyPath(const BoundValue& bound) const override
    {
        return Format("%s[%d]", kBlendShapeWeightsPrefix, static_cast<int32_t>(bound.targetPtr));
    }
    // Turns a weight's array index back into its channel name. A foreign path or target gives an
    // empty string; a matching prefix whose index is malformed or beyond the mesh's channels gives
    // "blendShape." with no name after it.
    core::string PropertyPathToAttribute(Object& target, const core::string& path) const override
    {
        const char* index = AfterPrefix(path, kBlendShapeWeightsPrefix);
        const SkinnedMeshRenderer* skinned = SkinnedTarget(target);
        if (index == nullptr || skinned == nullptr)
            return core::string();
        core::string attribute(kBlendShapePrefix);
        const int32_t channel = ParseClosingIndex(index);
        const Mesh* mesh = skinned->GetCachedMesh();
        if (mesh != nullptr && channel >= 0 &&
            static_cast<size_t>(channel) < mesh->GetBlendShapeData().channels.size())
            attribute += mesh->GetBlendShapeData().channels[static_cast<size_t>(channel)].name.c_str();
        return attribute;
    }

private:
    // Must produce the same CRC-32 as the hashes stored in the mesh, or FindChannel never matches.
    // The terminator is not hashed.
    static uint32_t ChannelNameHash(const char* name)
    {
        return FinishCRC32(ComputeCRC32(kCRC32Start, name, std::strlen(name)));
    }
    static int32_t FindChannel(Object& target, uint32_t hash)
    {
        const SkinnedMeshRenderer* skinned = SkinnedTarget(target);
        const Mesh* mesh = skinned != nullptr ? skinned->GetCachedMesh() : nullptr;
        return mesh != nullptr ? mesh->GetBlendShapeData().FindChannelByNameHash(hash) : -1;
    }
};

// Main thread: set at class set-up, cleared at clean-up.
RendererAnimationBinding* g_RendererBinding = nullptr;
RendererMaterialAnimationBinding* g_MaterialBinding = nullptr;
BlendshapePropertyBinding* g_BlendShapeBinding = nullptr;

// A filled slot means the binding is already registered, so a repeated call neither allocates nor
// registers again.
template <typename Binding> void RegisterBinding(Binding*& slot, int32_t classID, int32_t bindingType)
{
    if (slot != nullptr)
        return;
    slot = VEXEL_NEW(Binding, kMemRenderer);
    RegisterAnimationBinding(GetAnimationBindingRegistry(), classID, bindingType, slot);
}

// The registry entry goes with the object: a later lookup finds nothing rather than freed memory.
template <typename Binding> void ReleaseBinding(Binding*& slot, int32_t classID, int32_t bindingType)
{
    if (slot == nullptr)
        return;
    // Unregistering comes before the delete, so the registry does not hold a dangling pointer even
    // briefly.
    RegisterAnimationBinding(GetAnimationBindingRegistry(), classID, bindingType, nullptr);
    VEXEL_DELETE(slot, kMemRenderer);
    // Makes a second release a no-op and lets RegisterBinding create the binding afresh.
    slot = nullptr;
}
} // namespace

void RegisterRendererAnimationBindings()
{
    RegisterBinding(g_RendererBinding, ClassID::Renderer, kRendererMaterialReferenceBinding);
    RegisterBinding(g_MaterialBinding, ClassID::Renderer, kRendererMaterialPropertyBinding);
}

void ReleaseRendererAnimationBindings()
{
    ReleaseBinding(g_RendererBinding, ClassID::Renderer, kRendererMaterialReferenceBinding);
    ReleaseBinding(g_MaterialBinding, ClassID::Renderer, kRendererMaterialPropertyBinding);
}

// Separate from the pair above because it is keyed to the skinned class and follows that class's
// set-up and clean-up.
void RegisterBlendShapeAnimationBinding()
{
    RegisterBinding(g_BlendShapeBinding, ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding);
}

void ReleaseBlendShapeAnimationBinding()
{
    ReleaseBinding(g_BlendShapeBinding, ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding);
}
