/*
 * The tests here drive the persistent manager on one thread, from path names through instance IDs
 * to loaded objects, and also cover closing, reloading and removing files. A request usually
 * starts with ID(), which gives a path and local ID an instance ID; InstanceIDToObject then makes
 * the manager open the file and read the object. The manager, the base path and the probe's static
 * hooks are global state, so a test that changes the base path or a hook puts it back. A
 * LogCapture has to exist before the call whose messages it checks, and direct access to path
 * indices or serialized files happens under an AutoLock.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/Tests/PersistentManager/PersistentManagerFixture.h"

namespace
{
using Strings = std::vector<std::string>;
using Events = std::vector<std::string>;

// The lock is held while the file's own list is walked, and the names are copied out so that the
// result can be used after the lock is gone. An empty result means either a file without externals
// or a path that gave no file.
std::vector<std::string> ExternalPaths(PersistentManager& manager, const std::string& path)
{
    std::vector<std::string> paths;
    PersistentManager::AutoLock lock(manager);
    if (SerializedFile* file = manager.GetSerializedFileAtPath(path.c_str()))
    {
        for (const ExternalFileRef& external : file->GetExternals())
            paths.emplace_back(external.path.c_str());
    }
    return paths;
}

// Passing false makes this a pure lookup: an unknown path gives -1 and is not added, so asking
// does not change what a later check sees.
int32_t PathIndex(PersistentManager& manager, const std::string& path)
{
    PersistentManager::AutoLock lock(manager);
    return manager.InsertPathNameString(path.c_str(), false);
}
} // namespace

// The flag decides what happens to an unknown path: with true it is added, with false the answer
// is -1. A known path gives its existing index either way, whatever the case of its letters.
TEST_F(PersistentManagerTest, PathLookupIgnoresCaseAndKeepsTheFirstSpelling)
{
    PersistentManager& manager = Manager();
    {
        PersistentManager::AutoLock lock(manager);
        const int32_t first = manager.InsertPathNameString("Levels/Scene One.Asset", true);
        EXPECT_EQ(first, manager.InsertPathNameString("levels/scene one.asset", false));
        EXPECT_EQ(first, manager.InsertPathNameString("LEVELS/SCENE ONE.ASSET", true));
        EXPECT_EQ("Levels/Scene One.Asset", manager.PathIndexToPathName(first));
        EXPECT_EQ(-1, manager.InsertPathNameString("levels/other.asset", false));
    }
    EXPECT_TRUE(PersistentManager::IsBuiltinResourcePath("Library/Vexel Default Resources"));
    // One character after the built-in name is enough to make it an ordinary path.
    EXPECT_FALSE(PersistentManager::IsBuiltinResourcePath("library/vexel default resources2"));
}

TEST_F(PersistentManagerTest, LoadsOnDemandAndTranslatesFileIDs)
{
    LoadProbe* probe = Load<LoadProbe>(m_A, 1);
    ASSERT_NE(nullptr, probe);
    // The repair runs before the wake-up, on the main thread, in mode 1.
    EXPECT_EQ((Events{"check", "post-load 1"}), probe->events);
    EXPECT_TRUE(probe->IsPersistent());
    // AddProbe stores value, value + 1 and value + 2, so the probe written with 1 reads back 2
    // here.
    EXPECT_EQ(2, probe->m_B);
    EXPECT_EQ("first", probe->m_Name);
    // File ID 0 is the file itself, file ID 1 its first external.
    EXPECT_EQ(ID(m_A, 2), probe->m_First.GetInstanceID());
    // The writer was given instance ID 1001, which the hooks store as (1, 1). Reading turns that
    // pair into whatever instance ID the manager has for local ID 1 of b.asset, so the number
    // itself does not survive.
    EXPECT_EQ(ID(m_B, 1), probe->m_Second.GetInstanceID());
    IntFixture* external = dynamic_cast<IntFixture*>(InstanceIDToObject(probe->m_Second.GetInstanceID()));
    ASSERT_NE(nullptr, external);
    EXPECT_EQ(42, external->m_Value);
    EXPECT_EQ(kPostLoadLoadedOnDemand, external->postLoadMode);
    // A second request finds the live object.
    EXPECT_EQ(probe, InstanceIDToObject(ID(m_A, 1)));

    // A file ID the file does not list and path ID 0 both give 0.
    LoadProbe* unresolved = Load<LoadProbe>(m_A, 3);
    ASSERT_NE(nullptr, unresolved);
    // 7001 was stored as (7, 1), and a.asset lists one external, so file ID 7 has no path to
    // resolve to.
    EXPECT_EQ(0, unresolved->m_First.GetInstanceID());
    EXPECT_EQ(0, unresolved->m_Second.GetInstanceID());
}

// Instance IDs follow the order of the requests and step by two. The first place asked for gets
// a1, the next gets a1 + 2 even though it lies in another file, and asking for the first again
// hands out nothing new.
TEST_F(PersistentManagerTest, InstanceIDsComeFromTheRemapperInOrder)
{
    const int32_t a1 = ID(m_A, 1);
    EXPECT_EQ(a1 + 2, ID(m_B, 1));
    EXPECT_EQ(a1, ID(m_A, 1));
    // File ID 0 means the file being read, so outside a read there is nothing to translate it
    // against.
    EXPECT_EQ(0, Manager().LocalFileIDToInstanceID(0, 1)); // no read is running
}

// Writing a reference while a.asset is being read can extend that file's list of externals. New
// entries take the next file ID when they are first used, not when their instance IDs were handed
// out: c.asset is asked for before d.asset below, yet d.asset comes first in the list.
TEST_F(PersistentManagerTest, InstanceIDToLocalFileIDAppendsExternalsInFirstUseOrder)
{
    const std::string c = m_Folder.Child("c.asset");
    const std::string d = m_Folder.Child("d.asset");
    // Neither c.asset nor d.asset exists on disk. Handing out an instance ID needs just the path
    // and local ID.
    const int32_t inC = ID(c, 5);
    const int32_t inD = ID(d, 9);
    const int32_t inB = ID(m_B, 1);
    const int32_t inA = ID(m_A, 2);
    std::vector<std::pair<int32_t, int32_t>> seen;
    // The translation needs a file that is being read, so it runs from the probe's read hook.
    LoadProbe::s_OnRead = [&](LoadProbe&)
    {
        // 0 and the unknown 999990 give (0, 0), and inA is in the file itself, so it gives (0, 2).
        // b.asset is already external 1. d.asset becomes external 2 and c.asset external 3, and
        // the second use of inD finds entry 2 again.
        for (const int32_t instanceID : {0, 999990, inA, inB, inD, inC, inD})
        {
            FileIDAndPathID reference;
            InstanceIDToFileIDAndPathID(instanceID, reference);
            seen.emplace_back(reference.fileID, reference.pathID);
        }
    };
    ASSERT_NE(nullptr, Load<LoadProbe>(m_A, 1));
    LoadProbe::s_OnRead = nullptr;
    EXPECT_EQ(
        (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}, {0, 2}, {1, 1}, {2, 9}, {3, 5}, {2, 9}}),
        seen);
    EXPECT_EQ((std::vector<std::string>{m_B, d, c}), ExternalPaths(Manager(), m_A));
}

// A path that is already open keeps its file: a second LoadExternalFile fails instead of replacing
// it, unlike LoadCachedFile, which closes and reopens.
TEST_F(PersistentManagerTest, ASecondLoadExternalFileOfAnOpenPathIsRefused)
{
    PersistentManager& manager = Manager();
    EXPECT_FALSE(manager.LoadExternalFile("bundle/missing.asset", m_Folder.Child("missing").c_str(), 0, 0));
    EXPECT_TRUE(manager.LoadExternalFile("bundle/a.asset", m_A.c_str(), 0, 0));
    // The path differs from the open one in case alone, so it is the same entry, although the
    // location given for it is another file.
    EXPECT_FALSE(manager.LoadExternalFile("Bundle/A.asset", m_AAlone.c_str(), 0, 0));
    EXPECT_TRUE(manager.IsFileLoaded("bundle/a.asset"));
    EXPECT_TRUE(manager.IsStreamLoadedExternally("bundle/a.asset"));
    // The file stays the one opened first: it lists its external.
    EXPECT_EQ((std::vector<std::string>{m_B}), ExternalPaths(manager, "bundle/a.asset"));
    IntFixture* mesh = Load<IntFixture>("bundle/a.asset", 2);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(7, mesh->m_Value);

    // Unloading must also drop the mark for an explicitly opened file, or the path would still
    // count as loaded externally.
    manager.UnloadStream("bundle/a.asset");
    EXPECT_FALSE(manager.IsFileLoaded("bundle/a.asset"));
    EXPECT_FALSE(manager.IsStreamLoadedExternally("bundle/a.asset"));
}

// The same nine names are written into one file in the data folder and one in the cache folder,
// because whether a name is accepted depends on where the file naming it lies. A refused name is
// logged, stays out of the path table and turns references through it into 0.
TEST_F(PersistentManagerTest, ExternalNamesStayInsideTheFolderOfTheFileThatNamesThem)
{
    // The data folder is the test's folder; a bundle's cache folder lies inside it.
    const std::string cache = m_Folder.Child("cache");
    ASSERT_TRUE(CreateDirectory(cache.c_str()));
    const std::string sibling = cache + "/sibling.asset";
    struct Name
    {
        std::string name;
        bool inDataFolder;
        bool inCacheFolder;
    };
    // Position gives the file ID, so the first name is external 1. "sub/ok.asset" and b.asset lie
    // in the data folder but outside the cache folder, so they are accepted from the first file
    // alone. "bundle/sibling.asset" is accepted from both because that path is open when the names
    // are read.
    const std::vector<Name> names = {
        {"../secret.asset", false, false},
        {"/etc/passwd", false, false},
        {"sub/../../x.asset", false, false},
        {"sub/ok.asset", true, false},
        {m_Folder.Path() + "/../escape.asset", false, false},
        {m_B, true, false},
        {sibling, true, true},
        {"bundle/sibling.asset", true, true},
        {"Library/Vexel Default Resources", true, true},
    };
    const std::string inData = m_Folder.Child("names.asset");
    const std::string inCache = cache + "/names.asset";
    {
        WriterReferenceHooks hooks;
        SerializedFileWriter writer;
        // References through the first (refused) and the fourth (accepted in the data folder).
        AddProbe(writer, 1, 1, 1003, 4002);
        for (const Name& name : names)
        {
            ExternalFileRef external;
            external.path = name.name.c_str();
            writer.AddExternal(external);
        }
        ASSERT_TRUE(writer.WriteToFile(inData.c_str()));
        ASSERT_TRUE(writer.WriteToFile(inCache.c_str()));
        // The sibling needs no objects; it just has to open as a serialized file.
        SerializedFileWriter empty;
        ASSERT_TRUE(empty.WriteToFile(sibling.c_str()));
    }
    PersistentManager& manager = Manager();
    // The base path is global, so it is saved here and restored after the loop.
    const core::string savedBase = GetBasePath();
    SetBasePath(m_Folder.Path().c_str());
    // Another file of the bundle, open at its explicit location.
    ASSERT_TRUE(manager.LoadExternalFile("bundle/sibling.asset", sibling.c_str(), kTransferPlayerData, 0));

    // The data folder's file has to come first. The names it accepts are then already in the path
    // table, which is why the check below leaves them out when the cache's file refuses them.
    for (const bool fromCache : {false, true})
    {
        const std::string path = fromCache ? "cache/names.asset" : inData;
        LogCapture log;
        if (fromCache)
        {
            ASSERT_TRUE(manager.LoadExternalFile(path.c_str(), inCache.c_str(), kTransferPlayerData, 0));
        }
        else
        {
            PersistentManager::AutoLock lock(manager);
            ASSERT_NE(nullptr, manager.GetSerializedFileAtPath(path.c_str()));
        }
        // One message is expected for each refused name, in list order: four for the file in the
        // data folder, six for the one in the cache.
        Strings expected;
        for (const Name& name : names)
        {
            const bool accepted = fromCache ? name.inCacheFolder : name.inDataFolder;
            if (!accepted)
                expected.push_back(
                    Format("The file '%s' refers to the external file '%s', which lies outside "
                           "its folder; its references are ignored.",
                           path.c_str(), name.name.c_str())
                        .c_str());
            // A refused name never enters the path table (the data folder's names came first).
            if (accepted || !name.inDataFolder)
            {
                EXPECT_EQ(accepted, PathIndex(manager, name.name) != -1) << name.name << " from " << path;
            }
        }
        EXPECT_EQ(expected, log.Texts());

        // A reference through a refused name reads as null.
        LoadProbe* probe = Load<LoadProbe>(path, 1);
        ASSERT_NE(nullptr, probe);
        EXPECT_EQ(0, probe->m_First.GetInstanceID());
        // The reference (4, 2) goes through "sub/ok.asset". From the data folder it gets an ID
        // although no such file exists; from the cache folder the name is refused and it reads as
        // 0.
        EXPECT_EQ(fromCache ? 0 : ID("sub/ok.asset", 2), probe->m_Second.GetInstanceID());
    }
    SetBasePath(savedBase);
}

// Each case damages a good copy of b.asset in one way and expects one message that gives the full
// path and the reason.
TEST_F(PersistentManagerTest, AFileWhoseHeaderCannotBeReadIsLoggedOnceWithItsLocationAndWhy)
{
    std::string good;
    {
        std::ifstream in(m_B, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // With more than 40 bytes, the half that remains in the first case still holds the 20 bytes of
    // the header, so the failure is about the missing data and not about a short header.
    ASSERT_GT(good.size(), 40u);
    // Writes the most significant byte first: 99 becomes the bytes 0, 0, 0, 99.
    const auto setWord = [](std::string& bytes, size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    struct Damage
    {
        const char* name;
        std::function<void(std::string&)> apply;
        std::string why;
    };
    const std::vector<Damage> damages = {
        {"cut in half", [&](std::string& bytes) { bytes.resize(good.size() / 2); },
         Format("it was cut short: its header gives %zu bytes, only %zu are there", good.size(),
                good.size() / 2)
             .c_str()},
        {"shorter than a header", [](std::string& bytes) { bytes.resize(12); },
         "it holds 12 bytes, fewer than the 20 of a serialized file's header"},
        {"a later format version", [&](std::string& bytes) { setWord(bytes, 8, 99); },
         "its format version 99 is not one this player reads"},
        {"data past the end", [&](std::string& bytes) { setWord(bytes, 12, 0x7FFFFFFF); },
         "its header is damaged"},
        {"no byte order", [](std::string& bytes) { bytes[16] = 7; }, "its header is damaged"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        TemporaryFolder folder;
        const std::string path = folder.Child("sharedassets0.assets");
        std::string bytes = good;
        damage.apply(bytes);
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // are on disk before the first request.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const std::string expected = "Failed to read file '" + path + "' because " + damage.why + ".";

        const core::string savedBase = GetBasePath();
        // Makes the bare file name below lead to the same file as the full path.
        SetBasePath(folder.Path().c_str());
        LogCapture log;
        // Every request tries the file again; the same failure is logged once, also when
        // the file is asked for by its name relative to the data folder.
        EXPECT_EQ(nullptr, Load<IntFixture>(path, 1));
        EXPECT_EQ(nullptr, Load<IntFixture>(path, 1));
        EXPECT_EQ(-1, Manager().GetClassIDFromPathAndLocalID(path.c_str(), 1));
        EXPECT_EQ(nullptr, Load<IntFixture>("sharedassets0.assets", 1));
        // Four requests failed for the same reason, and one message is all that may be logged.
        EXPECT_EQ(Strings{expected}, log.Texts());
        SetBasePath(savedBase);
    }
}

// LoadCachedFile on an open path closes the old stream first, whether or not the new file then
// opens.
TEST_F(PersistentManagerTest, LoadCachedFileClosesAnOpenStreamBeforeReopening)
{
    PersistentManager& manager = Manager();
    ID(m_B, 1); // known, so the cached file may name it
    LogCapture log;
    ASSERT_TRUE(manager.LoadCachedFile("cache/a.asset", m_A.c_str()));
    EXPECT_EQ((std::vector<std::string>{m_B}), ExternalPaths(manager, "cache/a.asset"));
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(manager.IsStreamLoadedExternally("cache/a.asset"));

    // Reopened on a file without externals: nothing of the old file's name space survives.
    ASSERT_TRUE(manager.LoadCachedFile("cache/a.asset", m_AAlone.c_str()));
    // The message is logged, but the call still goes on and succeeds with the new file.
    EXPECT_EQ(Strings{"Tryng to load a stream which is already loaded."}, log.Texts());
    EXPECT_EQ(1, manager.GetLoadedStreamCount());
    LoadProbe* probe = Load<LoadProbe>("cache/a.asset", 1);
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(ID("cache/a.asset", 2), probe->m_First.GetInstanceID());
    // The probe still stores (1, 1), but this file lists no external, so file ID 1 no longer leads
    // to b.asset.
    EXPECT_EQ(0, probe->m_Second.GetInstanceID());

    // A failed reopen leaves the stream closed.
    EXPECT_FALSE(manager.LoadCachedFile("cache/a.asset", m_Folder.Child("gone").c_str()));
    EXPECT_FALSE(manager.IsFileLoaded("cache/a.asset"));
    EXPECT_FALSE(manager.IsStreamLoadedExternally("cache/a.asset"));
}

// Three files are open in three ways: on demand by a load, explicitly from disk, and from memory.
// Unloading may close just the first, because a load can open it again from its path.
TEST_F(PersistentManagerTest, UnloadNonDirtyStreamsKeepsExplicitAndMemoryFiles)
{
    PersistentManager& manager = Manager();
    ASSERT_NE(nullptr, Load<IntFixture>(m_A, 2));
    ASSERT_TRUE(manager.LoadExternalFile("bundle/b.asset", m_B.c_str(), 0, 0));
    SerializedFileWriter writer;
    AddMesh(writer, 1, 5);
    const dynamic_array<uint8_t> bytes = writer.Write();
    // The bytes and the blocks stay in scope until the end of the test, past the last read from
    // this stream.
    const core::vector<const uint8_t*> blocks = SplitIntoMemoryBlocks(bytes);
    ASSERT_TRUE(manager.LoadMemoryBlockStream("memory/m.asset", blocks.data(), 0, bytes.size()));
    EXPECT_EQ(3, manager.GetLoadedStreamCount());

    LogCapture log;
    manager.UnloadNonDirtyStreams();
    EXPECT_EQ(
        "Unloading 1 Unused Serialized files (Serialized files now loaded: 2 / Dirty serialized files: 0)\n",
        log.Console());
    EXPECT_FALSE(manager.IsFileLoaded(m_A.c_str()));
    EXPECT_TRUE(manager.IsFileLoaded("bundle/b.asset"));
    EXPECT_TRUE(manager.IsFileLoaded("memory/m.asset"));
    IntFixture* fromMemory = Load<IntFixture>("memory/m.asset", 1);
    ASSERT_NE(nullptr, fromMemory);
    EXPECT_EQ(5, fromMemory->m_Value);

    // The IDs stay known: the closed file opens again for its next object.
    ASSERT_NE(nullptr, Load<LoadProbe>(m_A, 1));
    EXPECT_TRUE(manager.IsFileLoaded(m_A.c_str()));
}

// A place in a file gets an instance ID whether or not anything is there, so the ID proves
// nothing; class ID, availability and loading have to agree. A probe is stored with the class ID
// Material. Local ID 99 is missing from an existing file, while the last case has no file at all.
TEST_F(PersistentManagerTest, WhatNoFileHoldsGivesNothing)
{
    PersistentManager& manager = Manager();
    const std::string missing = m_Folder.Child("missing.asset");
    struct Case
    {
        std::string path;
        int32_t localID;
        int32_t classID;
    };
    for (const Case& item : {Case{m_A, 1, ClassID::Material}, Case{m_A, 2, ClassID::Mesh}, Case{m_A, 99, -1},
                             Case{missing, 1, -1}})
    {
        EXPECT_EQ(item.classID, manager.GetClassIDFromPathAndLocalID(item.path.c_str(), item.localID));
        EXPECT_EQ(item.classID != -1, IsObjectAvailable(ID(item.path, item.localID)));
        EXPECT_EQ(item.classID != -1, InstanceIDToObject(ID(item.path, item.localID)) != nullptr);
    }
    EXPECT_EQ(nullptr, manager.LoadObject(999990));
    EXPECT_FALSE(manager.IsObjectAvailable(999990));
}

// Deleting a loaded object removes the mapping from its instance ID to its file, and removing a
// path's objects gives back the IDs that belonged to it.
TEST_F(PersistentManagerTest, DestroyedObjectsLeaveTheirFileAndPathsForgetTheirObjects)
{
    PersistentManager& manager = Manager();
    const int32_t meshID = ID(m_A, 2);
    Object* mesh = InstanceIDToObject(meshID);
    ASSERT_NE(nullptr, mesh);
    core::set<int32_t> loaded;
    manager.GetLoadedInstanceIDsAtPath(m_A.c_str(), loaded);
    EXPECT_EQ(core::set<int32_t>{meshID}, loaded);

    DeleteObject(mesh);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(manager.GetRemapper().InstanceIDToFileAndLocalID(meshID, identifier));
    // Marked destroyed in its file: a new ID for the same place finds nothing.
    EXPECT_NE(meshID, ID(m_A, 2));
    EXPECT_FALSE(IsObjectAvailable(ID(m_A, 2)));

    // No object of b.asset is loaded here. An ID handed out for the path is enough for it to be
    // removed and reported.
    const int32_t inB = ID(m_B, 1);
    dynamic_array<int32_t> removed(kMemTempAlloc);
    EXPECT_TRUE(manager.RemoveObjectsFromPath(m_B.c_str(), removed));
    EXPECT_EQ(1u, removed.size());
    EXPECT_EQ(inB, removed[0]);
    EXPECT_FALSE(manager.RemoveObjectsFromPath("never/seen.asset", removed));
}

// The reload fills the existing object again, so the same pointer shows the value from disk, and
// it repeats the check and the post-load.
TEST_F(PersistentManagerTest, ReloadFromDiskRereadsTheObject)
{
    PersistentManager& manager = Manager();
    LoadProbe* probe = Load<LoadProbe>(m_A, 1);
    ASSERT_NE(nullptr, probe);
    probe->m_A = 99;
    // Cleared so that the comparison below sees the events of the reload alone.
    probe->events.clear();
    EXPECT_TRUE(manager.ReloadFromDisk(*probe));
    EXPECT_EQ(1, probe->m_A);
    EXPECT_EQ((Events{"check", "post-load 1"}), probe->events);

    LogCapture log;
    // The two failures differ in how far they get. -40 has no place in any file, whereas the ID
    // for gone.asset has one, but the file is not there.
    LoadProbe unknown(kMemBaseObject);
    unknown.SetInstanceID(-40);
    EXPECT_FALSE(manager.ReloadFromDisk(unknown));
    const int32_t gone = ID(m_Folder.Child("gone.asset"), 1);
    unknown.SetInstanceID(gone);
    EXPECT_FALSE(manager.ReloadFromDisk(unknown));
    EXPECT_EQ((Strings{"Trying to reload asset from disk that is not stored on disk",
                       "Trying to reload asset but can't find object on disk"}),
              log.Texts());
}

// The first raise lifts the highest ID to 10000, so the next one is 10002. After the highest ID is
// set to 20000, a second raise must leave it alone, or IDs already in use could be handed out
// again; the next one is 20002.
TEST_F(PersistentManagerTest, RaiseInstanceIDFloorsMovesTheCounterOnlyUpward)
{
    PersistentManager& manager = Manager();
    ID(m_A, 1);
    manager.RaiseInstanceIDFloors();
    EXPECT_EQ(10002, ID(m_A, 2));
    manager.GetRemapper().SetHighestInstanceID(20000);
    manager.RaiseInstanceIDFloors();
    EXPECT_EQ(20002, ID(m_A, 3));
}

TEST_F(PersistentManagerTest, DependencyCollectionLoadsStronglyReferencedObjectsFromTheirFile)
{
    const std::string path = m_Folder.Child("deps.asset");
    {
        WriterReferenceHooks hooks;
        SerializedFileWriter writer;
        DependencyFixture root(kMemBaseObject);
        // 2 and 3 are stored as (0, 2) and (0, 3), the two meshes of the same file.
        root.m_Strong.SetInstanceID(2);
        root.m_Weak.SetInstanceID(3);
        writer.AddObject(1, root);
        AddMesh(writer, 2, 5);
        AddMesh(writer, 3, 6);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
    }
    // The file is read through a fresh manager that has handed out no IDs yet.
    DestroyPersistentManager();
    CreatePathNamePersistentManager();

    Object* root = InstanceIDToObject(ID(path, 1));
    ASSERT_NE(nullptr, root);
    core::set<int32_t> collected;
    // Loading the root gives it the ID of the strong reference. Collecting follows that ID and has
    // to load the mesh behind it, while the weak one is neither collected nor loaded.
    CollectStrongDependencies(*root, collected);
    EXPECT_EQ((core::set<int32_t>{ID(path, 1), ID(path, 2)}), collected);
    // This looks in the map of live objects without loading, so the check cannot itself bring the
    // mesh in.
    EXPECT_NE(nullptr, FindObjectInInstanceIDMap(ID(path, 2)));
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(ID(path, 3)));
}
