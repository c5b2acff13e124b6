/*
 * Keeps a package's bytes and the linked data saved per graph, and manages the lifetime of the
 * system that links and generates from them. The loading code reaches that system only through the
 * installed hooks, which look it up on each call. An archive that is destroyed first makes the
 * system forget it, then frees its linked buffers.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
constexpr size_t kLinkedDataAlignment = 32;

// Each hook copes with a missing system: the calls do nothing, and the processing counts as done,
// so a caller polling for the end is not held up.
constexpr ProceduralLoadingHooks kLoadingHooks{
    .beginLoad =
        []
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->IncrementLoadGeneration();
    },
    .waitForLoad =
        [](LoadProgress* progress)
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->WaitForLoadGeneration(progress);
    },
    .isProcessingDone = []
    { return GetSubstanceSystem() == nullptr || GetSubstanceSystem()->IsLoadGenerationDone(); },
    .update =
        [](bool stopping)
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->Update(stopping);
    },
};
} // namespace

SubstanceArchive::SubstanceArchive(MemoryLabel label) : NamedObject(label), m_PackageData(kMemDynamicArray) {}

SubstanceArchive::~SubstanceArchive()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        // The worker resolves image inputs under the map's lock while the forget waits for it.
        InstanceIDMapReleaseScope released;
        system->ForgetPackage(*this);
    }
    // The archive owns these buffers. They are freed only after the system has forgotten the
    // package.
    for (auto& [graph, data] : m_LinkedData)
        FreeWithLabel(data, kMemSubstance);
}

IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

template <class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

void SubstanceArchive::SetPackageData(const void* bytes, size_t size)
{
    m_PackageData.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
}

void* SubstanceArchive::GetLinkedData(const core::string& graph) const
{
    // A find, since operator[] would insert a null entry that HasLinkedData then reports as
    // present.
    const auto found = m_LinkedData.find(graph);
    return found != m_LinkedData.end() ? found->second : nullptr;
}

int SubstanceArchive::SaveLinkedData(const core::string& graph, const void* bytes, size_t length)
{
    // An existing buffer is never replaced, because GetLinkedData may already have handed out its
    // pointer.
    if (HasLinkedData(graph))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return 0;
    }
    // The buffer's users pass no byte count: a zero byte ends the data.
    auto* copy = static_cast<uint8_t*>(
        AllocateWithLabelOptions(length + 1, kLinkedDataAlignment, kMemSubstance,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return 0;
    }
    std::memcpy(copy, bytes, length);
    // With a length of 100, 101 bytes are allocated and the zero goes to index 100.
    copy[length] = 0;
    m_LinkedData[graph] = copy;
    return 1;
}

void CreateSubstanceSystem()
{
    // The system is set before the hooks are installed, so the first hook call already finds it.
    SetSubstanceSystem(new SubstanceSystem(*GetSubstanceStandInKit()));
    HookSlot<ProceduralLoadingHooks>::Install(kLoadingHooks);
}

void DestroySubstanceSystem()
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    // The hooks go first, so that no loading call enters a system being deleted.
    HookSlot<ProceduralLoadingHooks>::Remove(kLoadingHooks);
    delete system;
    SetSubstanceSystem(nullptr);
}
