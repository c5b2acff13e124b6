#pragma once

// How every engine class enters the registry. The class table (ClassIDs.h) gives each
// class's ID, name, base, abstract flag and which callbacks it registers, so the registry
// holds a record for every class whether or not its code exists yet. The subsystem that
// owns a class fills in the class's implementation (factory, size and callbacks) in place
// with InstallClassImplementation before the class's callbacks are registered; a class
// without one gets no factory (CreateObjectOfClass gives null) and no-op callbacks.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineModules.h"

struct ClassImplementation
{
    ObjectFactory factory = nullptr;
    int32_t size = 0;
    // Only the callbacks the class table lists for the class are registered.
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;
};

// The factory of a class constructed from its memory label: the object is placed in a block
// of that label, aligned to 16 or to the class's own alignment when larger.
template <class T> Object* CreateObjectWithLabel(MemoryLabel label, ObjectCreationMode)
{
    constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;
    void* block = AllocateWithLabel(sizeof(T), label, kAlignment, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

// The factory and size of such a class, without callbacks.
template <class T> ClassImplementation LabelConstructedClass()
{
    ClassImplementation implementation;
    implementation.factory = &CreateObjectWithLabel<T>;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}

// Main thread: core classes before RegisterCoreClasses, module classes before their
// module's class registration runs.
void InstallClassImplementation(int32_t classID, const ClassImplementation& implementation);

// Registers the callbacks of the 84 core classes (the object model's own implementations
// installed first), then runs RunModuleClassRegistration for the feature modules' classes.
void RegisterCoreClasses();
// Registers the callbacks of one module's classes from the class table; a module's class
// registration calls it after installing its implementations.
void RegisterDescribedModuleClasses(EngineModule module);
// The same for one class, for a module that registers its classes in an order of its own.
void RegisterDescribedModuleClass(int32_t classID);
