/*
 * Merges the graphs of a batch of procedural materials into one linked package and gives the
 * materials one shared renderer handle. PackSubstances drives the stages: packages are pushed into
 * a linker, outputs arranged and selected, the result linked into a record, and a renderer handle
 * created from it. The linker may rename UIDs on the way, so package UIDs serve as lookup keys
 * while linked UIDs follow the renames. A material that fails on its own is flagged unusable and
 * dropped, and the rest go on. Input indices are looked up last, since they depend on the finished
 * handle.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"

namespace
{
constexpr size_t kLinkedAlignment = 32;

// What a batch's renaming callback applies to: the material being pushed.
struct LinkBatch
{
    const SubstanceKitFunctions* kit = nullptr;
    // Null outside the push loop, which makes OnUIDRenamed ignore a call that belongs to no
    // material.
    ProceduralMaterial* current = nullptr;
};

// Runs inside the linker's calls and records a rename on the material being pushed. It matches on
// package UIDs, not linked ones, so PushMaterial must have reset the linked UIDs before the push
// or the reset would wipe the rename out.
void OnUIDRenamed(SubstanceLinkerHandle* handle, uint32_t kind, uint32_t previous, uint32_t renamed)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    auto* batch = static_cast<LinkBatch*>(system->Kit().linkerHandleGetUserData(handle));
    if (batch == nullptr || batch->current == nullptr)
        return;
    ProceduralMaterial& material = *batch->current;
    if (kind == kSubstanceUIDOutput)
    {
        // The loop goes on after a match because one output can be a texture and also the alpha
        // source of others. If output 5 becomes 9, the texture with package UID 5 gets linked UID
        // 9, and a texture taking its alpha from 5 now takes it from 9.
        for (ProceduralTexture* texture : material.GetTextures())
        {
            if (texture->GetPackageUID() == previous)
                texture->SetLinkedUID(renamed);
            if (texture->GetPackageAlphaSourceUID() == previous)
                texture->SetLinkedAlphaSourceUID(renamed);
        }
        return;
    }
    for (SubstanceInput& input : material.GetInputs())
    {
        if (input.internalIdentifier == previous)
        {
            input.linkedIdentifier = renamed;
            return;
        }
    }
}

// Names the inputs that PushMaterial turns into constants of the linked data. AssignInputIndices
// uses the same test to accept that such an input is absent from the renderer handle, so both must
// agree.
bool IsFixedAtLink(const ProceduralMaterial& material, const SubstanceInput& input)
{
    return material.HasFlag(kProceduralFixedOutputSize) &&
           (input.name == "$outputsize" || input.name == "$randomseed");
}

void MarkUnusable(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(kProceduralUnusable);
}

// Gives null when memory runs out instead of stopping the program, so callers must test the
// result. It serves both the linked data and the record that describes it.
void* AllocateLinked(size_t size)
{
    return AllocateWithLabelOptions(size, kLinkedAlignment, kMemSubstance,
                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

// Asks a handle linked from the package alone which UID each input index has.
bool FillInputIdentifiers(const SubstanceKitFunctions& kit, SubstanceContext* context,
                          ProceduralMaterial& material)
{
    // The package must exist here; PushMaterial has already turned away materials without one.
    const SubstanceArchive& archive = *material.GetPackage();
    SubstanceLinkerContext* linker = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    const void* linked = nullptr;
    size_t linkedSize = 0;
    // The chain stops at the first failure, so the clean-up below tests each pointer before
    // releasing it.
    bool ok = kit.linkerContextInit(&linker, kSubstanceLinkerVersion, kSubstanceLinkerVariant) == 0 &&
              kit.linkerHandleInit(&handle, linker) == 0 &&
              kit.linkerHandlePushAssembly(handle, archive.GetPackageData(), archive.GetPackageSize()) == 0 &&
              kit.linkerHandleLink(handle, &linked, &linkedSize) == 0;
    SubstanceHandle* renderer = nullptr;
    if (ok && kit.handleInit(&renderer, context, linked, linkedSize, nullptr) == 0)
    {
        for (SubstanceInput& input : material.GetInputs())
        {
            SubstanceInputDesc desc{};
            // internalIndex must still be the input's position in its own package at this point.
            // AssignInputIndices later overwrites it with a position in the merged handle, which
            // is why the identifiers are fetched before that and then kept.
            if (kit.handleGetInputDesc(renderer, input.internalIndex, &desc) == 0)
                input.internalIdentifier = desc.inputId;
        }
        // The renderer goes first: it was created from linked data that belongs to the linker
        // handle.
        kit.handleRelease(renderer);
    }
    if (handle != nullptr)
        kit.linkerHandleRelease(handle);
    if (linker != nullptr)
        kit.linkerContextRelease(linker);
    if (!ok)
        ErrorStringObject("Failed to initialize substance linker", material.GetInstanceID());
    return ok;
}

void ClearPushedState(const std::vector<ProceduralMaterial*>& batch)
{
    for (ProceduralMaterial* material : batch)
    {
        // The batch may hold materials without a package. Materials sharing an archive clear it
        // more than once, which changes nothing.
        if (SubstanceArchive* archive = material->GetPackage())
        {
            archive->m_Pushed = false;
            archive->m_PushedGraphs.clear();
        }
    }
}

// Gives each linked material the handle and its inputs' indices; answers how many took it.
uint32_t AssignInputIndices(const SubstanceKitFunctions& kit, SubstanceLinkedHandle& record,
                            const std::vector<ProceduralMaterial*>& linked)
{
    uint32_t users = 0;
    for (ProceduralMaterial* material : linked)
    {
        bool missing = false;
        for (SubstanceInput& input : material->GetInputs())
        {
            // UINT32_MAX marks an input not found yet. It replaces the old index, which belonged
            // to another handle or to the package alone.
            input.internalIndex = UINT32_MAX;
            SubstanceInputDesc desc{};
            for (uint32_t k = 0; kit.handleGetInputDesc(record.handle, k, &desc) == 0; ++k)
            {
                // The merged handle knows inputs by their renamed UIDs, so the search uses the
                // linked identifier. It ends at the first match or when the kit reports an index
                // past the last input.
                if (desc.inputId == input.linkedIdentifier)
                {
                    input.internalIndex = k;
                    break;
                }
            }
            if (input.internalIndex == UINT32_MAX && !IsFixedAtLink(*material, input))
                missing = true;
        }
        if (missing)
        {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->SetFlag(kProceduralUnusable);
            continue;
        }
        // One count is added for each material that takes the handle. A material with a missing
        // input skips this, so the record is not kept alive on its behalf.
        record.count.fetch_add(1);
        material->SetLinkedHandle(&record);
        ++users;
    }
    return users;
}

// Only for a record that no material points to. The handle is released before the data it was
// created from, and data belonging to an archive is left alone. The destructor is called by hand
// because the record was built by placement new in a labelled block.
void FreeRecord(const SubstanceKitFunctions& kit, SubstanceLinkedHandle* record)
{
    if (record->handle != nullptr)
        kit.handleRelease(record->handle);
    if (record->ownsData)
        FreeWithLabel(record->linkedData, kMemSubstance);
    record->~SubstanceLinkedHandle();
    FreeWithLabel(record, kMemSubstance);
}
} // namespace

uint32_t SubstanceOutputFormatForTextureFormat(int32_t textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatDXT1:
        return 1;
    case kTexFormatDXT5:
        return 17;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return 7;
    case kTexFormatETC_RGB4:
        return 11;
    // Formats not listed, ARGB32 among them, ask for code 0 and depend on BuildSubstanceChannels
    // for their channel order.
    default:
        return 0;
    }
}

// Fills the record by position in the resulting texture; each entry names the output and channel
// it is read from. For ARGB32 with output 5, alpha source 9 and grayscale alpha, entry 0 reads
// channel 0 of output 9, and entries 1, 2 and 3 read channels 0, 1 and 2 of output 5.
SubstanceChannelsRecord BuildSubstanceChannels(uint32_t outputUID, uint32_t alphaSourceUID,
                                               int32_t textureFormat, int32_t lightmapFormat,
                                               bool hasAlphaSource, bool alphaIsGrayscale)
{
    const bool argb = textureFormat == kTexFormatARGB32;
    const int red = argb ? 1 : 0, green = argb ? 2 : 1, blue = argb ? 3 : 2, alpha = argb ? 0 : 3;
    SubstanceChannelsRecord record{};
    // Both lightmap layouts read all four channels from the output itself and ignore the alpha
    // source.
    if (lightmapFormat == 3)
    {
        record.flags = 1;
        for (int position : {red, green, blue})
            record.channels[position] = {outputUID, 1, {1.0f, 0.0f}};
        record.channels[alpha] = {outputUID, 0, {0.0f, 1.0f}};
    }
    else if (lightmapFormat == 4)
    {
        record.flags = 1;
        record.channels[red] = {outputUID, 0, {0.0f, 1.0f}};
        record.channels[green] = {outputUID, 1, {1.0f, 0.0f}};
        record.channels[blue] = {outputUID, 2, {0.0f, 1.0f}};
        record.channels[alpha] = {outputUID, 3, {0.0f, 1.0f}};
    }
    else
    {
        record.channels[red] = {outputUID, 0, {}};
        record.channels[green] = {outputUID, 1, {}};
        record.channels[blue] = {outputUID, 2, {}};
        // A source that is set but has UID 0 falls back to the output's own channels.
        const bool fromSource = hasAlphaSource && alphaSourceUID != 0;
        record.channels[alpha] = {fromSource ? alphaSourceUID : outputUID, alphaIsGrayscale ? 0u : 3u, {}};
    }
    return record;
}

// Needs the final linked UIDs of the textures and their alpha sources, so it runs after the
// material's package is pushed. It stops at the first kit error and returns that code; textures
// already handled keep their new settings.
uint32_t ShuffleOutputs(const SubstanceKitFunctions& kit, SubstanceLinkerHandle* linker,
                        ProceduralMaterial& material, std::vector<uint32_t>& selected)
{
    for (ProceduralTexture* texture : material.GetTextures())
    {
        uint32_t uid = texture->GetLinkedUID();
        selected.push_back(uid);
        const SubstanceChannelsRecord channels =
            BuildSubstanceChannels(uid, texture->GetLinkedAlphaSourceUID(), texture->GetTextureFormat(),
                                   texture->GetLightmapFormat(), texture->GetAlphaSource() != 0,
                                   texture->GetAlphaSourceIsGrayscale());
        const uint32_t code = kit.linkerHandleSetOutputFormat(
            linker, &uid, SubstanceOutputFormatForTextureFormat(texture->GetTextureFormat()),
            texture->GetMipmaps(), 2, &channels);
        if (code != 0)
            return code;
        texture->SetLinkedUID(uid);
        if (texture->GetAlphaSource() == 0)
            continue;
        // The alpha source is now part of this texture, so an input that alters the source alters
        // the texture too. With source 9 and texture 5, an input listing {9} ends up with {5, 9}.
        // The set holds package UIDs and ignores repeats, so packing again adds nothing.
        for (SubstanceInput& input : material.GetInputs())
            if (input.alteredTexturesUID.count(texture->GetPackageAlphaSourceUID()) != 0)
                input.alteredTexturesUID.insert(texture->GetPackageUID());
    }
    return 0;
}

namespace
{
// Pushes one material of the batch into the linker: its identifiers reset to the package's,
// its package pushed once per batch, its outputs shuffled and its link-time inputs fixed.
// False, with the material marked unusable where it failed, when it takes no part.
bool PushMaterial(const SubstanceKitFunctions& kit, SubstanceSystem& system, SubstanceLinkerHandle* linker,
                  LinkBatch& state, ProceduralMaterial& material, std::vector<uint32_t>& selected)
{
    SubstanceArchive* archive = material.GetPackage();
    if (material.HasFlag(kProceduralUnusable))
        return false;
    if (archive == nullptr)
    {
        material.SetFlag(kProceduralUnusable);
        return false;
    }
    // Set before the push, as the linker may report renames while it runs.
    state.current = &material;
    for (ProceduralTexture* texture : material.GetTextures())
        texture->SetLinkedUID(texture->GetPackageUID());
    core::vector<SubstanceInput>& inputs = material.GetInputs();
    // A first identifier of 0 is taken to mean that none has been looked up yet. The lookup uses a
    // linker of its own, so it does not disturb this batch.
    if (!inputs.empty() && inputs.front().internalIdentifier == 0 &&
        !FillInputIdentifiers(kit, system.GetContext(), material))
    {
        material.SetFlag(kProceduralUnusable);
        return false;
    }
    for (SubstanceInput& input : inputs)
        input.linkedIdentifier = input.internalIdentifier;
    for (ProceduralTexture* texture : material.GetTextures())
        texture->SetLinkedAlphaSourceUID(texture->GetPackageAlphaSourceUID());
    const core::string& graph = material.GetPrototypeName();
    // Materials using different graphs of one archive share a single push. A repeated graph needs
    // a second copy: for graphs A, B, A the package is pushed for the first and third materials,
    // and the linker renames the copy's colliding UIDs through OnUIDRenamed.
    if (!archive->m_Pushed || archive->m_PushedGraphs.count(graph) != 0)
    {
        if (kit.linkerHandlePushAssembly(linker, archive->GetPackageData(), archive->GetPackageSize()) != 0)
        {
            ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                              material.GetInstanceID());
            material.SetFlag(kProceduralUnusable);
            return false;
        }
        archive->m_Pushed = true;
    }
    archive->m_PushedGraphs.insert(graph);
    if (const uint32_t code = ShuffleOutputs(kit, linker, material, selected))
    {
        ErrorStringObject(Format("Failed to pack substance (ShuffleOutputs, %d)", int(code)),
                          material.GetInstanceID());
        material.SetFlag(kProceduralUnusable);
        return false;
    }
    for (const SubstanceInput& input : inputs)
    {
        if (!IsFixedAtLink(material, input))
            continue;
        int32_t value[4];
        // The kit takes four integers whatever the input's type, so all four scalars are
        // converted.
        for (int c = 0; c < 4; ++c)
            value[c] = DoubleToIntSaturated(input.value.scalar[c]);
        if (kit.linkerHandleSetConstantInput(linker, input.linkedIdentifier, value) != 0)
            break;
    }
    return true;
}

// Selects the linked materials' outputs; a material whose output cannot be selected leaves
// the batch, marked unusable.
void SelectOutputs(const SubstanceKitFunctions& kit, SubstanceLinkerHandle* linker,
                   std::vector<ProceduralMaterial*>& linked,
                   const std::vector<std::vector<uint32_t>>& selections)
{
    // Clearing comes first because the linker restricts itself to selected outputs only after a
    // clear. This also keeps out the outputs of materials that failed after their package was
    // pushed.
    if (kit.linkerHandleSelectOutputs(linker, kSubstanceSelectClear, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkUnusable(linked);
        linked.clear();
    }
    // Going backwards keeps linked and selections in step although only linked shrinks. Dropping
    // index 1 of three moves the last material down, but that one is already done, and index 0
    // still matches.
    for (size_t i = linked.size(); i-- > 0;)
    {
        for (uint32_t uid : selections[i])
        {
            const uint32_t code = kit.linkerHandleSelectOutputs(linker, kSubstanceSelectOne, uid);
            if (code == 0)
                continue;
            ErrorStringObject(
                Format("Failed to pack substance (Substance_Linker_Select_Select, %d)", int(code)),
                linked[i]->GetInstanceID());
            linked[i]->SetFlag(kProceduralUnusable);
            linked.erase(linked.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
}

// The linked data of the batch into the record: a lone material that keeps its linked data
// reuses (or saves) its archive's copy, anything else is linked now and copied out of the
// linker, which the caller releases afterwards. False after the error is logged.
bool LinkData(const SubstanceKitFunctions& kit, SubstanceLinkerHandle* linker,
              const std::vector<ProceduralMaterial*>& linked, SubstanceLinkedHandle& record,
              size_t& linkedSize)
{
    ProceduralMaterial& first = *linked.front();
    SubstanceArchive& firstArchive = *first.GetPackage();
    // The archive stores its copy under a graph name, so only a link made for one material may be
    // saved or reused; a merged link would contain other graphs as well.
    const bool alone = linked.size() == 1 && first.HasFlag(kProceduralKeepLinkedData);
    if (alone && firstArchive.HasLinkedData(first.GetPrototypeName()))
    {
        // The archive keeps no byte count: its buffer ends with a zero byte.
        record.linkedData = firstArchive.GetLinkedData(first.GetPrototypeName());
        record.ownsData = false;
        return true;
    }
    const void* data = nullptr;
    if (kit.linkerHandleLink(linker, &data, &linkedSize) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleLink)");
        return false;
    }
    // SaveLinkedData returns non-zero on success, unlike the kit's calls. If the save fails, the
    // code falls through to a copy made for this record, so the material still gets its data.
    if (alone && firstArchive.SaveLinkedData(first.GetPrototypeName(), data, linkedSize) != 0)
    {
        record.linkedData = firstArchive.GetLinkedData(first.GetPrototypeName());
        record.ownsData = false;
        return true;
    }
    if (alone)
        WarningString(Format("Failed to save SBSBIN data for material %s", first.GetName()));
    record.linkedData = AllocateLinked(linkedSize);
    if (record.linkedData == nullptr)
    {
        ErrorString("Could not allocate memory for Substance linked data");
        return false;
    }
    std::memcpy(record.linkedData, data, linkedSize);
    return true;
}
} // namespace

// Reports results through the materials: each one that succeeds receives the shared handle, and
// failures leave it flagged unusable. Materials already flagged on entry are skipped.
void PackSubstances(const std::vector<ProceduralMaterial*>& batch)
{
    if (batch.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
    {
        MarkUnusable(batch);
        return;
    }
    const SubstanceKitFunctions& kit = system->Kit();
    // The linker context keeps a pointer to this local, so the linker must be released before the
    // function returns.
    LinkBatch state{&kit, nullptr};
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    // Releases the linker handle before its context and accepts either being null, so it can be
    // called after a partial set-up.
    const auto release = [&]
    {
        if (linker != nullptr)
            kit.linkerHandleRelease(linker);
        if (context != nullptr)
            kit.linkerContextRelease(context);
        linker = nullptr;
        context = nullptr;
        // Every way out clears the archives' record of this batch, so the next batch pushes
        // their packages again.
        ClearPushedState(batch);
    };
    if (kit.linkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerVariant) != 0 ||
        kit.linkerContextSetCallback(context, kSubstanceLinkerCallbackUIDCollision,
                                     reinterpret_cast<void*>(&OnUIDRenamed)) != 0 ||
        kit.linkerContextSetUserData(context, &state) != 0 || kit.linkerHandleInit(&linker, context) != 0)
    {
        ErrorString("Failed to initialize substance linker");
        MarkUnusable(batch);
        release();
        return;
    }

    // linked and selections are parallel: entry i of one belongs to entry i of the other until
    // SelectOutputs is done.
    std::vector<ProceduralMaterial*> linked;
    std::vector<std::vector<uint32_t>> selections;
    for (ProceduralMaterial* material : batch)
    {
        std::vector<uint32_t> selected;
        if (!PushMaterial(kit, *system, linker, state, *material, selected))
            continue;
        linked.push_back(material);
        selections.push_back(std::move(selected));
    }
    state.current = nullptr;
    if (!linked.empty())
        SelectOutputs(kit, linker, linked, selections);
    if (linked.empty())
    {
        release();
        return;
    }

    void* block = AllocateLinked(sizeof(SubstanceLinkedHandle));
    if (block == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkUnusable(linked);
        release();
        return;
    }
    auto* record = new (block) SubstanceLinkedHandle;
    // Stays 0 when LinkData reuses the archive's copy, and the renderer is then given 0 as the
    // size.
    size_t linkedSize = 0;
    if (!LinkData(kit, linker, linked, *record, linkedSize))
    {
        MarkUnusable(linked);
        release();
        FreeRecord(kit, record);
        return;
    }
    // The linker can go now because the record's data lies in its own block or in the archive, not
    // in the linker's memory.
    release();

    if (kit.handleInit(&record->handle, system->GetContext(), record->linkedData, linkedSize, nullptr) != 0)
    {
        // Reset so that FreeRecord does not release a handle whose creation failed.
        record->handle = nullptr;
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", linked.front()->GetInstanceID());
        MarkUnusable(linked);
        FreeRecord(kit, record);
        return;
    }
    // With no taker nothing points to the record, so it is freed here; otherwise the materials
    // hold it and it must outlive this call.
    if (AssignInputIndices(kit, *record, linked) == 0)
        FreeRecord(kit, record);
}
