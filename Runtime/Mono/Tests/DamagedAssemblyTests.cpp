// Damaged script assemblies are refused before the runtime reads them: the others load, a
// damaged engine assembly stops the load, and a reference by name to a damaged file fails.
// The damaged files are copies of the fixture game assembly made here.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/image.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Mono/AssemblyImageCheck.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
using Bytes = std::vector<char>;
using Strings = std::vector<std::string>;

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadFixture(const std::string& name)
{
    std::ifstream file(DataFolder() + "/Managed/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight afterwards.
void Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The last quarter cut off: the last section's data runs past the end.
Bytes Truncated(Bytes bytes)
{
    // Multiplying before dividing rounds only once: 4098 bytes become 3073, where dividing first
    // would give 3072.
    bytes.resize(bytes.size() * 3 / 4);
    return bytes;
}

// Bit 30 of the offset of the metadata's first stream flipped: the stream lies a gigabyte
// past the file.
Bytes Flipped(Bytes bytes)
{
    // A character array and not a string literal, whose terminating zero would become part of the
    // pattern searched for.
    const char signature[] = {'B', 'S', 'J', 'B'};
    const auto root = std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
    EXPECT_NE(root, bytes.end());
    // The metadata root has its version string's length at byte 12 and the string at 16, followed
    // by four bytes of flags and stream count, then the first stream's offset. That offset is
    // little-endian, so its byte 3 holds bits 24 to 31, and 0x40 there is bit 30. With a length of
    // 12 the byte changed is 16 + 12 + 4 + 3 = 35 from the root.
    uint32_t versionLength = 0;
    std::memcpy(&versionLength, &*root + 12, 4);
    *(root + 16 + versionLength + 4 + 3) ^= 0x40;
    return bytes;
}

// A data folder of the test's own with the fixture's assemblies and damaged copies.
class DamagedFolder
{
public:
    explicit DamagedFolder(bool damageTheEngine = false)
    {
        // Comes before the writes, because an output stream does not create missing folders.
        std::filesystem::create_directories(Managed());
        const Bytes engine = ReadFixture(kEngineAssemblyName);
        const Bytes game = ReadFixture(kGameScriptsAssemblyName);
        // Only the engine assembly varies between tests. The game assembly is always intact, and
        // the two damaged copies of it lie beside it under names of their own.
        Write(Managed() + kEngineAssemblyName, damageTheEngine ? Truncated(engine) : engine);
        Write(Managed() + kGameScriptsAssemblyName, game);
        Write(Managed() + "Truncated.dll", Truncated(game));
        Write(Managed() + "Flipped.dll", Flipped(game));
    }
    const std::string& Path() const { return m_Folder.Path(); }
    // Ends in a slash, so callers append a file name directly.
    std::string Managed() const { return m_Folder.Child("Managed/"); }

private:
    TemporaryFolder m_Folder;
};

std::string DamagedMessage(const char* file, const char* problem)
{
    return std::string("The script assembly \"") + file + "\" is damaged (" + problem +
           ") and is not loaded.";
}

// Starts the runtime on the test's own folder instead of the shared fixture. The position of a
// name in the list is the index to pass to GetImage afterwards.
MonoManager& LoadFrom(const DamagedFolder& folder, const core::vector<core::string>& names)
{
    StartRuntime(folder.Path());
    MonoManager* manager = CreateManager();
    manager->SetAssemblyNames(names);
    manager->PostLoad(0);
    return *manager;
}
} // namespace

TEST(DamagedAssemblies, DamagedGameAssembliesAreRefusedAndTheOthersLoad)
{
    const DamagedFolder folder;
    // Opened before the load, because the refusals are logged during it.
    LogCapture capture;
    MonoManager& manager = LoadFrom(folder, {kEngineAssemblyName, kEditorAssemblyName, "Truncated.dll",
                                             "Flipped.dll", kGameScriptsAssemblyName});
    // Each damaged file gives two texts, the reason from the check and then the loader's failure,
    // in the order of the names. The exact comparison also shows that the editor assembly, which
    // this folder does not have, is passed over silently.
    EXPECT_EQ(capture.Texts(),
              (Strings{DamagedMessage("Managed/Truncated.dll", "a section's data lies outside the file"),
                       "Loading script assembly \"Managed/Truncated.dll\" failed!",
                       DamagedMessage("Managed/Flipped.dll", "the stream #~ lies outside the metadata"),
                       "Loading script assembly \"Managed/Flipped.dll\" failed!"}));
    EXPECT_NE(manager.GetImage(0), nullptr);
    // A refused assembly leaves its index empty and does not shift the later ones: the game
    // assembly stays at 4, after the two refused at 2 and 3.
    EXPECT_EQ(manager.GetImage(2), nullptr);
    EXPECT_EQ(manager.GetImage(3), nullptr);
    EXPECT_NE(manager.GetImage(4), nullptr);
    // Finding a class shows that the game assembly is usable after the refusals, beyond having an
    // image.
    EXPECT_NE(manager.FindScriptClass("Target", "VexelTests", kGameScriptsAssemblyName), nullptr);
}

TEST(DamagedAssemblies, ADamagedEngineAssemblyStopsTheLoad)
{
    const DamagedFolder folder(true);
    LogCapture capture;
    MonoManager& manager = LoadFrom(folder, PlayerAssemblyNames());
    const Strings texts = capture.Texts();
    // Only the first two texts are fixed, so further messages may follow them.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], DamagedMessage("Managed/VexelEngine.dll", "a section's data lies outside the file"));
    EXPECT_EQ(texts[1], "Loading script assembly \"Managed/VexelEngine.dll\" failed!");
    EXPECT_EQ(manager.GetImage(0), nullptr);
    EXPECT_EQ(manager.GetImage(2), nullptr);
}

TEST(DamagedAssemblies, AReferenceByNameToADamagedFileFails)
{
    const DamagedFolder folder;
    // No manager is created here: the runtime resolves the name by itself, so the check must also
    // act on that path. The message then carries the file's full path instead of one relative to
    // the data folder.
    StartRuntime(folder.Path());
    LogCapture capture;
    MonoAssemblyName* name = mono_assembly_name_new("Flipped");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    EXPECT_EQ(mono_assembly_load(name, nullptr, &status), nullptr);
    // This call releases only the members of the name. The structure itself was allocated by
    // mono_assembly_name_new and needs the mono_free that follows.
    mono_assembly_name_free(name);
    mono_free(name);
    EXPECT_EQ(capture.Texts(), (Strings{DamagedMessage((folder.Managed() + "Flipped.dll").c_str(),
                                                       "the stream #~ lies outside the metadata")}));
}

TEST(DamagedAssemblies, TheRuntimesOwnClassLibrariesPassTheCheck)
{
    StartRuntime();
    // The folder is taken from the loaded core library, so the test follows whichever class
    // libraries the runtime is using.
    const std::filesystem::path folder =
        std::filesystem::path(mono_image_get_filename(mono_get_corlib())).parent_path();
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".dll")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
        core::string problem;
        // Guards against a check that is too strict: a refusal of an intact library fails with the
        // file and the problem named, and the loop continues with the rest.
        EXPECT_TRUE(CheckAssemblyImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), problem))
            << entry.path() << ": " << problem.c_str();
        ++checked;
    }
    // Without a minimum count, a folder with no libraries in it would let the test pass with
    // nothing checked.
    EXPECT_GT(checked, 5);
}
