// The steps of one generation of a procedural material, run by the system's worker: values
// set on inputs, the inputs and outputs handed to the kit, the kit's image-input requests.

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// White fills an image input that has no texture to read, and red marks one whose texture exists
// but would not give up its pixels.
constexpr ColorRGBA32 kWhite{0xFFFFFFFFu};
constexpr ColorRGBA32 kRed{0xFF0000FFu};

// Names the inputs that are fixed when the package is linked, which matters only while
// kProceduralFixedOutputSize is set. Without that flag callers treat both like ordinary inputs.
bool IsLinkTimeInput(const core::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}
} // namespace

// Stores a value for the next generation; an unknown name is ignored. ApplyInputs reads the inputs
// under the same mutex, so it meets either the old value or the new one, never a half-written one.
void ProceduralMaterial::SetInputValue(const core::string& name, const SubstanceValue& value)
{
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    // The value is normalized in a copy, since the caller's own is const. If the store reports
    // true and the material caches its outputs, the cache is marked stale.
    SubstanceValue normalized = value;
    NormalizeSubstanceValue(*input, normalized);
    if (StoreSubstanceValue(*input, normalized) &&
        (m_LoadingBehavior == kProceduralCachedAfterLoad || m_LoadingBehavior == kProceduralCachedOnRequest))
        SetFlag(kProceduralCacheStale);
    // ApplyInputs skips link-time inputs while the fixed flag is set, so a new value for one would
    // never reach the kit. Clearing the flag and linking again lifts that: the first "$randomseed"
    // set on such a material relinks it, and the second finds the flag gone and returns here.
    if (!HasFlag(kProceduralFixedOutputSize) || !IsLinkTimeInput(name))
        return;
    ClearFlag(kProceduralFixedOutputSize);
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    // The worker's batches hold the link lock too: a batch and this relink never interleave.
    Mutex::AutoLock linkLock(system->GetLinkMutex());
    ReleaseLinkedHandle();
    PackSubstances({this});
}

// Returns 0 only when a material that is not readable had nothing to generate; an unusable
// material, one served from its cache and one handed to the kit return 1.
int ProceduralMaterial::StartComputation(SubstanceOutputMap& outputs)
{
    if (HasFlag(kProceduralUnusable))
        return 1;
    SubstanceSystem& system = *GetSubstanceSystem();
    SubstanceUIDSet cached;
    if (ReadCachedOutputs(cached) != 0)
    {
        // The cache served this run, so no value is pushed and the request to apply inputs next
        // time is dropped. The kSubstanceInputChanged bits are left standing for a later
        // generation.
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~kSubstanceInputApplyNext;
        return 1;
    }
    system.ActivateBudget();
    bool changed = false;
    SubstanceUIDSet altered;
    // The four calls depend on their order. Pass 0 sends values and gathers the outputs they
    // alter, then asks for those outputs; pass 1 pushes the same inputs and outputs as hints. If
    // pass 0 finds no output to ask for, it empties the altered set, so the last call again ends
    // with an empty list and resets changed, even when an input set it in between.
    ApplyInputs(changed, 0, altered);
    const bool readable = HasFlag(kProceduralReadable);
    // A readable material asks for all its resolved outputs, altered or not, because UploadOutput
    // copies their pixels for GetPixels32 as they arrive.
    if (readable)
        for (const ProceduralTexture* texture : m_ResolvedTextures)
            altered.insert(texture->GetPackageUID());
    ApplyOutputs(changed, 0, altered, cached);
    ApplyInputs(changed, 1, altered);
    ApplyOutputs(changed, 1, altered, cached);
    SubstanceHandle* handle = GetKitHandle();
    const SubstanceKitFunctions& kit = system.Kit();
    // Readable materials go on even when nothing changed. The handle is flushed on this way out as
    // well, because inputs may already have been pushed to it.
    if (!readable && !changed)
    {
        kit.handleFlush(handle);
        return 0;
    }
    if (kit.handleStart(handle, 0) != 0)
        ErrorStringObject("Failed to start substance computation", GetInstanceID());
    kit.handleFlush(handle);
    WriteCachedOutputs(outputs, cached);
    return 1;
}

// Pushes one input's value to the kit. imageCount is the number of image inputs before this one in
// m_Inputs, which is also its index in m_ImageInputs; the caller must keep that count right.
void ProceduralMaterial::SendInputValue(const SubstanceInput& input, int imageCount)
{
    const SubstanceKitFunctions& kit = GetSubstanceSystem()->Kit();
    int32_t integers[4];
    const void* value = nullptr;
    switch (input.internalType)
    {
    case kSubstanceInputFloat:
    case kSubstanceInputFloat2:
    case kSubstanceInputFloat3:
    case kSubstanceInputFloat4:
        value = input.value.scalar;
        break;
    case kSubstanceInputInt:
    case kSubstanceInputInt2:
    case kSubstanceInputInt3:
    case kSubstanceInputInt4:
        // Values are stored as floating point, so integer inputs are converted with saturation.
        // All four components are converted whatever the type, which leaves no part of the array
        // unset.
        for (int c = 0; c < 4; ++c)
            integers[c] = DoubleToIntSaturated(input.value.scalar[c]);
        value = integers;
        break;
    case kSubstanceInputImage:
        // With two image slots, counts 0 and 1 pass and 2 is refused before the vector is indexed.
        if (imageCount >= static_cast<int>(m_ImageInputs.size()))
        {
            ErrorStringObject("failed to apply substance input image", GetInstanceID());
            return;
        }
        // This pushes only the slot's descriptor; the pixels are filled in by ApplyInputImage when
        // the kit asks for them.
        value = &m_ImageInputs[static_cast<size_t>(imageCount)].descriptor;
        break;
    default:
        ErrorStringObject("unsupported substance input type", GetInstanceID());
        return;
    }
    if (kit.handlePushSetInput(GetKitHandle(), 0, input.internalIndex,
                               static_cast<uint32_t>(input.internalType), value) != 0)
        ErrorStringObject("Failed to apply substance input", GetInstanceID());
}

// Pass 0 pushes the values of flagged inputs and adds the outputs they touch to altered. The flags
// must survive it, because pass 1 reads them to set changed and to push hints, and only then
// clears them.
void ProceduralMaterial::ApplyInputs(bool& changed, int pass, SubstanceUIDSet& altered)
{
    const SubstanceKitFunctions& kit = GetSubstanceSystem()->Kit();
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    const bool fixedAtLink = HasFlag(kProceduralFixedOutputSize);
    int imageCount = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool image = input.internalType == kSubstanceInputImage;
        if (fixedAtLink && IsLinkTimeInput(input.name))
        {
            // A skipped input still counts if it is an image, or later images would be paired with
            // the wrong slot.
            imageCount += image ? 1 : 0;
            continue;
        }
        if (pass == 1)
        {
            // An input with kSubstanceInputCached sets changed on each run, as that bit is not
            // cleared here. kSubstanceInputNoHint suppresses only the hint: the input still counts
            // as a change.
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputCached)) != 0)
            {
                if ((input.flags & kSubstanceInputNoHint) == 0 &&
                    kit.handlePushSetInput(GetKitHandle(), kSubstanceFlagHint, input.internalIndex,
                                           static_cast<uint32_t>(input.internalType), nullptr) != 0)
                    ErrorStringObject("Failed to apply substance input as hint", GetInstanceID());
                changed = true;
                input.flags &= ~kSubstanceInputChanged;
            }
            // An input with only this flag had its value sent in pass 0. It gets no hint, but it
            // must still report a change so that the computation starts.
            if ((input.flags & kSubstanceInputApplyNext) != 0)
            {
                changed = true;
                input.flags &= ~kSubstanceInputApplyNext;
            }
        }
        else if ((input.flags & (kSubstanceInputChanged | kSubstanceInputApplyNext)) != 0)
        {
            SendInputValue(input, imageCount);
            altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        imageCount += image ? 1 : 0;
    }
}

// Asks the kit for the altered outputs that the cache did not supply, and rebuilds the system's
// map from linked UID to texture so that results can be matched. Pass 1 repeats the list as a
// hint.
void ProceduralMaterial::ApplyOutputs(bool& changed, int pass, SubstanceUIDSet& altered,
                                      const SubstanceUIDSet& cached)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    if (pass == 0)
    {
        for (const ProceduralTexture* texture : m_ResolvedTextures)
        {
            // A data width of zero means that no real pixels were uploaded yet, so the output is
            // generated even if no input changed.
            if (texture->GetDataWidth() == 0)
            {
                altered.insert(texture->GetPackageUID());
                changed = true;
            }
        }
    }
    std::map<uint32_t, ProceduralTexture*>& outputMap = system.GetOutputMap();
    outputMap.clear();
    std::vector<uint32_t> list;
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        const uint32_t package = texture->GetPackageUID();
        // Altered and cached sets hold package UIDs, while the kit and the output map use linked
        // UIDs; mixing the two would match nothing or the wrong texture.
        if (altered.count(package) == 0 || cached.count(package) != 0)
            continue;
        outputMap[texture->GetLinkedUID()] = texture;
        list.push_back(texture->GetLinkedUID());
    }
    if (list.empty())
    {
        // With nothing to render, both results are reset, so that pass 1 pushes no outputs and
        // StartComputation sees no work.
        altered.clear();
        changed = false;
        return;
    }
    const uint32_t flags = pass == 0 ? kSubstanceOutputsByUID : (kSubstanceOutputsByUID | kSubstanceFlagHint);
    if (system.Kit().handlePushOutputs(GetKitHandle(), flags, list.data(),
                                       static_cast<uint32_t>(list.size())) != 0)
        ErrorStringObject("Failed to apply substance texture outputs", GetInstanceID());
}

// Answers the kit's request for an image input with a descriptor whose buffer holds the texture's
// pixels in the requested size and format, or with null after logging an error. The descriptor and
// its buffers belong to the slot and are reused by later requests.
SubstanceTextureInput* ProceduralMaterial::ApplyInputImage(uint32_t inputIndex,
                                                           const SubstanceTextureInput& request)
{
    size_t image = 0;
    bool found = false;
    int32_t source = 0;
    {
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        // The slot is the number of image inputs before the match: for a float, an image and a
        // second image, a request for the last one gives slot 1. The source ID is copied under the
        // lock, so the slow extraction below runs without it.
        for (const SubstanceInput& input : m_Inputs)
        {
            if (input.internalIndex == inputIndex)
            {
                found = true;
                break;
            }
            image += input.internalType == kSubstanceInputImage ? 1 : 0;
        }
        if (found && image < m_ImageInputs.size())
            source = m_ImageInputs[image].sourceTexture;
    }
    if (!found || image >= m_ImageInputs.size())
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return nullptr;
    }
    TextureFormat format = 0;
    bool widen = false;
    if (!MapSubstanceImageFormat(request.pixelFormat, format, widen))
    {
        ErrorStringObject("Failed to push Substance texture input : unsupported format", GetInstanceID());
        return nullptr;
    }
    SubstanceImageInput& slot = m_ImageInputs[image];
    SubstanceTextureInput& descriptor = slot.descriptor;
    const int width = static_cast<int>(request.level0Width);
    const int height = static_cast<int>(request.level0Height);
    // Buffers are rebuilt only on first use or when the size or format differs; the pixels are
    // filled anew for each request.
    if (slot.image == nullptr || descriptor.level0Width != request.level0Width ||
        descriptor.level0Height != request.level0Height || descriptor.pixelFormat != request.pixelFormat)
    {
        descriptor = request;
        descriptor.texture = {
            nullptr, static_cast<uint16_t>(width), static_cast<uint16_t>(height), request.pixelFormat,
            0,       request.mipmapCount};
        if (slot.image == nullptr)
            slot.image = new ImageBuffer;
        slot.image->SetSize(width, height, format, true);
        FreeWithLabel(slot.wideBuffer, kMemSubstance);
        slot.wideBuffer = nullptr;
        if (widen)
        {
            // Eight bytes per pixel hold four 16-bit channels, so a 256 by 256 image takes 524288
            // bytes.
            slot.wideBuffer = static_cast<uint16_t*>(
                AllocateWithLabelOptions(size_t(width) * size_t(height) * 8, 16, kMemSubstance,
                                         kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (slot.wideBuffer == nullptr)
            {
                ErrorStringObject("Could not allocate memory for textureInput.buffer (ApplyTextureInput)",
                                  GetInstanceID());
                return nullptr;
            }
        }
        descriptor.texture.buffer = widen ? static_cast<void*>(slot.wideBuffer) : slot.image->GetImageData();
    }
    FillImageInput(slot, source);
    // Widening reads the 8-bit image, so it has to follow the fill.
    if (widen)
        WidenSubstanceChannels(slot.image->GetImageData(), size_t(width) * size_t(height),
                               format == kTexFormatRGBA32 ? 4 : 3, slot.wideBuffer);
    return &descriptor;
}

// Writes the source texture into the slot's image: white if there is none, red if its pixels
// cannot be extracted.
void ProceduralMaterial::FillImageInput(SubstanceImageInput& slot, int32_t source)
{
    ImageBuffer& image = *slot.image;
    if (source == 0)
    {
        image.ClearImage(kWhite, 3);
        return;
    }
    // The map's lock keeps the texture alive for the whole extraction: scripts may destroy it
    // on the main thread meanwhile, and a texture gone reads as none.
    InstanceIDMapLock lock;
    Object* object = FindObjectInInstanceIDMapLocked(source);
    // The class is checked before the cast, because the ID may belong to an object of another
    // type.
    auto* texture = object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture2D)
                        ? static_cast<Texture2D*>(object)
                        : nullptr;
    if (texture == nullptr)
    {
        image.ClearImage(kWhite, 3);
        return;
    }
    if (texture->ExtractImage(image, 0))
    {
        // Extracted rows are turned upside down for the kit; the solid fills look the same either
        // way and skip this.
        image.FlipImageY();
        return;
    }
    ErrorStringObject("Incorrect ProceduralMaterial input", GetInstanceID());
    // The second message is attached to the texture, not the material, and tells missing pixels
    // apart from a format that cannot be extracted.
    if (!texture->HasImageData())
        ErrorStringObject(
            "ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
            texture->GetInstanceID());
    else
        ErrorStringObject("ProceduralMaterial: Texture input is compressed in undecompressable format, you "
                          "should switch it to RAW, then reimport the material",
                          texture->GetInstanceID());
    image.ClearImage(kRed, 3);
}
