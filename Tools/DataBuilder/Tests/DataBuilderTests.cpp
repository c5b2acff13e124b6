/*
 * Tests the data builder from description text to finished files. Most tests build in memory
 * through Build, reopen the result with OpenedFile and check either the raw stored bytes or an
 * object read back from them by its own class. Failures are checked by their complete message,
 * since Build returns the error text and an empty string for success. The later tests also use
 * temporary folders, for files read into fields, for folders written to disk and for the command
 * line tool run as a process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Shaders/Assets/CGProgram.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Builds the description in memory; the error text when it fails.
std::string Build(const std::string& text, std::vector<BuiltFile>* files = nullptr)
{
    // Each call has its own builder, so no description is seen by another test. The source name is
    // fixed to "t", which is why expected errors begin with "t:" and a line number.
    DataBuilder builder;
    core::string error;
    if (!builder.AddDescription(text, "t", error))
        return std::string(error);
    core::vector<BuiltFile> built;
    if (!builder.Build(built, error))
        return std::string(error);
    // Files are appended to the caller's vector, not put in place of what it holds, and a failed
    // build leaves the vector as it was.
    if (files != nullptr)
        for (BuiltFile& file : built)
            files->push_back(std::move(file));
    return std::string();
}

// The built file opened with the player's reader.
struct OpenedFile
{
    explicit OpenedFile(const BuiltFile& built) : bytes(built.bytes)
    {
        // The blocks are made from this struct's own copy of the bytes, not from the argument, so
        // the opened file does not depend on how long the BuiltFile lives.
        blocks = SplitIntoMemoryBlocks(bytes);
        ok = file.OpenFromMemory(blocks.data(), bytes.size(), 0, kNoTransferInstructionFlags);
    }
    // The stored bytes of the object with the path ID.
    std::vector<uint8_t> ObjectBytes(int32_t pathID) const
    {
        for (const SerializedObjectEntry& entry : file.GetObjects())
            if (entry.pathID == pathID)
                return std::vector<uint8_t>(bytes.data() + entry.byteStart,
                                            bytes.data() + entry.byteStart + entry.byteSize);
        // An unknown path ID gives an empty vector. Tests that copy a fixed number of bytes out of
        // the result therefore check its size first or rely on the object being there.
        return {};
    }

    // The order of these members matters: they are destroyed in reverse, so the file goes before
    // the block pointers and the bytes it was opened on.
    dynamic_array<uint8_t> bytes;
    core::vector<const uint8_t*> blocks;
    SerializedFile file;
    bool ok = false;
};

std::vector<uint8_t> BytesOf(Object& object)
{
    dynamic_array<uint8_t> bytes;
    // Uses the same transfer flag as the ReadObjectFromMemory calls in the tests, so that what is
    // written here can be compared byte for byte with what was read.
    WriteObjectToMemory(object, bytes, kTransferFileReferences);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <class T> T* Create(int32_t classID)
{
    // The cast is unchecked, so classID has to be the class of T. Reset runs before the object is
    // handed out, and the caller ends its life with DeleteObject.
    T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

TEST(DataBuilder, BuildsTheBytesTheClassItselfWritesForTheSameFields)
{
    std::vector<BuiltFile> files;
    // The object has no @pathID, so it gets 1, the first in object order, which is the ID looked
    // up below. The hash 4294967295 is the largest 32-bit unsigned value and would be lost if
    // numbers went through a signed int.
    ASSERT_EQ(Build("file \"mainData\"\n"
                    "object BuildSettings\n"
                    "  levels = [\"Assets/A.scene\", \"Assets/Sub/B.scene\"]\n"
                    "  hasShadows = false\n"
                    "  m_AuthToken = \"token\"\n"
                    "  runtimeClassHashes = [{ first = 4, second = 4294967295 }]\n",
                    &files),
              "");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "mainData");
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);

    // Read by the class's own reader, the stored object has the described fields and the
    // class's own writer gives back the same bytes.
    const std::vector<uint8_t> described = opened.ObjectBytes(1);
    BuildSettings* expected = Create<BuildSettings>(ClassID::BuildSettings);
    dynamic_array<uint8_t> storedObject;
    storedObject.assign(described.begin(), described.end());
    ReadObjectFromMemory(*expected, storedObject, kTransferFileReferences);
    expected->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(expected->GetLevelCount(), 2);
    // The stored level is "Assets/Sub/B.scene"; the getter gives the name without folder and
    // extension.
    EXPECT_EQ(expected->GetLevelName(1), "B");
    EXPECT_FALSE(expected->hasShadows);
    // This field is not in the description. It shows that fields left out keep the class's default
    // and are not zeroed.
    EXPECT_TRUE(expected->hasSoftShadows);
    EXPECT_EQ(expected->GetAuthToken(), "token");
    EXPECT_EQ(expected->GetVersion(), "1.6.0");
    EXPECT_EQ(expected->GetRuntimeClassHash(4), 4294967295u);
    // Comparing all the bytes also covers the fields that have no check of their own above.
    EXPECT_EQ(BytesOf(*expected), described);
    DeleteObject(expected);
}

TEST(DataBuilder, SetsFieldsStoredUnderAnOldNameAndInsideStructures)
{
    std::vector<BuiltFile> files;
    // Three ways to reach a field: by its stored name, which differs from the member's name in the
    // class, by a dotted path to one member of a structure, and by a structure value. "16:9" is
    // quoted because it is not an identifier.
    ASSERT_EQ(Build("file \"f\"\n"
                    "object PlayerSettings\n"
                    "  defaultWebScreenHeight = 480\n"
                    "  cursorHotspot.y = 2.5\n"
                    "  m_SupportedAspectRatios = { \"16:9\" = false }\n",
                    &files),
              "");
    OpenedFile opened(files[0]);
    dynamic_array<uint8_t> stored;
    const std::vector<uint8_t> bytes = opened.ObjectBytes(1);
    stored.assign(bytes.begin(), bytes.end());
    PlayerSettings* settings = Create<PlayerSettings>(ClassID::PlayerSettings);
    ReadObjectFromMemory(*settings, stored, kTransferFileReferences);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 480);
    // The width beside the described height keeps its default of 960, so only the named field was
    // changed.
    EXPECT_EQ(settings->defaultScreenWidthWeb, 960);
    EXPECT_EQ(settings->cursorHotspot.x, 0.0f);
    EXPECT_EQ(settings->cursorHotspot.y, 2.5f);
    // A structure value sets just the members it names: 16:9 is turned off and 16:10 stays on.
    EXPECT_TRUE(settings->m_SupportedAspectRatios.ratio16x10);
    EXPECT_FALSE(settings->m_SupportedAspectRatios.ratio16x9);
    EXPECT_EQ(settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    DeleteObject(settings);
}

TEST(DataBuilder, StoresReferencesAsFileAndPathIDsWithExternalsInOrderOfUse)
{
    std::vector<BuiltFile> files;
    // The five references cover a label described further down, a label in another file, a path ID
    // in a declared external that is not described, the file's own name, and null. The object with
    // path ID 5 comes before the one with 3 to show that the output is sorted.
    ASSERT_EQ(Build("file \"level0\"\n"
                    "external \"declared\"\n"
                    "object GameObject a @5\n"
                    "  m_Component = [{ first = 4, second = &t }, { first = 4, second = &\"other\":x },\n"
                    "                 { first = 4, second = &\"declared\":2 }, { first = 4, second = "
                    "&\"level0\":t },\n"
                    "                 { first = 4, second = null }]\n"
                    "object Transform t @3\n"
                    "file \"other\"\n"
                    "object GameObject x @42\n",
                    &files),
              "");
    ASSERT_EQ(files.size(), 2u);
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);
    // Ascending path IDs, whatever the description's order.
    ASSERT_EQ(opened.file.GetObjects().size(), 2u);
    EXPECT_EQ(opened.file.GetObjects()[0].pathID, 3);
    EXPECT_EQ(opened.file.GetObjects()[1].pathID, 5);
    ASSERT_EQ(opened.file.GetExternals().size(), 2u);
    // The declared external takes the first place although "other" is referenced before it;
    // externals that come from references follow the declared ones.
    EXPECT_EQ(opened.file.GetExternals()[0].path, "declared");
    EXPECT_EQ(opened.file.GetExternals()[1].path, "other");

    const std::vector<uint8_t> bytes = opened.ObjectBytes(5);
    // The component array comes first: a 4-byte count, then 5 pairs of 12 bytes (first, file ID,
    // path ID), 64 bytes in all. The game object's other fields may follow, so this is a lower
    // bound.
    ASSERT_GE(bytes.size(), 4u + 5 * 12);
    int32_t pairs[1 + 5 * 3];
    std::memcpy(pairs, bytes.data(), sizeof(pairs));
    EXPECT_EQ(pairs[0], 5);
    // File ID 0 is the file itself, and externals count from 1 in their stored order, so
    // "declared" is 1 and "other" is 2. The fourth row names "level0" from inside level0 and gets
    // 0, without an external being added. Null is stored as file 0, path 0.
    const int32_t expected[5][3] = {{4, 0, 3}, {4, 2, 42}, {4, 1, 2}, {4, 0, 3}, {4, 0, 0}};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(pairs[1 + i * 3 + j], expected[i][j]) << i << "," << j;
}

TEST(DataBuilder, WritesExternalNamesInsideTheDataFolderAndBuiltInResourceFiles)
{
    std::vector<BuiltFile> files;
    // The declared external is not referenced anywhere and is still written. The built-in resource
    // file is neither declared nor described; a reference by path ID is enough to add it.
    ASSERT_EQ(Build("file \"f\"\n"
                    "external \"Sub/level1\"\n"
                    "object PlayerSettings\n"
                    "  defaultCursor = &\"library/vexel default resources\":10\n",
                    &files),
              "");
    ASSERT_EQ(files.size(), 1u);
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.file.GetExternals().size(), 2u);
    EXPECT_EQ(opened.file.GetExternals()[0].path, "Sub/level1");
    // The name is stored as the description spells it, here with a lower-case "library".
    EXPECT_EQ(opened.file.GetExternals()[1].path, "library/vexel default resources");
}

// The entries of a stored script mapper: (file ID, path ID, name), in stored order.
struct MapperEntry
{
    int32_t fileID;
    int32_t pathID;
    std::string name;
    // Lets whole vectors of entries be compared, so a wrong order fails as well as a wrong value.
    bool operator==(const MapperEntry&) const = default;
};

// Decodes the map by hand instead of through the mapper's class, so the test checks the stored
// layout itself. Bytes that end too early stop the loop, and the entries read so far are returned;
// the comparison in the test then fails without a read past the end.
std::vector<MapperEntry> MapperEntries(const std::vector<uint8_t>& bytes)
{
    std::vector<MapperEntry> entries;
    size_t at = 0;
    // Moves the shared position only when four bytes are left, so a failed read leaves it
    // unchanged.
    const auto read = [&](int32_t& value)
    {
        if (at + 4 > bytes.size())
            return false;
        std::memcpy(&value, bytes.data() + at, 4);
        at += 4;
        return true;
    };
    int32_t count = 0;
    if (!read(count))
        return entries;
    for (int32_t i = 0; i < count; ++i)
    {
        MapperEntry entry{};
        int32_t length = 0;
        if (!read(entry.fileID) || !read(entry.pathID) || !read(length) || length < 0 ||
            at + static_cast<size_t>(length) > bytes.size())
            break;
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(length));
        // Skips the characters and the padding after them. For a first entry named
        // "Hidden/Internal-Flare" the characters start at 16 and are 21 long, so 37 is rounded up
        // to 40, where the next entry begins.
        at = (at + static_cast<size_t>(length) + 3) & ~size_t(3);
        entries.push_back(entry);
    }
    return entries;
}

TEST(DataBuilder, EveryScriptMapperRegistersTheBuiltInShadersTheGameDoesNotName)
{
    // The game registers its own flare shader under the built-in flare's name; the second
    // file's mapper names nothing.
    std::vector<BuiltFile> files;
    ASSERT_EQ(
        Build("file \"mainData\"\n"
              "object Shader gameFlare @1\n"
              "  m_Script = \"Shader \\\"Game/Flare\\\" { SubShader { Pass { } } }\"\n"
              "object ScriptMapper mapper @2\n"
              "  m_Shaders.m_ObjectToName = [{ first = &gameFlare, second = \"Hidden/Internal-Flare\" }]\n"
              "file \"other\"\n"
              "object ScriptMapper bare @1\n",
              &files),
        "");
    ASSERT_EQ(files.size(), 2u);
    const core::vector<BuiltinShader> builtins = GetBuiltinShaders();
    // Pins the number of built-in shaders, so adding or removing one has to be matched here.
    ASSERT_EQ(builtins.size(), 16u);

    // The described entry comes first and refers to path ID 1 of the same file, hence file ID 0.
    // Built-in entries are appended after it in the order of GetBuiltinShaders.
    std::vector<MapperEntry> expected{{0, 1, "Hidden/Internal-Flare"}};
    std::vector<MapperEntry> all;
    for (const BuiltinShader& shader : builtins)
    {
        // File ID 1 holds for both files, because the built-in resource file is the only external
        // of each.
        all.push_back({1, shader.localID, shader.shaderName});
        if (std::string(shader.shaderName) != "Hidden/Internal-Flare")
            expected.push_back(all.back());
    }
    OpenedFile main(files[0]);
    ASSERT_TRUE(main.ok);
    ASSERT_EQ(main.file.GetExternals().size(), 1u);
    EXPECT_EQ(main.file.GetExternals()[0].path, "Library/vexel default resources");
    // The flare's name appears once, with the game's shader. The built-in flare is left out, and
    // the other fifteen follow.
    EXPECT_EQ(MapperEntries(main.ObjectBytes(2)), expected);
    OpenedFile other(files[1]);
    ASSERT_TRUE(other.ok);
    ASSERT_EQ(other.file.GetExternals().size(), 1u);
    // This mapper describes no entries, so it gets all the built-in shaders, the flare included.
    // What the first file registers has no effect on it.
    EXPECT_EQ(MapperEntries(other.ObjectBytes(1)), all);
    // The copy shader and the light pre-pass's are among them, by their rows' local IDs.
    EXPECT_NE(std::find(all.begin(), all.end(), MapperEntry{1, 66, "Hidden/BlitCopy"}), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), MapperEntry{1, 63, "Hidden/Internal-PrePassLighting"}),
              all.end());
}

TEST(DataBuilder, AuthorsScriptAssetsBehavioursAndTheScriptingHost)
{
    std::vector<BuiltFile> files;
    // The manager refers to a script that is described after it, and the game object to a
    // transform and a behaviour further down, so labels have to resolve whatever the order of the
    // objects.
    ASSERT_EQ(Build("file \"mainData\"\n"
                    "object MonoManager scripting @1\n"
                    "  m_Scripts = [&script]\n"
                    "  m_AssemblyNames = [\"VexelEngine.dll\", \"VexelEditor.dll\", \"GameScripts.dll\"]\n"
                    "object MonoScript script @2\n"
                    "  m_Name = \"Spinner\"\n"
                    "  m_ClassName = \"Spinner\"\n"
                    "  m_Namespace = \"Demo\"\n"
                    "  m_AssemblyName = \"GameScripts.dll\"\n"
                    "object GameObject hero @3\n"
                    "  m_Component = [{ first = 4, second = &t }, { first = 114, second = &behaviour }]\n"
                    "object Transform t @4\n"
                    "  m_GameObject = &hero\n"
                    "object MonoBehaviour behaviour @5\n"
                    "  m_GameObject = &hero\n"
                    "  m_Enabled = 1\n"
                    "  m_Script = &script\n",
                    &files),
              "");
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);

    // The script set holds (file 0, path 2); the names follow, each padded to 4 bytes.
    const std::vector<uint8_t> manager = opened.ObjectBytes(1);
    int32_t scripts[3];
    ASSERT_GE(manager.size(), sizeof(scripts) + 4);
    std::memcpy(scripts, manager.data(), sizeof(scripts));
    // The set is stored as a count and then a file ID and a path ID for each script: 1, then 0 and
    // 2.
    EXPECT_EQ(scripts[0], 1);
    EXPECT_EQ(scripts[1], 0);
    EXPECT_EQ(scripts[2], 2);
    int32_t nameCount = 0;
    std::memcpy(&nameCount, manager.data() + sizeof(scripts), 4);
    EXPECT_EQ(nameCount, 3);
    // Each name is 15 characters long, stored as a 4-byte length and 16 bytes with padding. The
    // total is 12 + 4 + 3 * 20 = 76, and being exact it also shows that nothing follows the names.
    EXPECT_EQ(manager.size(), sizeof(scripts) + 4 + (4 + 16) + (4 + 16) + (4 + 16));

    // The strings are searched for in the raw bytes, so this checks that they are stored but not
    // in which field.
    const std::string script = [&]
    {
        const std::vector<uint8_t> bytes = opened.ObjectBytes(2);
        return std::string(bytes.begin(), bytes.end());
    }();
    for (const char* text : {"Spinner", "Demo", "GameScripts.dll"})
        EXPECT_NE(script.find(text), std::string::npos) << text;

    // m_GameObject (0, 3), m_Enabled and its padding, m_Script (0, 2), the empty m_Name.
    const std::vector<uint8_t> behaviour = opened.ObjectBytes(5);
    // The parts add up to 24 bytes, the six words copied below. The exact size shows that this
    // behaviour stores no script fields after its own.
    ASSERT_EQ(behaviour.size(), 8u + 4 + 8 + 4);
    int32_t words[6];
    std::memcpy(words, behaviour.data(), sizeof(words));
    EXPECT_EQ(words[1], 3);
    // The word holds the one-byte m_Enabled and three bytes of padding, so a value of 1 also means
    // that the padding is zero.
    EXPECT_EQ(words[2], 1);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[4], 2);
    EXPECT_EQ(words[5], 0);
}

TEST(DataBuilder, AuthorsShaderProgramTextAssets)
{
    std::vector<BuiltFile> files;
    ASSERT_EQ(Build("file \"f\"\n"
                    "object CGProgram program @1\n"
                    "  m_Name = \"Fog\"\n"
                    "  m_Script = \"GLSLPROGRAM\"\n",
                    &files),
              "");
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.file.GetObjects().size(), 1u);
    // Checks the class recorded in the file's object table, which is separate from the object's
    // own bytes.
    EXPECT_EQ(opened.file.GetObjects()[0].classID, ClassID::CGProgram);
    const std::vector<uint8_t> described = opened.ObjectBytes(1);
    dynamic_array<uint8_t> stored;
    stored.assign(described.begin(), described.end());
    CGProgram* program = Create<CGProgram>(ClassID::CGProgram);
    ReadObjectFromMemory(*program, stored, kTransferFileReferences);
    EXPECT_STREQ(program->GetName(), "Fog");
    EXPECT_EQ(program->GetScript(), "GLSLPROGRAM");
    // The asset name is not described and stays empty.
    EXPECT_EQ(program->GetAssetName(), "");
    // Writing the object again gives the stored bytes, so the reader and the builder agree on the
    // complete layout and not just on the fields checked above.
    EXPECT_EQ(BytesOf(*program), described);
    DeleteObject(program);
}

TEST(DataBuilder, EditsOneElementAndKeepsTheOthers)
{
    std::vector<BuiltFile> files;
    // Index 2 is the third of the levels the class has by default. Indexing works here because the
    // default array already has that element; it does not add one.
    ASSERT_EQ(Build("file \"f\"\n"
                    "object QualitySettings\n"
                    "  m_QualitySettings[2].name = \"Middle\"\n"
                    "  m_QualitySettings[2].lodBias = 9\n",
                    &files),
              "");
    OpenedFile opened(files[0]);
    const std::vector<uint8_t> bytes = opened.ObjectBytes(1);
    // m_CurrentQuality 3, then six levels.
    int32_t header[2];
    std::memcpy(header, bytes.data(), sizeof(header));
    EXPECT_EQ(header[0], 3);
    // Still six levels, so setting one element neither replaced nor resized the array.
    EXPECT_EQ(header[1], 6);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Middle"), std::string::npos);
    // "Simple" was the default name of the edited level and has to be gone, while "Beautiful"
    // belongs to another level and has to remain.
    EXPECT_EQ(text.find("Simple"), std::string::npos);
    EXPECT_NE(text.find("Beautiful"), std::string::npos);
}

TEST(DataBuilder, AuthorsTheClassesOfEverySubsystemOfTheEngine)
{
    // The loading layer's preload data, and a manager of a subsystem not built yet.
    std::vector<BuiltFile> files;
    // The list refers forward to the audio manager by label and also holds a null, which is
    // allowed as an element.
    ASSERT_EQ(Build("file \"f\"\n"
                    "object PreloadData preload @1\n"
                    "  m_Assets = [&audio, null]\n"
                    "object AudioManager audio @2\n",
                    &files),
              "");
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.file.GetObjects().size(), 2u);
    EXPECT_EQ(opened.file.GetObjects()[0].classID, ClassID::PreloadData);
    EXPECT_EQ(opened.file.GetObjects()[1].classID, ClassID::AudioManager);
}

TEST(DataBuilder, RefusesBadDescriptionsNamingFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"file \"f\"\nobject Nonsense\n", "t:2: unknown class 'Nonsense'"},
        {"file \"f\"\nobject SkinnedCloth\n", "t:2: the class 'SkinnedCloth' cannot be created"},
        {"file \"f\"\nobject TimeManager\n  m_Speed = 1\n", "t:3: 'TimeManager' has no field 'm_Speed'"},
        {"file \"f\"\nobject TimeManager\n  m_TimeScale = \"fast\"\n",
         "t:3: 'm_TimeScale' (float) cannot be set from a string"},
        {"file \"f\"\nobject TimeManager\n  m_TimeScale = 1x\n",
         "t:3: '1x' is not a number for 'm_TimeScale' (float)"},
        {"file \"f\"\nobject PlayerSettings\n  targetDevice = 1.5\n",
         "t:3: '1.5' is not an integer for 'targetDevice' (int)"},
        {"file \"f\"\nobject PlayerSettings\n  targetDevice = 2147483648\n",
         "t:3: the value 2147483648 does not fit 'targetDevice' (int)"},
        {"file \"f\"\nobject PlayerSettings\n  xboxSpeechDB = -1\n",
         "t:3: the value -1 does not fit 'xboxSpeechDB' (unsigned int)"},
        {"file \"f\"\nobject PlayerSettings\n  runInBackground = 1\n",
         "t:3: 'runInBackground' (bool) cannot be set from a number"},
        {"file \"f\"\nobject PlayerSettings\n  cursorHotspot = { z = 1 }\n",
         "t:3: 'cursorHotspot' (Vector2f) has no field 'z'"},
        {"file \"f\"\nobject PlayerSettings\n  defaultCursor = 5\n",
         "t:3: 'defaultCursor' (PPtr<Texture2D>) cannot be set from a number"},
        {"file \"f\"\nobject PlayerSettings\n  defaultCursor = &nothing\n",
         "t:3: \"f\" has no object labelled 'nothing'"},
        {"file \"f\"\nobject PlayerSettings\n  defaultCursor = &\"elsewhere\":tex\n",
         "t:3: the file \"elsewhere\" is not described, so 'tex' cannot be found in it"},
        {"file \"f\"\nobject PlayerSettings\n  companyName = 5\n",
         "t:3: 'companyName' (string) cannot be set from a number"},
        {"file \"f\"\nobject BuildSettings\n  levels[0] = \"a\"\n",
         "t:3: the index 0 is outside the 0 elements of 'levels'"},
        {"file \"f\"\nobject BuildSettings\n  hasShadows[0] = 1\n",
         "t:3: 'hasShadows' (bool) is not an array"},
        {"file \"f\"\nobject BuildSettings\n  levels = [\"a\",\n   7]\n",
         "t:4: 'levels[1]' (string) cannot be set from a number"},
        {"file \"../escape\"\n", "t:1: \"../escape\" is not a file name inside the data folder"},
        {"file \"/absolute\"\n", "t:1: \"/absolute\" is not a file name inside the data folder"},
        {"file \"f\"\nexternal \"../escape\"\n", "t:2: the external file \"../escape\" is neither inside the "
                                                 "data folder nor a built-in resource file"},
        {"file \"f\"\nobject PlayerSettings\n  defaultCursor = &\"/etc/x\":3\n",
         "t:3: the external file \"/etc/x\" is neither inside the data folder nor a built-in resource file"},
        {"file \"f\"\nobject BuildSettings\n  levels = [\"a\"]\nobject GameObject\n  m_Component = [{ first "
         "= 4,\n"
         "    second = &\"sub/../../x\":3 }]\n",
         "t:6: the external file \"sub/../../x\" is neither inside the data folder nor a built-in resource "
         "file"},
    };
    // EXPECT lets the remaining cases run after one fails, and the printed text tells which one it
    // was.
    for (const Case& c : cases)
        EXPECT_EQ(Build(c.text), c.error) << c.text;
}

TEST(DataBuilder, RefusesAFileThatAnEarlierDescriptionDescribed)
{
    DataBuilder builder;
    core::string error;
    // Both descriptions go to the same builder, since file names have to be unique across all the
    // descriptions it is given.
    ASSERT_TRUE(builder.AddDescription("file \"mainData\"\n", "first", error));
    EXPECT_FALSE(builder.AddDescription("\nfile \"mainData\"\n", "second", error));
    EXPECT_EQ(error, "second:2: the file \"mainData\" is described twice");
}
} // namespace

namespace
{
TEST(DataBuilder, ReportsEachFileOfALargeFolderAndTheTimeTaken)
{
    std::string text;
    // Twenty files of fifty objects give the 1000 objects that the summary line has to report.
    for (int i = 0; i < 20; ++i)
    {
        text += "file \"level" + std::to_string(i) + "\"\n";
        for (int j = 0; j < 50; ++j)
            text += "object GameObject\n  m_Name = \"g" + std::to_string(j) + "\"\n";
    }
    DataBuilder builder;
    core::string error;
    ASSERT_TRUE(builder.AddDescription(text, "large", error)) << error;
    TemporaryFolder folder("vexel-data");
    testing::internal::CaptureStdout();
    const bool built = builder.BuildFolder(folder.Child("Data"), false, error);
    // The capture is ended before the result is asserted, so a failed build does not leave the
    // standard output redirected.
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(built) << error;
    // The expected texts stop after the comma because the rest of the line depends on the run,
    // such as the time taken.
    EXPECT_NE(output.find("[1/20] level0: 50 objects, "), std::string::npos) << output;
    EXPECT_NE(output.find("[20/20] level19: 50 objects, "), std::string::npos) << output;
    EXPECT_NE(output.find("Data builder: 20 files, 1000 objects, "), std::string::npos) << output;
    EXPECT_TRUE(IsFileCreated(folder.Child("Data/level19").c_str()));

    // A small folder prints only the summary; quiet prints nothing.
    DataBuilder small;
    ASSERT_TRUE(small.AddDescription("file \"mainData\"\nobject TimeManager\n", "small", error));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(small.BuildFolder(folder.Child("Small"), false, error));
    // Looking for the text at position 0 only makes this a test of the prefix: nothing, and so no
    // line for a single file, may be printed before the summary.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Data builder: 1 files, 1 objects, ", 0), 0u);
    testing::internal::CaptureStdout();
    // The same builder writes a second folder, so building does not use up its descriptions.
    ASSERT_TRUE(small.BuildFolder(folder.Child("Quiet"), true, error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Builds the description with the folder as the files folder; the error text when it fails.
std::string BuildWithFiles(const std::string& text, const std::string& filesFolder,
                           std::vector<BuiltFile>* files)
{
    DataBuilder builder;
    // The folder has to be known before Build, because files named in values are read while
    // building. Unlike in Build, the files argument has to be a valid pointer here.
    builder.SetFilesFolder(filesFolder);
    core::string error;
    if (!builder.AddDescription(text, "t", error))
        return std::string(error);
    core::vector<BuiltFile> built;
    if (!builder.Build(built, error))
        return std::string(error);
    for (BuiltFile& file : built)
        files->push_back(std::move(file));
    return std::string();
}

TEST(DataBuilder, StoresTheBytesOfANamedFileInAFieldOfBytes)
{
    TemporaryFolder folder("vexel-data");
    CreateDirectoryRecursive(folder.Child("Fonts").c_str());
    // Bytes a text reader would stop at or change: a zero, a line end and a byte above 127.
    const std::string content("ab\0\n\xff\x01z", 7);
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the build reads them. Binary mode keeps the line end as it is.
        std::ofstream(folder.Child("Fonts/face.bin"), std::ios::binary) << content;
    }
    std::vector<BuiltFile> files;
    ASSERT_EQ(BuildWithFiles("file \"f\"\nobject Font font @1\n  m_FontData = file \"Fonts/face.bin\"\n"
                             "object Font named @2\n  m_Name = file \"Fonts/face.bin\"\n",
                             folder.Path(), &files),
              "");
    OpenedFile opened(files[0]);
    ASSERT_TRUE(opened.ok);
    const std::vector<uint8_t> stored = opened.ObjectBytes(1);
    // The array is stored as its length and then the bytes as they are.
    std::vector<uint8_t> expected = {7, 0, 0, 0};
    expected.insert(expected.end(), content.begin(), content.end());
    // Searched for instead of compared at an offset, since other fields of the font are stored
    // around the array. Having the length 7 in the pattern also shows that the zero byte did not
    // cut the content short.
    EXPECT_NE(std::search(stored.begin(), stored.end(), expected.begin(), expected.end()), stored.end());
    // A string is stored the same way; the name comes first.
    const std::vector<uint8_t> named = opened.ObjectBytes(2);
    // std::equal reads as many bytes as expected holds, here 11, so the object has to be at least
    // that long.
    ASSERT_GE(named.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), named.begin()));

    struct Case
    {
        const char* text;
        const char* error;
    };
    // A file's bytes fit a string or an array of bytes. A float is refused, and so is m_FontNames,
    // which is an array but not one of bytes. The name follows the same rule as a data file's
    // name: no leading slash and no way out through "..".
    const Case cases[] = {
        {"file \"f\"\nobject Font\n  m_FontData = file Fonts\n",
         "t:3: expected the file's name in double quotes after 'file'"},
        {"file \"f\"\nobject Font\n  m_FontSize = file \"Fonts/face.bin\"\n",
         "t:3: 'm_FontSize' (float) cannot be set from a file's bytes"},
        {"file \"f\"\nobject Font\n  m_FontNames = file \"Fonts/face.bin\"\n",
         "t:3: 'm_FontNames' (vector) cannot be set from a file's bytes"},
        {"file \"f\"\nobject Font\n  m_FontData = file \"../face.bin\"\n",
         "t:3: \"../face.bin\" is not a file name inside the files folder"},
        {"file \"f\"\nobject Font\n  m_FontData = file \"/etc/hostname\"\n",
         "t:3: \"/etc/hostname\" is not a file name inside the files folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildWithFiles(c.text, folder.Path(), &files), c.error) << c.text;
    // Kept out of the table because the message ends with the temporary folder's path, which is
    // different on each run.
    EXPECT_EQ(BuildWithFiles("file \"f\"\nobject Font\n  m_FontData = file \"Fonts/none.bin\"\n",
                             folder.Path(), &files),
              "t:3: the file \"Fonts/none.bin\" cannot be read from " + folder.Path());
    // Build sets no files folder, so the same kind of value fails with a message of its own and no
    // path is tried.
    EXPECT_EQ(Build("file \"f\"\nobject Font\n  m_FontData = file \"Fonts/face.bin\"\n"),
              "t:3: the file \"Fonts/face.bin\" cannot be read: the builder has no files folder");
}

TEST(DataBuilder, TheToolStopsWithTheMessageAndAFailingStatus)
{
    TemporaryFolder folder("vexel-data");
    {
        std::ofstream(folder.Child("bad.vdesc"))
            << "file \"mainData\"\nobject TimeManager\n  m_TimeScale = true\n";
    }
    // The shell sends the tool's standard error to a file, so that the message can be read once
    // the process has ended.
    const std::string command = std::string(VEXEL_DATA_BUILDER_TOOL) + " --output " + folder.Child("Data") +
                                " " + folder.Child("bad.vdesc") + " 2>" + folder.Child("errors.txt");
    const int status = std::system(command.c_str());
    // The exit status has a meaning only when the process ended normally, so this has to hold
    // before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream errors(folder.Child("errors.txt"));
    std::string line;
    std::getline(errors, line);
    // The source name is the path as given on the command line, and the message is the first line
    // the tool writes to standard error.
    EXPECT_EQ(line, folder.Child("bad.vdesc") + ":3: 'm_TimeScale' (float) cannot be set from true or false");
    // A failed build must not leave a data file behind that could be taken for a finished one.
    EXPECT_FALSE(IsFileCreated(folder.Child("Data/mainData").c_str()));
}
} // namespace
