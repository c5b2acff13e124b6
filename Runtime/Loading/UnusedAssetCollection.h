#pragma once

// The collection of unused assets: a mark-and-sweep pass over every live object that
// destroys what nothing live refers to any more. The roots are the scene's components,
// asset bundles, objects with hide-flag value 4, the game managers and, with scripts
// included, whatever the scripts' managed heap reaches. Main thread; the loading thread
// must not be integrating objects meanwhile (the unload operation runs it as its
// main-thread step).

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;

// Reports one engine object reached by the scripts; collector is the run's own pointer.
using MarkReachedObject = void (*)(void* collector, int32_t instanceID);
// Reports count engine objects at once, in order: the collection fetches the entry of each a
// few IDs before it marks it, so that a walk's many reports do not each wait for memory.
using MarkReachedObjects = void (*)(void* collector, const int32_t* instanceIDs, int32_t count);

// One walk of the managed heap that the collection asks for.
struct ScriptWalkRequest
{
    // Script behaviours that the native marking reached since the last walk.
    Object* const* behaviours;
    int32_t behaviourCount;
    // The first walk of a run also starts from the managed statics.
    bool includeStatics;
    // The run's live objects, a size hint for the walk's tables.
    int32_t liveObjectCount;
    MarkReachedObjects mark;
    void* collector;
};

// What the collection asks of the scripting runtime, which sits above it. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/UnusedAssetScripting.h), installed by their subsystem row.
// An empty entry: scripts reach nothing and no behaviour is told it is about to be destroyed.
struct UnusedAssetScriptingHooks
{
    // One walk of the managed heap: reports each behaviour's script and every engine object
    // that the behaviours' managed instances reach (and the managed statics, when asked).
    // The collection marks what is reported and asks again for the behaviours newly
    // reached, until there are none.
    void (*markFromScripts)(const ScriptWalkRequest& request) = nullptr;
    // Called for each script behaviour that is about to be destroyed.
    void (*willDestroyBehaviour)(Object& behaviour) = nullptr;
};

// What the collection asks of the textures above it: the free temporary render textures go
// with the unused assets. A hook table. Owner: the texture classes (InstallTextureClasses,
// Runtime/Graphics/Textures/). An empty entry: nothing more is destroyed.
struct UnusedAssetTextureHooks
{
    // The temporary pool's collection with age 0.
    void (*destroyFreeTemporaryTextures)() = nullptr;
};

// Marks, through `mark`, every object one object keeps alive, in place of its reference pass.
using MarkObjectReferences = void (*)(const Object& object, MarkReachedObject mark, void* collector);

// What the collection asks of the meshes above it: the shortcuts of their two most common
// scene classes, which mark what they keep alive without running their reference pass. A
// hook table. Owner: the meshes (InstallMeshClasses, Runtime/Graphics/Meshes/). An empty
// entry: the object's reference pass marks every reference it holds.
struct UnusedAssetMeshHooks
{
    // A MeshRenderer (class 23): its game object, each of its materials, its light-probe anchor.
    MarkObjectReferences markMeshRenderer = nullptr;
    // A MeshFilter (class 33): its game object and its mesh.
    MarkObjectReferences markMeshFilter = nullptr;
};

// Runs the whole collection, then destroys the free temporary render textures, and logs its
// two summary lines.
void CollectUnusedAssets(bool includeScripts);
