#pragma once

// The engine's own shaders, textures, meshes, fonts and skins inside the built-in resources
// file, found by file name and class. Two tables exist from engine start to shutdown: the
// built-in table, filled once during engine start with graphics, and the extra built-in
// table, which nothing fills yet. Main thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"

class Object;

// The path by which the engine's own objects are known; the player maps it to its application
// folder's "Data/vexel default resources".
constexpr const char* kBuiltinResourceFilePath = "Library/vexel default resources";

// A shader of the built-in resources file: its row and the name its text declares.
struct BuiltinShader
{
    const char* fileName;
    int32_t localID;
    const char* shaderName;
};

// Every shader the built-in resources file holds, in the table's order. The data builder
// registers each under its name in the script mapper of the data it writes, so that the player
// finds the engine's shaders by name (the light pre-pass, blits, flares, `Shader.Find`) as it
// finds the game's, each loaded on first use.
core::vector<BuiltinShader> GetBuiltinShaders();

class BuiltinResourceTable
{
public:
    struct Entry
    {
        const char* fileName;
        int32_t classID;
        int32_t localID;
        int32_t instanceID;
    };

    // Gives the instance ID of an object of the resource file, reserving it; the
    // persistent manager's translation of (path, local ID).
    using InstanceIDForLocalID = int32_t (*)(const core::string& path, int32_t localID);

    // Sets the path "Library/vexel default resources" and the filled flag, enters every row
    // of the engine's list with its class and instance ID, then sorts by name and class.
    void RegisterResources(InstanceIDForLocalID instanceIDForLocalID);
    // The object of exactly this (file name, class ID), loading it from the resource file,
    // or null. Only an entry that exists but does not give an object of the class is an
    // error, logged at its first failure only: a damaged resource file is asked for the same
    // resource each frame.
    Object* GetResource(int32_t classID, const char* fileName) const;
    // The instance ID reserved for exactly this (file name, class ID), without loading the
    // object, or 0. For references kept until first use.
    int32_t GetResourceInstanceID(int32_t classID, const char* fileName) const;

    const core::vector<Entry, kMemResource>& GetEntries() const { return m_Entries; }
    const core::string& GetResourceFilePath() const { return m_ResourceFilePath; }
    bool IsFilled() const { return m_Filled; }

private:
    const Entry* FindEntry(int32_t classID, const char* fileName) const;

    core::vector<Entry, kMemResource> m_Entries;
    // One flag per entry, in the entries' order: its failure was logged. Any thread that
    // looks resources up.
    std::unique_ptr<std::atomic<bool>[]> m_FailureLogged;
    core::string m_ResourceFilePath;
    bool m_Filled = false;
};

// The engine start-up and shutdown hooks that create and free both tables.
void CreateBuiltinResourceTables();
void DestroyBuiltinResourceTables();
BuiltinResourceTable& GetBuiltinResourceTable();
// Whether the tables exist (between the two hooks above).
bool HasBuiltinResourceTables();
BuiltinResourceTable& GetBuiltinExtraResourceTable();
