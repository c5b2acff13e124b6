#pragma once

// A package of procedural graphs as stored with the game's assets (class ID 184), and the
// linking of materials' graphs into kit handles. The archive keeps the linked data of graphs
// linked alone (materials with kProceduralKeepLinkedData) so that the next link of that
// graph reuses it. Its class set-up creates the procedural texture system and its clean-up
// destroys it. The runtime state is used by the linking on the worker (under the system's
// link lock) and by a relink under the inputs lock, which takes the link lock too.

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class SubstanceArchive : public NamedObject
{
public:
    using Super = NamedObject;

    explicit SubstanceArchive(MemoryLabel label);
    ~SubstanceArchive() override;

    // Stored as "SubstanceArchive": the name and "m_PackageData" (bytes, aligned).
    DECLARE_OBJECT_SERIALIZE(SubstanceArchive)
    int32_t GetClassID() const override { return ClassID::SubstanceArchive; }
    void PostLoad(int32_t) override {}

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const void* bytes, size_t size);

    bool HasLinkedData(const core::string& graph) const { return m_LinkedData.count(graph) != 0; }
    void* GetLinkedData(const core::string& graph) const;
    // 1 when stored (a copy, 32-byte aligned, kit memory label), 0 with a warning otherwise.
    int SaveLinkedData(const core::string& graph, const void* bytes, size_t length);

    // The linking batch's record of what it pushed into the linker.
    bool m_Pushed = false;
    std::set<core::string> m_PushedGraphs;

private:
    dynamic_array<uint8_t> m_PackageData;
    std::map<core::string, void*> m_LinkedData;
};

// The class set-up (the system made with the engine's kit) and clean-up of SubstanceArchive.
void CreateSubstanceSystem();
void DestroySubstanceSystem();
