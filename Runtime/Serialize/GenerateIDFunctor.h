#pragma once

// What a reference-remap pass does with each object reference it is shown: a
// GenerateIDFunctor answers the instance ID the reference should hold (the same ID to leave
// it alone). Cloning rewrites references to the clones, the unused-asset collector marks
// what is referenced, and IDCollectorFunctor collects everything an object strongly
// depends on. Functors live on the stack for one pass.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/TransferFlags.h"

class Object;

class GenerateIDFunctor
{
public:
    virtual int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

// Follows strong references (kMetaStrongReference) recursively, loading absent objects
// from their files, and records every object reached in the caller's set. Main thread.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(core::set<int32_t>& collected) : m_Collected(&collected) {}
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override;

private:
    core::set<int32_t>* m_Collected;
};

// Adds the object itself and everything reachable from it through strong references.
void CollectStrongDependencies(Object& object, core::set<int32_t>& collected);
