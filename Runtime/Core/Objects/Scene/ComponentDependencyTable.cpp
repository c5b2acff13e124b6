#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
struct ClassPair
{
    const char* className;
    const char* otherClassName;
};

// Requirement pairs: the class needs the other class on its game object.
constexpr ClassPair kRequirements[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"SpriteRenderer", "Transform"},
    {"Rigidbody", "Transform"},
    {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"},
    {"Joint2D", "Transform"},
    {"Joint2D", "Rigidbody2D"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"TextMesh", "MeshRenderer"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Canvas", "RectTransform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

// Conflict pairs, one direction each; the 2D and 3D physics pairs appear both ways.
constexpr ClassPair kConflicts[] = {
    {"MeshFilter", "SpriteRenderer"},
    {"MeshRenderer", "SpriteRenderer"},
    {"SpriteRenderer", "MeshFilter"},
    {"SpriteRenderer", "MeshRenderer"},
    {"Rigidbody", "Rigidbody2D"},
    {"Rigidbody", "Collider2D"},
    {"Rigidbody", "Joint2D"},
    {"Collider", "Rigidbody2D"},
    {"Collider", "Collider2D"},
    {"Collider", "Joint2D"},
    {"Joint", "Rigidbody2D"},
    {"Joint", "Collider2D"},
    {"Joint", "Joint2D"},
    {"ConstantForce", "Rigidbody2D"},
    {"ConstantForce", "Collider2D"},
    {"ConstantForce", "Joint2D"},
    {"Rigidbody2D", "Rigidbody"},
    {"Rigidbody2D", "Collider"},
    {"Rigidbody2D", "Joint"},
    {"Rigidbody2D", "ConstantForce"},
    {"Collider2D", "Rigidbody"},
    {"Collider2D", "Collider"},
    {"Collider2D", "Joint"},
    {"Collider2D", "ConstantForce"},
    {"Joint2D", "Rigidbody"},
    {"Joint2D", "Collider"},
    {"Joint2D", "Joint"},
    {"Joint2D", "ConstantForce"},
};

// The classes a game object may hold several of.
constexpr const char* kMultipleInclusion[] = {
    "SpringJoint2D",  "DistanceJoint2D",   "HingeJoint2D",
    "SliderJoint2D",  "WheelJoint2D",      "HingeJoint",
    "FixedJoint",     "CharacterJoint",    "ConfigurableJoint",
    "SpringJoint",    "AudioSource",       "OffMeshLink",
    "Skybox",         "MonoBehaviour",     "NetworkView",
    "BoxCollider",    "SphereCollider",    "CapsuleCollider",
    "MeshCollider",   "CircleCollider2D",  "BoxCollider2D",
    "EdgeCollider2D", "PolygonCollider2D",
};

// Indexed by class ID: class IDs are bounded, so every class has its entry from the start
// and a query never inserts (or allocates). Main thread.
struct DependencyTables
{
    DependencyTables()
    {
        for (int32_t classID = 0; classID < kClassIDCount; ++classID)
        {
            requirements[classID] = ComponentClassList(kMemDefault);
            conflicts[classID] = ComponentClassList(kMemDefault);
        }
    }

    ComponentClassList requirements[kClassIDCount];
    ComponentClassList conflicts[kClassIDCount];
    bool allowsMultiple[kClassIDCount] = {};
    // Set when the contents are built; the tables are made anew at every start-up.
    bool built = false;
};

DependencyTables* g_Tables = nullptr;

// The answer for class IDs outside the table and before the contents exist.
const ComponentClassList kNoClasses;

void CreateDependencyTables()
{
    g_Tables = VEXEL_NEW(DependencyTables, kMemDefault);
}

void DestroyDependencyTables()
{
    VEXEL_DELETE(g_Tables, kMemDefault);
    g_Tables = nullptr;
}

struct DependencyTablesStartup
{
    DependencyTablesStartup()
    {
        RegisterInitCleanupCallbacks(&CreateDependencyTables, &DestroyDependencyTables, 0);
    }
} g_DependencyTablesStartup;

void InsertSorted(ComponentClassList& list, int32_t classID)
{
    int32_t* slot = std::lower_bound(list.begin(), list.end(), classID);
    if (slot == list.end() || *slot != classID)
        list.insert(slot, classID);
}

// Adds the other class to the lists of the class and of every class derived from it.
void EnterInherited(ComponentClassList (&lists)[kClassIDCount], const ClassPair& pair)
{
    const int32_t classID = StringToClassID(pair.className);
    const int32_t otherClassID = StringToClassID(pair.otherClassName);
    if (!IsValidClassID(classID) || !IsValidClassID(otherClassID))
        return;
    dynamic_array<int32_t> derived(kMemTempAlloc);
    FindAllDerivedClasses(classID, derived, false);
    for (int32_t derivedClassID : derived)
        InsertSorted(lists[derivedClassID], otherClassID);
}

void BuildContents(DependencyTables& tables)
{
    tables.built = true;
    for (const ClassPair& pair : kRequirements)
        EnterInherited(tables.requirements, pair);
    for (const ClassPair& pair : kConflicts)
        EnterInherited(tables.conflicts, pair);
    for (const char* name : kMultipleInclusion)
    {
        const int32_t classID = StringToClassID(name);
        if (IsValidClassID(classID))
            tables.allowsMultiple[classID] = true;
    }
}

// The tables with their contents, or null while the storage does not exist or the class
// registry is not complete yet (then nothing is built, so a later query still builds).
const DependencyTables* BuiltTables()
{
    if (g_Tables == nullptr)
        return nullptr;
    if (!g_Tables->built)
    {
        if (!AreClassTablesInitialized())
            return nullptr;
        BuildContents(*g_Tables);
    }
    return g_Tables;
}
} // namespace

const ComponentClassList& FindRequiredComponentClasses(int32_t classID)
{
    const DependencyTables* tables = BuiltTables();
    return tables != nullptr && IsValidClassID(classID) ? tables->requirements[classID] : kNoClasses;
}

const ComponentClassList& FindConflictingComponentClasses(int32_t classID)
{
    const DependencyTables* tables = BuiltTables();
    return tables != nullptr && IsValidClassID(classID) ? tables->conflicts[classID] : kNoClasses;
}

bool AllowsMultipleComponentsOfClass(int32_t classID)
{
    const DependencyTables* tables = BuiltTables();
    return tables != nullptr && IsValidClassID(classID) && tables->allowsMultiple[classID];
}
