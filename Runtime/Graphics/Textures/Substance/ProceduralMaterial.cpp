/*
 * Manages a material whose textures are generated from a package and a list of named inputs, and
 * passes the generating on to the SubstanceSystem. After loading, Bind turns the stored references
 * into pointers, ResolveAlphaSources links alpha outputs, and the material is queued for linking
 * or generation. The value setters hand their changes to the system's queue, and a separate
 * rebuild call asks for new textures. The system's worker shares m_Inputs, so access to it goes
 * through one mutex common to all materials. A clone uses its source's textures until its first
 * rebuild, which gives it copies of its own.
 */
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceBudget.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// The stored form of a material's cache-folder hash.
struct Hash128
{
    // Points at the material's own array and owns nothing, so a read writes straight into the
    // material.
    uint8_t* bytes;
    DECLARE_SERIALIZE(Hash128)
};

// The hash is stored as sixteen separately named bytes, so both the names and their order belong
// to the stored layout.
template <class TransferFunction> void Hash128::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[16] = {
        "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
        "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kNames[i]);
}

// Resolves an ID to an object of the class (or derived); off the main thread through the
// loading thread's lookups, which also find the objects of the batch being loaded.
template <class T> T* ResolveAs(int32_t instanceID, int32_t classID, bool threadSafe)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = threadSafe ? InstanceIDToObjectThreadSafe(instanceID) : InstanceIDToObject(instanceID);
    // The class is checked before the cast, so a reference to an object of some other class counts
    // as unresolved.
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID) ? static_cast<T*>(object)
                                                                                    : nullptr;
}
} // namespace

// Made on the first call; C++ guarantees that a function-local static is initialised once even
// when threads race for it. The value setters hold it while they call QueueInputChange, so it
// comes before any lock taken in there, and code that locks in the reverse order could deadlock.
Mutex& GetSubstanceInputsMutex()
{
    static Mutex mutex;
    return mutex;
}

template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    // The value holds a bare instance ID. The temporary PPtr makes the transfer treat it as an
    // object reference, and the ID is copied back because reading or remapping may have changed
    // it.
    PPtr<Texture2D> reference(texture);
    transfer.Transfer(reference, "texture");
    texture = reference.GetInstanceID();
}

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    TRANSFER(value);
    TRANSFER(text);
}

template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(label);
    TRANSFER(group);
    TRANSFER(type);
    TRANSFER(value);
    TRANSFER(internalType);
    TRANSFER(internalIndex);
    TRANSFER(internalIdentifier);
    TRANSFER(componentLabels);
    TRANSFER(minimum);
    TRANSFER(maximum);
    TRANSFER(step);
    TRANSFER(flags);
    // An ordered set: its count and values in ascending order.
    core::vector<uint32_t> altered(alteredTexturesUID.begin(), alteredTexturesUID.end());
    transfer.Transfer(altered, "alteredTexturesUID");
    if constexpr (TransferFunction::IsReading())
        alteredTexturesUID = std::set<uint32_t>(altered.begin(), altered.end());
    TRANSFER(enumValues);
    // Whatever was stored, a loaded input is not cached and still has to be applied, so the next
    // generation passes its value on.
    if constexpr (TransferFunction::IsReading())
        flags = (flags & ~(kSubstanceInputCached | kSubstanceInputApplyNext)) | kSubstanceInputApplyNext;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label) : Material(label)
{
    // Records the load generation current at creation; without a system the tag keeps its default.
    if (const SubstanceSystem* system = GetSubstanceSystem())
        m_LoadTag = system->GetLoadGeneration();
}

// The order matters: the system lets go of the material first, because its worker may still be
// using the linked handle and image buffers that are freed at the end.
ProceduralMaterial::~ProceduralMaterial()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        // The worker resolves image inputs under the map's lock while the forget waits for it.
        InstanceIDMapReleaseScope released;
        system->ForgetMaterial(*this);
    }
    // Textures may outlive their material (a clone shares its source's until it rebuilds).
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        // Goes by instance ID instead of m_ResolvedTextures, whose raw pointers may name textures
        // already destroyed.
        Object* object = FindObjectInInstanceIDMap(reference.GetInstanceID());
        if (object != nullptr && object->GetClassID() == ClassID::ProceduralTexture)
            static_cast<ProceduralTexture*>(object)->ForgetMaterial(*this);
    }
    ReleaseLinkedHandle();
    FreeImageInputs();
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

void ProceduralMaterial::ApplyPrototypeNameRule()
{
    // A name already present is kept. A clone copies the filled name, so it goes on naming the
    // prototype and not itself.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
    TRANSFER(m_GenerateMipmaps);
    transfer.Align();
    TRANSFER(m_Textures);
    uint32_t flags = GetFlags();
    transfer.Transfer(flags, "m_Flags");
    if constexpr (TransferFunction::IsReading())
    {
        SetFlags(flags);
        // Older data keeps its loading behaviour in bit 0.
        m_LoadingBehavior = static_cast<int32_t>(flags & kProceduralOldLoadingBehavior);
    }
    // When the data has this field it replaces the value just taken from the flags, so the order
    // of the two steps must stay.
    TRANSFER(m_LoadingBehavior);
    TRANSFER(m_SubstancePackage);
    {
        // Held for the whole list, because the worker rewrites input flags while it applies them.
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        TRANSFER(m_Inputs);
    }
    TRANSFER(m_PrototypeName);
    TRANSFER(m_AnimationUpdateRate);
    Hash128 hash{m_Hash};
    transfer.Transfer(hash, "m_Hash");
    // Runs after the flags were transferred, so written data still carries the bits and only the
    // object in memory loses them. Reading drops both bits; writing and remapping drop only the
    // stale mark.
    if constexpr (TransferFunction::IsReading())
        ClearFlag(kProceduralOldLoadingBehavior | kProceduralCacheStale);
    else if constexpr (TransferFunction::IsWriting() || TransferFunction::IsRemapPPtrTransfer())
        ClearFlag(kProceduralCacheStale);
    // The base class has transferred the object's name by now, which the rule needs. In a write,
    // an empty prototype name goes out empty and is filled in afterwards.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting() ||
                  TransferFunction::IsRemapPPtrTransfer())
        ApplyPrototypeNameRule();
}

void ProceduralMaterial::SetHash(const uint8_t hash[16])
{
    // The size comes from the member, because the array parameter is really a pointer and its
    // sizeof would be that of a pointer. The caller must supply that many bytes.
    std::memcpy(m_Hash, hash, sizeof(m_Hash));
}

// Binds and queues the material unless the bit of value 2 is set in mode; PostLoadOnLoadingThread
// has the matching steps for the loading thread. Registration for animation happens in both cases.
void ProceduralMaterial::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    if ((mode & 2) == 0)
    {
        Bind(false);
        ResolveAlphaSources();
        // The two on-request behaviours wait for a rebuild call; the others are queued at once.
        // Binding has to come first, since generation works on the resolved textures.
        if (system != nullptr && m_LoadingBehavior != kProceduralGenerateOnRequest &&
            m_LoadingBehavior != kProceduralCachedOnRequest)
            system->QueueGeneration(*this);
    }
    if (system != nullptr)
        system->RegisterAnimated(*this);
}

// Binds like PostLoad, but through the thread-safe lookups. It queues a link instead of a
// generation, and only for the two behaviours that start after loading.
void ProceduralMaterial::PostLoadOnLoadingThread()
{
    Bind(true);
    ResolveAlphaSources();
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr && (m_LoadingBehavior == kProceduralGenerateAfterLoad ||
                              m_LoadingBehavior == kProceduralCachedAfterLoad))
        system->QueueLink(*this);
}

Material* ProceduralMaterial::CreateInstanceCopy()
{
    return Clone(*this);
}

// Makes a second material with the same package, settings and input values that refers to the
// source's textures. The fields are copied only after Reset and PostLoad, so the binding done
// there saw none of them and Bind has to run again at the end.
ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    auto* clone = static_cast<ProceduralMaterial*>(
        CreateObjectOfClass(ClassID::ProceduralMaterial, 0, kMemShader, kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    clone->PostLoad(kPostLoadCreatedAtRunTime);
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    // Copies the references, not the textures. The shared-textures flag set below records this,
    // and RecreateTextures acts on it at the first rebuild.
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    {
        // The source's inputs may be in use by the worker, so they are copied under the lock.
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        clone->m_Inputs = source.m_Inputs;
    }
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    // These four bits describe the source's own situation and are not inherited; sharing and
    // keeping the linked data are then set for the clone on purpose.
    const uint32_t kept = source.GetFlags() & ~(kProceduralSharedTextures | kProceduralFixedOutputSize |
                                                kProceduralKeepLinkedData | kProceduralForgotten);
    clone->SetFlags(kept | kProceduralSharedTextures | kProceduralKeepLinkedData);
    clone->Bind(false);
    return clone;
}

// Turns the stored references into pointers: package, then image inputs, then textures. Except for
// the image inputs, which may be empty, it stops at the first reference that does not resolve and
// marks the material unusable. Failed references are set to 0 on the way.
void ProceduralMaterial::Bind(bool threadSafe)
{
    if (m_Textures.empty())
    {
        SetFlag(kProceduralUnusable);
        return;
    }
    m_Package = ResolveAs<SubstanceArchive>(m_SubstancePackage.GetInstanceID(), ClassID::SubstanceArchive,
                                            threadSafe);
    if (m_Package == nullptr)
    {
        m_SubstancePackage.SetInstanceID(0);
        // Only a baked-only material may go on without its package, because its textures are never
        // regenerated.
        if (m_LoadingBehavior != kProceduralBakedOnly)
        {
            SetFlag(kProceduralUnusable);
            return;
        }
    }
    {
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        size_t image = 0;
        for (SubstanceInput& input : m_Inputs)
        {
            if (input.internalType != kSubstanceInputImage)
                continue;
            // Slots are added only when missing, one for each image input in list order, so
            // binding again keeps the buffers of existing slots.
            if (image == m_ImageInputs.size())
                m_ImageInputs.emplace_back();
            // An image that does not resolve becomes "no image" and does not make the material
            // unusable.
            if (ResolveAs<Texture2D>(input.value.texture, ClassID::Texture2D, threadSafe) == nullptr)
                input.value.texture = 0;
            m_ImageInputs[image++].sourceTexture = input.value.texture;
        }
    }
    // All entries start as null, so an early return below leaves nulls behind and no stale
    // pointers. This is why code walking the list tests each entry.
    m_ResolvedTextures.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        auto* texture = ResolveAs<ProceduralTexture>(m_Textures[i].GetInstanceID(),
                                                     ClassID::ProceduralTexture, threadSafe);
        if (texture == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            SetFlag(kProceduralUnusable);
            return;
        }
        m_ResolvedTextures[i] = texture;
        texture->SetMaterialIfNone(*this);
    }
}

// A texture names its alpha source by usage type, while the package knows outputs by UID. The
// first texture of the wanted usage supplies its UID. Textures that have one already are skipped,
// so a second run changes nothing that is set.
void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        if (texture == nullptr || texture->GetAlphaSource() == 0 || texture->GetPackageAlphaSourceUID() != 0)
            continue;
        for (ProceduralTexture* source : m_ResolvedTextures)
        {
            if (source != nullptr && source->GetUsageType() == texture->GetAlphaSource())
            {
                texture->SetPackageAlphaSourceUID(source->GetPackageUID());
                break;
            }
        }
    }
}

// Sharing is tested first, because generating into shared textures would change the source
// material's look as well. Otherwise a baked-only material does nothing, and any other is only
// queued, so the new pixels are not ready on return.
void ProceduralMaterial::RebuildTextures()
{
    if (HasFlag(kProceduralSharedTextures))
        RecreateTextures();
    else if (m_LoadingBehavior == kProceduralBakedOnly)
        return;
    else if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueGeneration(*this);
}

void ProceduralMaterial::RebuildTexturesImmediately()
{
    RebuildTextures();
    // Blocks the caller until the system is done with this material; without a system there is
    // nothing to wait for.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForMaterial(*this);
}

// Gives a clone its own copies of the textures it shared, then has them linked and generated.
void ProceduralMaterial::RecreateTextures()
{
    // Cleared even for a baked-only material, which keeps the shared textures; later rebuilds then
    // take the baked-only branch.
    ClearFlag(kProceduralSharedTextures);
    if (m_LoadingBehavior == kProceduralBakedOnly)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        // The resolved list can be shorter than m_Textures when Bind stopped early. An entry
        // without a source, or whose copy fails, gets ID 0, and the Bind below then marks the
        // material unusable.
        const ProceduralTexture* source = i < m_ResolvedTextures.size() ? m_ResolvedTextures[i] : nullptr;
        ProceduralTexture* copy = source != nullptr ? ProceduralTexture::Clone(*source, *this) : nullptr;
        m_Textures[i].SetInstanceID(copy != nullptr ? copy->GetInstanceID() : 0);
    }
    {
        // Nothing has been generated into the copies yet, so all inputs must be applied again even
        // if their values did not change.
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags |= kSubstanceInputApplyNext;
    }
    // The resolved pointers still name the shared originals and have to be replaced before the
    // link is queued.
    Bind(false);
    // Linking alone would not generate an on-request material, yet this rebuild is the request, so
    // the flag carries it past the link.
    if (m_LoadingBehavior == kProceduralGenerateOnRequest || m_LoadingBehavior == kProceduralCachedOnRequest)
        SetFlag(kProceduralGenerateAfterLink);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueLink(*this);
}

// Feeds the time to the "$time" input and rebuilds, at most once per period. The rate is in
// milliseconds, so 40 gives a period of 0.04 seconds; zero or less switches the animation off.
void ProceduralMaterial::AnimateTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    const float period = static_cast<float>(m_AnimationUpdateRate) / 1000.0f;
    // With the last update at 10.0 and a period of 0.04, 10.03 is skipped and 10.05 updates. A
    // time before the last update, as after a clock restart, also updates; otherwise the animation
    // would stand still until the clock caught up.
    if (time >= m_LastAnimationTime && time <= m_LastAnimationTime + period)
        return;
    m_LastAnimationTime = time;
    const float value[4] = {time, 0, 0, 0};
    // Queued ahead of the rebuild, so that the rebuild sees the new time.
    SetValueByName("$time", value);
    RebuildTextures();
}

// Drops or refreshes the device textures of all procedural materials. It waits for the system
// before looking at the textures, so their state is not changing underneath, and again at the end
// for the rebuilds it queued.
void ProceduralMaterial::ReloadAll(bool unload, bool upload)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::ProceduralMaterial, &objects, true);
    if (objects.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
        system->WaitForLoadGeneration(nullptr);
    for (Object* object : objects)
    {
        auto& material = static_cast<ProceduralMaterial&>(*object);
        bool generated = false;
        for (ProceduralTexture* texture : material.m_ResolvedTextures)
        {
            if (texture == nullptr)
                continue;
            const int32_t state = texture->GetUploadState();
            // One texture with baked or generated data is enough to have the whole material
            // rebuilt further down.
            if (state == kProceduralBakedData || state == kProceduralGeneratedData)
            {
                texture->ResetUploadParameters();
                generated = true;
            }
        }
        // A baked-only material cannot be regenerated, so its textures are unloaded and uploaded
        // directly. The same path serves a pure unload, where a rebuild would only bring the
        // textures back. With both requests the unload comes first.
        if (material.m_LoadingBehavior == kProceduralBakedOnly || (unload && !upload))
        {
            for (ProceduralTexture* texture : material.m_ResolvedTextures)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (upload)
                    texture->UploadToGfxDevice();
            }
        }
        else if (generated)
            material.RebuildTextures();
    }
    if (system != nullptr)
        system->WaitForLoadGeneration(nullptr);
}

// Gives up this material's share of the linked data. The exchange takes the pointer out in one
// step, so it cannot be released twice, and fetch_sub returns the count before subtraction, so 1
// means this was the last user.
void ProceduralMaterial::ReleaseLinkedHandle()
{
    SubstanceLinkedHandle* linked = m_LinkedHandle.exchange(nullptr);
    if (linked != nullptr && linked->count.fetch_sub(1) == 1)
    {
        // The handle is released ahead of the data it was linked with, which is freed next if the
        // link owns it.
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->Kit().handleRelease(linked->handle);
        if (linked->ownsData)
            FreeWithLabel(linked->linkedData, kMemSubstance);
        // The object lives in labelled memory, so its destructor is called by hand and the memory
        // returned under the same label; a plain delete would use the wrong allocator.
        linked->~SubstanceLinkedHandle();
        FreeWithLabel(linked, kMemSubstance);
    }
    // A later handle knows none of the values passed to this one, so all inputs are marked for
    // applying again, even when there was no handle to release.
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputApplyNext;
}

// The two buffers of a slot come from different allocators: the image goes through delete, the
// wide buffer back to its label. Both must be gone before the list is cleared, because the slots
// hold the only pointers used to free them here.
void ProceduralMaterial::FreeImageInputs()
{
    ReleaseInputImages();
    for (SubstanceImageInput& image : m_ImageInputs)
    {
        FreeWithLabel(image.wideBuffer, kMemSubstance);
        image.wideBuffer = nullptr;
    }
    m_ImageInputs.clear();
}

// Frees the images but keeps the slots with their source textures and wide buffers. Setting the
// pointers to null makes a second call harmless, as delete ignores null.
void ProceduralMaterial::ReleaseInputImages()
{
    for (SubstanceImageInput& image : m_ImageInputs)
    {
        delete image.image;
        image.image = nullptr;
    }
}

// --- inputs from scripts ---

SubstanceInput* ProceduralMaterial::FindInput(const core::string& name)
{
    // Takes no lock itself. The caller must hold the inputs mutex, and keep it while using the
    // result, which points into m_Inputs. The first match wins.
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

const SubstanceInput* ProceduralMaterial::FindInput(const core::string& name) const
{
    return const_cast<ProceduralMaterial*>(this)->FindInput(name);
}

// Hands a copy of the four numbers to the system's queue without writing the input here. Unknown
// names are ignored silently, and the caller has to ask for a rebuild separately.
void ProceduralMaterial::SetValueByName(const core::string& name, const float value[4])
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    if (FindInput(name) == nullptr)
        return;
    SubstanceValue queued;
    std::memcpy(queued.scalar, value, sizeof(queued.scalar));
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInputChange(*this, name, queued);
}

bool ProceduralMaterial::HasProceduralProperty(const core::string& name) const
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    return FindInput(name) != nullptr;
}

bool ProceduralMaterial::GetProceduralBoolean(const core::string& name) const
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    // Booleans are kept as 0 or 1 in the first scalar, so 0.5 divides them. A missing input reads
    // as false.
    return input != nullptr && input->value.scalar[0] > 0.5f;
}

void ProceduralMaterial::SetProceduralBoolean(const core::string& name, bool value)
{
    const float values[4] = {value ? 1.0f : 0.0f, 0, 0, 0};
    SetValueByName(name, values);
}

float ProceduralMaterial::GetProceduralFloat(const core::string& name) const
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    // A missing input gives 0 just like an input set to 0; HasProceduralProperty tells the two
    // apart.
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

void ProceduralMaterial::SetProceduralFloat(const core::string& name, float value)
{
    const float values[4] = {value, 0, 0, 0};
    SetValueByName(name, values);
}

void ProceduralMaterial::GetProceduralVector(const core::string& name, float out[4]) const
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    for (int c = 0; c < 4; ++c)
        out[c] = input != nullptr ? input->value.scalar[c] : 0.0f;
}

void ProceduralMaterial::SetProceduralVector(const core::string& name, const float value[4])
{
    SetValueByName(name, value);
}

int ProceduralMaterial::GetProceduralEnum(const core::string& name) const
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    // -1 stands for an unknown name.
    return input != nullptr ? GetSubstanceEnumIndex(*input) : -1;
}

void ProceduralMaterial::SetProceduralEnum(const core::string& name, int index)
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr || index < 0 || index >= static_cast<int>(input->enumValues.size()))
        return;
    SubstanceValue value;
    // The index is a position in the list, but the input takes the item's own value: with items
    // valued 10, 20 and 40, index 2 queues 40.
    value.scalar[0] = static_cast<float>(input->enumValues[static_cast<size_t>(index)].value);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInputChange(*this, name, value);
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const core::string& name) const
{
    // Only the ID is read under the lock. Resolving it may load the texture, which should not hold
    // up the worker, so it happens after the lock is released.
    int32_t id = 0;
    {
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        const SubstanceInput* input = FindInput(name);
        if (input == nullptr || input->internalType != kSubstanceInputImage)
            return nullptr;
        id = input->value.texture;
    }
    return ResolveAs<Texture2D>(id, ClassID::Texture2D, false);
}

// Walks the list itself because it needs the number of texture inputs ahead of the named one,
// which is the slot in m_ImageInputs. With a float, image A and image B in the list, B gets slot
// 1.
void ProceduralMaterial::SetProceduralTexture(const core::string& name, Texture2D* texture)
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    size_t image = 0;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.name != name)
        {
            if (input.type == kSubstanceScriptTypeTexture)
                ++image;
            continue;
        }
        // Leaves without a change when the named input takes no texture or has no slot.
        if (input.type != kSubstanceScriptTypeTexture || image >= m_ImageInputs.size())
            return;
        SubstanceValue value;
        // A null texture is queued as ID 0, which clears the image.
        value.texture = texture != nullptr ? texture->GetInstanceID() : 0;
        m_ImageInputs[image].sourceTexture = value.texture;
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueInputChange(*this, name, value);
        return;
    }
}

bool ProceduralMaterial::IsProceduralPropertyCached(const core::string& name) const
{
    // The worker rewrites the flags of the inputs it applies.
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr && (input->flags & kSubstanceInputCached) != 0;
}

// Unlike the value setters, this changes the input in place, so it needs no rebuild or queue to
// show in IsProceduralPropertyCached.
void ProceduralMaterial::CacheProceduralProperty(const core::string& name, bool cached)
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    if (SubstanceInput* input = FindInput(name))
        input->flags =
            cached ? (input->flags | kSubstanceInputCached) : (input->flags & ~kSubstanceInputCached);
}

void ProceduralMaterial::ClearCache()
{
    {
        // The inner block ends the lock before the system is asked to regenerate.
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~kSubstanceInputCached;
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueRegeneration(*this);
}

// The two stores are separate and relaxed, so a reader on another thread may for a moment see the
// new size with the old budget step.
void ProceduralMaterial::SetCacheSize(int32_t size)
{
    m_CacheSize.store(size, std::memory_order_relaxed);
    m_BudgetStep.store(SubstanceBudgetStepForCacheSize(size), std::memory_order_relaxed);
}

bool ProceduralMaterial::IsProcessing() const
{
    SubstanceSystem* system = GetSubstanceSystem();
    // Without a system nothing can be pending, so the answer is false.
    return system != nullptr && system->IsMaterialPending(*this);
}

int32_t ProceduralMaterial::GetSubstanceProcessorUsage()
{
    const SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr ? system->GetProcessorUsage() : 0;
}

void ProceduralMaterial::SetSubstanceProcessorUsage(int32_t usage)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetProcessorUsage(usage);
}

void ProceduralMaterial::StopRebuilds()
{
    // The call names no material, so requests queued by other materials are dropped as well.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ClearRenderQueue();
}

// Resolves the stored references anew, so it does not depend on how far Bind came. The first
// texture with the name is returned, or null if there is none.
ProceduralTexture* ProceduralMaterial::GetGeneratedTexture(const core::string& name) const
{
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        auto* texture =
            ResolveAs<ProceduralTexture>(reference.GetInstanceID(), ClassID::ProceduralTexture, false);
        if (texture != nullptr && name == texture->GetName())
            return texture;
    }
    return nullptr;
}
