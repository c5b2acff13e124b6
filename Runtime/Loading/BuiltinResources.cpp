/*
 * Maps a file name and class to an object of the engine's own resources file through a sorted
 * table. The fixed rows are the single source: registration turns each into an entry with its
 * class and instance ID, sorts the entries and adds one failure flag for each. A lookup is a
 * binary search that gives either the reserved instance ID alone or the object, loaded on demand.
 * The two global tables are created and destroyed together, and the accessors may be used only
 * between those two calls.
 */
#include "Runtime/Loading/BuiltinResources.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"

namespace
{
// One line of the engine's fixed list, before class names and local IDs are turned into the
// numbers of this run. The strings are literals, so the table entries can keep the bare pointers.
struct Row
{
    int32_t localID;
    const char* fileName;
    const char* className;
    // A shader the resources file holds: the name its text declares. Rows without one
    // (no shader, or a shader the file does not hold) leave it null.
    const char* shaderName = nullptr;
};

// In registration order.
constexpr Row kBuiltinRows[] = {
    {17, "Internal-ErrorShader.shader", "Shader", "Hidden/InternalErrorShader"},
    {60, "Shadow-ScreenBlur.shader", "Shader", "Hidden/Shadow-ScreenBlur"},
    {61, "Camera-DepthTexture.shader", "Shader", "Hidden/Camera-DepthTexture"},
    {62, "Camera-DepthNormalTexture.shader", "Shader", "Hidden/Camera-DepthNormalTexture"},
    {63, "Internal-PrePassLighting.shader", "Shader", "Hidden/Internal-PrePassLighting"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader", "Hidden/Internal-PrePassCollectShadows"},
    {65, "Internal-CombineDepthNormals.shader", "Shader", "Hidden/Internal-CombineDepthNormals"},
    {66, "Internal-BlitCopy.shader", "Shader", "Hidden/BlitCopy"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader", "Hidden/Shadow-ScreenBlurRotated"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader", "Hidden/Internal-Flare"},
    {105, "Internal-Halo.shader", "Shader", "Hidden/Internal-Halo"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader", "Hidden/Internal-GUITextureClip"},
    {9001, "Internal-GUITextureClipText.shader", "Shader", "Hidden/Internal-GUITextureClipText"},
    {9002, "Internal-GUITexture.shader", "Shader", "Hidden/Internal-GUITexture"},
    {9003, "Internal-GUITextureBlit.shader", "Shader", "Hidden/Internal-GUITextureBlit"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader", "Sprites/Default"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};

// The names that may be asked for before the table is filled, during engine start.
bool IsAvailableBeforeFilling(const char* fileName)
{
    // Compared by content, since callers pass their own strings and not the literals of the rows.
    return std::strcmp(fileName, "Internal-Halo.shader") == 0 ||
           std::strcmp(fileName, "Internal-GUITexture.shader") == 0 ||
           std::strcmp(fileName, "Normal-Diffuse.shader") == 0;
}

// By name (byte-wise), then class ID.
bool EntryLess(const BuiltinResourceTable::Entry& a, const char* fileName, int32_t classID)
{
    // The class has to be part of the order because a file name may repeat: "Arial.ttf" stands in
    // three rows, as Material, Font and Texture2D. Registration and lookup both use this order,
    // and the binary search finds nothing reliably if they differ.
    const int order = std::strcmp(a.fileName, fileName);
    return order < 0 || (order == 0 && a.classID < classID);
}

BuiltinResourceTable* g_BuiltinTable = nullptr;
BuiltinResourceTable* g_BuiltinExtraTable = nullptr;
} // namespace

// Appends to the entries without clearing them, so it is meant to run once per table; a second
// call would enter every row again.
void BuiltinResourceTable::RegisterResources(InstanceIDForLocalID instanceIDForLocalID)
{
    m_ResourceFilePath = kBuiltinResourceFilePath;
    m_Filled = true;
    m_Entries.reserve(std::size(kBuiltinRows));
    for (const Row& row : kBuiltinRows)
    {
        // The class is looked up by name at run time, so the class registry has to be set up
        // before this call.
        const int32_t classID = StringToClassID(row.className);
        const int32_t instanceID = instanceIDForLocalID(m_ResourceFilePath, row.localID);
        m_Entries.push_back({row.fileName, classID, row.localID, instanceID});
    }
    // The rows are grouped by local ID and not by name, so FindEntry's binary search depends on
    // this sort.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b) { return EntryLess(a, b.fileName, b.classID); });
    // Made after the sort, because flag i belongs to the entry at sorted position i. All flags
    // start as false.
    m_FailureLogged = std::make_unique<std::atomic<bool>[]>(m_Entries.size());
}

// The pointer points into the entry vector, so it holds only while no entry is added or moved.
// GetResource also relies on that to work out the entry's index.
const BuiltinResourceTable::Entry* BuiltinResourceTable::FindEntry(int32_t classID,
                                                                   const char* fileName) const
{
    if (!m_Filled && !IsAvailableBeforeFilling(fileName))
        return nullptr;
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), fileName,
                                        [classID](const Entry& entry, const char* name)
                                        { return EntryLess(entry, name, classID); });
    // lower_bound gives the first entry that is not less than the key, which may be a neighbour.
    // Asking for "Arial.ttf" with a class it has no row for lands on another entry, so both parts
    // are compared again.
    if (found == m_Entries.end() || found->classID != classID || std::strcmp(found->fileName, fileName) != 0)
        return nullptr;
    return &*found;
}

int32_t BuiltinResourceTable::GetResourceInstanceID(int32_t classID, const char* fileName) const
{
    const Entry* entry = FindEntry(classID, fileName);
    return entry != nullptr ? entry->instanceID : 0;
}

Object* BuiltinResourceTable::GetResource(int32_t classID, const char* fileName) const
{
    const Entry* found = FindEntry(classID, fileName);
    if (found == nullptr)
        return nullptr;
    // This may read the object from the resources file. The class is tested afterwards because a
    // damaged file can yield an object of another class; a derived class is accepted.
    Object* object = InstanceIDToObject(found->instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), classID))
    {
        // The entry's distance from the start of the vector is also the index of its flag.
        const size_t index = static_cast<size_t>(found - m_Entries.data());
        // exchange sets the flag and returns its old value in one step, so of several threads
        // failing on the same entry only one logs the error.
        if (m_FailureLogged == nullptr || !m_FailureLogged[index].exchange(true))
            ErrorString(core::string("The resource ") + fileName +
                        " could not be loaded from the resource file!");
        return nullptr;
    }
    return object;
}

// Reads the fixed rows and not a table, so it works without CreateBuiltinResourceTables or
// RegisterResources. Rows without a declared name are left out, such as "Internal-Clear.shader"
// (68) and "Font.shader" (10101).
core::vector<BuiltinShader> GetBuiltinShaders()
{
    core::vector<BuiltinShader> shaders;
    for (const Row& row : kBuiltinRows)
        if (row.shaderName != nullptr)
            shaders.push_back({row.fileName, row.localID, row.shaderName});
    return shaders;
}

void CreateBuiltinResourceTables()
{
    // Both tables are made together, so testing one is enough. A repeated call keeps the existing
    // tables and whatever was registered in them.
    if (g_BuiltinTable != nullptr)
        return;
    g_BuiltinTable = VEXEL_NEW(BuiltinResourceTable, kMemResource);
    g_BuiltinExtraTable = VEXEL_NEW(BuiltinResourceTable, kMemResource);
}

void DestroyBuiltinResourceTables()
{
    VEXEL_DELETE(g_BuiltinTable, kMemResource);
    VEXEL_DELETE(g_BuiltinExtraTable, kMemResource);
    // Cleared so that HasBuiltinResourceTables answers false again and a later create call makes
    // new tables.
    g_BuiltinTable = nullptr;
    g_BuiltinExtraTable = nullptr;
}

BuiltinResourceTable& GetBuiltinResourceTable()
{
    // Callers that may run outside the tables' lifetime have to ask HasBuiltinResourceTables
    // first.
    VexelAssert(g_BuiltinTable != nullptr);
    return *g_BuiltinTable;
}

bool HasBuiltinResourceTables()
{
    return g_BuiltinTable != nullptr;
}

BuiltinResourceTable& GetBuiltinExtraResourceTable()
{
    VexelAssert(g_BuiltinExtraTable != nullptr);
    return *g_BuiltinExtraTable;
}
