#pragma once

// The class registry: for every class ID its record (base class, name, size, factory,
// abstract flag), the name-to-ID map and the derivation matrix, and the four callbacks per
// class (registration, init, post-init, cleanup) that start-up and shutdown run in
// ascending class-ID order. Objects of a class are made only by CreateObjectOfClass.
//
// Registration, table building and the callbacks run on the main thread during start-up
// and shutdown. After InitializeClassTables the tables are read-only and the queries may
// be used from any thread without locks.

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Object;

enum ObjectCreationMode : int32_t
{
    // Main thread: the object enters the instance-ID map under the map's mutex.
    kCreateObjectDefault = 0,
    // Loading thread, with a known instance ID: the object stays out of the map until the
    // main thread inserts it.
    kCreateObjectFromNonMainThread = 1,
    // The caller already holds the instance-ID map's mutex.
    kCreateObjectDefaultNoLock = 2,
};

// Allocates (alignment 16, the given label) and constructs an object; gives no instance ID.
using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassCallback = void (*)();

struct ClassRecord
{
    // Null for Object and for a class whose base was not registered when it was.
    const ClassRecord* base;
    // Null for Object and for classes whose implementation is not installed; abstract
    // classes have a factory that returns null.
    ObjectFactory factory;
    int32_t classID;
    // Static text: the registry keeps the pointer.
    const char* name;
    // The byte size of the implementation's object; informative only.
    int32_t size;
    bool isAbstract;
};

// Stores the class's callbacks. Callbacks already registered for the ID are logged as an
// error ("ClassID: %d is already registered. ClassID's have to be unique") and replaced.
void RegisterClassCallbacks(int32_t classID, ClassCallback registration, ClassCallback init,
                            ClassCallback postInit, ClassCallback cleanup);
// Creates the record unless the ID has one already (then nothing happens). The name map's
// entry for the name is set to this class, overwriting an entry of the same name.
void RegisterClassRecord(int32_t classID, int32_t baseClassID, const char* name, int32_t size,
                         ObjectFactory factory, bool isAbstract);

const ClassRecord* FindClassRecord(int32_t classID);
// The registered name; "" for an unregistered ID.
const char* ClassIDToString(int32_t classID);
// Case-sensitive; -1 for a name that is not registered.
int32_t StringToClassID(const char* name);
int32_t ClassNameToClassID(const core::string& name);
// The base class's ID; 0 for an unregistered class or one without a base.
int32_t GetSuperClassID(int32_t classID);
// One bit of the derivation matrix: true when derived is base or derives from it. False
// for class IDs outside 0..235 (they come from files and downloaded bundles) and before
// InitializeClassTables.
bool IsDerivedFromClassID(int32_t derivedClassID, int32_t baseClassID);
// Appends in ascending ID order every registered class that derives from classID, the
// class itself included; onlyNonAbstract leaves the abstract ones out.
void FindAllDerivedClasses(int32_t classID, dynamic_array<int32_t>& result, bool onlyNonAbstract);

// Makes an object of the class through its factory and gives it instanceID, or the next
// run-time ID when instanceID is 0; enters the map as the mode says. Null for an
// unregistered class, one without a factory and an abstract class. Calls neither
// Object::Reset nor Object::PostLoad.
Object* CreateObjectOfClass(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);

// Start-up: runs every registration callback (table re-read after each), then builds the
// registered-ID set and the derivation matrix.
void InitializeClassTables();
// True from the end of InitializeClassTables until the registry's tables are destroyed at
// shutdown: every class is registered and the derivation queries answer.
bool AreClassTablesInitialized();
void CallClassInitCallbacks();
void CallClassPostInitCallbacks();
// Shutdown: every cleanup callback, then the callback table is freed.
void CallClassCleanupCallbacks();
