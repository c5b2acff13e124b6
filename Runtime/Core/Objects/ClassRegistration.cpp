/*
 * Turns the compile-time class table into entries of the class registry in two stages. First, the
 * owners' installed implementations go into a shared array, and each described class's callbacks
 * are copied from there into the registry. Later, when the registry runs a class's registration
 * callback, that callback reads the same array again for factory and size and creates the record,
 * base class first. Implementations therefore have to be installed before their owner's classes
 * are registered, and the array must stay intact until the records exist.
 */
#include "Runtime/Core/Objects/ClassRegistration.h"

#include <array>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Internal/ObjectModelClasses.h"

namespace
{
// The callbacks a class registers besides its registration callback.
namespace ClassCallbackSet
{
// Distinct bits, so a class's set can be tested one callback at a time: InitCleanup is 1 | 4 = 5,
// and 5 & 2 = 0 shows that it has no post-init.
constexpr uint8_t kInit = 1;
constexpr uint8_t kPostInit = 2;
constexpr uint8_t kCleanup = 4;
enum : uint8_t
{
    None = 0,
    Init = kInit,
    InitCleanup = kInit | kCleanup,
    InitPostCleanup = kInit | kPostInit | kCleanup,
};
} // namespace ClassCallbackSet

// Who registers a class's callbacks: nobody (Object is registered as the base of others),
// RegisterCoreClasses, or the class registration of a feature module.
namespace ClassOwner
{
// RegisterDescribedClassesOf compares these values with a module number cast to int8_t, so they
// have to match the EngineModule values. Root is passed by no call here, which leaves such a class
// without a callback entry; its record comes from a derived class's registration.
enum : int8_t
{
    Root = -2,
    Core = -1,
    Navigation = kEngineModuleNavigation,
    Animation = kEngineModuleAnimation,
    Physics = kEngineModulePhysics,
    Terrain = kEngineModuleTerrain,
    Physics2D = kEngineModulePhysics2D,
    Audio = kEngineModuleAudio,
    UI = kEngineModuleUI,
};
} // namespace ClassOwner

struct ClassDescription
{
    int32_t classID;
    const char* name;
    int32_t baseClassID;
    bool isAbstract;
    uint8_t callbacks;
    int8_t owner;
};

constexpr ClassDescription kClassDescriptions[] = {
#define VEXEL_CLASS_DESCRIPTION(id, name, base, abstract, callbacks, owner)                                  \
    {id, #name, base, abstract, ClassCallbackSet::callbacks, ClassOwner::owner},
    VEXEL_CLASS_LIST(VEXEL_CLASS_DESCRIPTION)
#undef VEXEL_CLASS_DESCRIPTION
};

// Maps a class ID to its row in kClassDescriptions, with -1 for an ID that has no row. Evaluated
// at compile time, so a row whose ID lies outside the array stops the build. If two rows shared an
// ID, the later one would win.
constexpr std::array<int16_t, kClassIDCount> MakeDescriptionIndex()
{
    std::array<int16_t, kClassIDCount> index{};
    index.fill(-1);
    for (size_t i = 0; i < std::size(kClassDescriptions); ++i)
        index[kClassDescriptions[i].classID] = static_cast<int16_t>(i);
    return index;
}

constexpr std::array<int16_t, kClassIDCount> kDescriptionIndex = MakeDescriptionIndex();

// Filled in place by the subsystems that own the classes; main thread, start-up.
ClassImplementation g_Implementations[kClassIDCount];

void NoClassCallback() {}

// An abstract class's factory: there is nothing to make.
Object* CreateNoObject(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

// Declared ahead because the two call each other: the per-class callbacks call this function, and
// it calls a base class's callback through the table built from them.
void RegisterDescribedClass(const ClassDescription& description);

// One registration callback per described class, so the callback table can hold them as
// plain functions.
template <size_t ClassIDValue> void RegisterClassFromTable()
{
    RegisterDescribedClass(kClassDescriptions[kDescriptionIndex[ClassIDValue]]);
}

// The if constexpr keeps RegisterClassFromTable from being instantiated for an ID without a row,
// where it would index the description table with -1.
template <size_t ClassIDValue> constexpr ClassCallback RegistrationCallbackFor()
{
    if constexpr (kDescriptionIndex[ClassIDValue] >= 0)
        return &RegisterClassFromTable<ClassIDValue>;
    else
        return nullptr;
}

template <size_t... ClassIDs>
constexpr std::array<ClassCallback, kClassIDCount> MakeRegistrationCallbacks(std::index_sequence<ClassIDs...>)
{
    return {RegistrationCallbackFor<ClassIDs>()...};
}

// Indexed by class ID; the slot of an ID without a description is null.
constexpr std::array<ClassCallback, kClassIDCount> kRegistrationCallbacks =
    MakeRegistrationCallbacks(std::make_index_sequence<kClassIDCount>{});

// The pattern every class's registration follows: its base class first when that has no
// record yet, then its own record.
void RegisterDescribedClass(const ClassDescription& description)
{
    const int32_t classID = description.classID;
    const int32_t baseClassID = description.baseClassID;
    // A negative base ID means no base. The base's record has to exist first, because
    // RegisterClassRecord resolves the base pointer once and would leave it null. The call
    // recurses up the chain, and when the base's own callback runs later, its existing record
    // makes that a no-op. The base needs a row of its own in the table, or its slot here is null.
    if (baseClassID >= 0 && FindClassRecord(baseClassID) == nullptr)
        kRegistrationCallbacks[baseClassID]();

    const ClassImplementation& implementation = g_Implementations[classID];
    ObjectFactory factory = implementation.factory;
    // Replaces the factory of an abstract class, so its record has a non-null factory that makes
    // nothing. Object is left out and keeps the factory of its implementation entry.
    if (description.isAbstract && classID != ClassID::Object)
        factory = &CreateNoObject;
    RegisterClassRecord(classID, baseClassID, description.name, implementation.size, factory,
                        description.isAbstract);
}

// The class table decides whether a slot is filled, the implementation only with what. With
// InitPostCleanup (7), asking for kCleanup gives 7 & 4 = 4, so the result is the installed
// function or the no-op. With Init (1) it gives 0, so the result is null even if a function was
// installed.
ClassCallback SelectCallback(const ClassDescription& description, uint8_t which, ClassCallback installed)
{
    if ((description.callbacks & which) == 0)
        return nullptr;
    return installed != nullptr ? installed : &NoClassCallback;
}

// Copies init, post-init and cleanup as they are now; installing an implementation afterwards no
// longer changes them. Factory and size are read later, when the registration callback runs.
void RegisterDescribedClassCallbacks(const ClassDescription& description)
{
    const ClassImplementation& implementation = g_Implementations[description.classID];
    RegisterClassCallbacks(description.classID, kRegistrationCallbacks[description.classID],
                           SelectCallback(description, ClassCallbackSet::kInit, implementation.init),
                           SelectCallback(description, ClassCallbackSet::kPostInit, implementation.postInit),
                           SelectCallback(description, ClassCallbackSet::kCleanup, implementation.cleanup));
}

void RegisterDescribedClassesOf(int8_t owner)
{
    for (const ClassDescription& description : kClassDescriptions)
    {
        if (description.owner == owner)
            RegisterDescribedClassCallbacks(description);
    }
}
} // namespace

void InstallClassImplementation(int32_t classID, const ClassImplementation& implementation)
{
    VexelAssert(IsValidClassID(classID) && kDescriptionIndex[classID] >= 0);
    // The range test comes first because the ID indexes kDescriptionIndex. An unknown ID leaves
    // the implementations untouched.
    if (!IsValidClassID(classID) || kDescriptionIndex[classID] < 0)
        return;
    const ClassDescription& description = kClassDescriptions[kDescriptionIndex[classID]];
    // An implementation brings only the callbacks its class is known to register.
    VexelAssert(implementation.init == nullptr || (description.callbacks & ClassCallbackSet::kInit) != 0);
    VexelAssert(implementation.postInit == nullptr ||
                (description.callbacks & ClassCallbackSet::kPostInit) != 0);
    VexelAssert(implementation.cleanup == nullptr ||
                (description.callbacks & ClassCallbackSet::kCleanup) != 0);
    VexelAssert(implementation.factory == nullptr || !description.isAbstract);
    // Replaces the whole entry, so a second installation for the same class drops callbacks that
    // only the first one had.
    g_Implementations[classID] = implementation;
}

void RegisterCoreClasses()
{
    // Has to come before the next call, which copies the callbacks out of the implementations.
    InstallObjectModelClasses();
    RegisterDescribedClassesOf(ClassOwner::Core);
    RunModuleClassRegistration(nullptr);
}

void RegisterDescribedModuleClasses(EngineModule module)
{
    RegisterDescribedClassesOf(static_cast<int8_t>(module));
}

void RegisterDescribedModuleClass(int32_t classID)
{
    VexelAssert(IsValidClassID(classID) && kDescriptionIndex[classID] >= 0);
    if (IsValidClassID(classID) && kDescriptionIndex[classID] >= 0)
        RegisterDescribedClassCallbacks(kClassDescriptions[kDescriptionIndex[classID]]);
}
