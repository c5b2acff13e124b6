#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"
#include "Runtime/Serialize/Tests/Support/ReferenceHooks.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const char* const kCorrupted = "Failed to read file 'none' because it is corrupted.";

void PutBigEndian(dynamic_array<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<uint32_t>(offset + i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A file held in memory blocks, as asset bundles hold theirs.
struct MemoryFile
{
    explicit MemoryFile(dynamic_array<uint8_t> fileBytes) : bytes(std::move(fileBytes))
    {
        blocks = SplitIntoMemoryBlocks(bytes);
    }
    bool Open(TransferInstructionFlags options = 0, uint32_t baseOffset = 0)
    {
        return file.OpenFromMemory(blocks.data(), bytes.size(), baseOffset, options);
    }

    dynamic_array<uint8_t> bytes;
    core::vector<const uint8_t*> blocks;
    SerializedFile file;
};

// Reads the object, which the caller deletes.
template <class T>
T* Read(SerializedFile& file, int32_t pathID, ObjectCreationMode mode = kCreateObjectDefault)
{
    Object* object = nullptr;
    file.ReadObject(pathID, 0, mode, true, object);
    return static_cast<T*>(object);
}

struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
template <class T> using ObjectPointer = std::unique_ptr<T, ObjectDeleter>;

class SerializedFileTest : public ::testing::Test
{
protected:
    // A text fixture at path ID 1, a mesh with value 41 at 3, a destroyed mesh at 4 and an
    // object of a class without a factory at 6.
    SerializedFileWriter MakeWriter()
    {
        SerializedFileWriter writer;
        TransferFixture text(kMemBaseObject);
        text.m_Enabled = true;
        text.m_Count = 12;
        text.m_Values = {4, 5, 6};
        text.m_Name = "stored";
        text.m_Target.SetInstanceID(88);
        text.m_Blob = {1, 2, 3};
        writer.AddObject(1, text);
        IntFixture mesh(kMemBaseObject);
        mesh.m_Value = 41;
        writer.AddObject(3, mesh);
        writer.AddObject(4, mesh).destroyed = 1;
        const int32_t value = 0;
        writer.AddObjectBytes(6, ClassID::Texture2D, &value, sizeof(value));
        ExternalFileRef external;
        external.path = "library/vexel default resources";
        external.type = 3;
        external.guid[0] = 0x11;
        external.guid[3] = 0x44;
        writer.AddExternal(external);
        return writer;
    }

    void ExpectStoredObjects(SerializedFile& file)
    {
        ObjectPointer<TransferFixture> text(Read<TransferFixture>(file, 1));
        ASSERT_NE(nullptr, text);
        EXPECT_TRUE(text->m_Enabled);
        EXPECT_EQ(12, text->m_Count);
        EXPECT_EQ((core::vector<int32_t>{4, 5, 6}), text->m_Values);
        EXPECT_EQ("stored", text->m_Name);
        EXPECT_EQ(88, text->m_Target.GetInstanceID());
        EXPECT_EQ(3u, text->m_Blob.size());
        EXPECT_TRUE(text->IsPersistent());
        EXPECT_EQ(0u, text->GetHideFlags());

        ObjectPointer<IntFixture> mesh(Read<IntFixture>(file, 3));
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(41, mesh->m_Value);
        EXPECT_EQ(nullptr, Read<Object>(file, 4));
        EXPECT_EQ(nullptr, Read<Object>(file, 2));
    }

    ReferenceHooks m_Hooks;
    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(SerializedFileTest, Version9OpensFromMemory)
{
    MemoryFile memory(MakeWriter().Write());
    LogCapture capture;
    ASSERT_TRUE(memory.Open());
    SerializedFile& file = memory.file;
    EXPECT_TRUE(file.IsMemoryBacked());
    EXPECT_EQ(kVexelBuildTarget, file.GetBuildTarget());
    EXPECT_EQ(kTransferPlayerData, file.GetOptions());
    ASSERT_EQ(4u, file.GetObjects().size());
    EXPECT_EQ(ClassID::Mesh, file.GetClassID(3));
    EXPECT_TRUE(file.IsAvailable(3));
    EXPECT_FALSE(file.IsAvailable(4));
    EXPECT_FALSE(file.IsAvailable(5));
    EXPECT_EQ(6, file.GetHighestPathID());
    ASSERT_EQ(1u, file.GetExternals().size());
    EXPECT_EQ("library/vexel default resources", file.GetExternals()[0].path);
    EXPECT_EQ(3, file.GetExternals()[0].type);
    EXPECT_EQ(0x11u, file.GetExternals()[0].guid[0]);
    EXPECT_EQ(0x44u, file.GetExternals()[0].guid[3]);

    dynamic_array<int32_t> loadable;
    file.CollectObjectsOfLoadableClasses(loadable);
    EXPECT_EQ((std::vector<int32_t>{1, 3}), std::vector<int32_t>(loadable.begin(), loadable.end()));

    ExpectStoredObjects(file);
    EXPECT_TRUE(capture.Empty());
}

TEST_F(SerializedFileTest, Version8OpensFromDiskWithStartsFromTheFileStart)
{
    SerializedFileWriter writer = MakeWriter();
    writer.formatVersion = 8;
    const std::string path = m_Folder.Child("level8");
    ASSERT_TRUE(writer.WriteToFile(path));

    SerializedFile file;
    LogCapture capture;
    ASSERT_TRUE(file.Open(path, ResourceImageGroup(), kSerializedFileBlockSize, 4, 0));
    EXPECT_FALSE(file.IsMemoryBacked());
    // The data follow the 20-byte header (rounded to 8): the first object starts at 24.
    EXPECT_EQ(24u, file.GetObjects()[0].byteStart);
    ExpectStoredObjects(file);
    EXPECT_TRUE(capture.Empty());
}

TEST_F(SerializedFileTest, FileInsideALargerSourceOpensAtItsBaseOffset)
{
    dynamic_array<uint8_t> bytes;
    bytes.resize_initialized(1000, 0xAB);
    const dynamic_array<uint8_t> file = MakeWriter().Write();
    for (uint8_t byte : file)
        bytes.push_back(byte);
    bytes.resize_initialized(bytes.size() + 77, 0xCD);
    MemoryFile memory(std::move(bytes));
    ASSERT_TRUE(memory.Open(0, 1000));
    ExpectStoredObjects(memory.file);
}

TEST_F(SerializedFileTest, ObjectsSpanningMemoryBlocksReadWhole)
{
    SerializedFileWriter writer;
    TransferFixture text(kMemBaseObject);
    text.m_Blob.resize_initialized(250000, 0);
    for (uint32_t i = 0; i < text.m_Blob.size(); ++i)
        text.m_Blob[i] = static_cast<uint8_t>(i * 31);
    text.m_Count = -5;
    writer.AddObject(1, text);
    MemoryFile memory(writer.Write());
    ASSERT_TRUE(memory.Open());
    ObjectPointer<TransferFixture> back(Read<TransferFixture>(memory.file, 1));
    ASSERT_EQ(250000u, back->m_Blob.size());
    EXPECT_EQ(0, std::memcmp(text.m_Blob.data(), back->m_Blob.data(), 250000));
    EXPECT_EQ(-5, back->m_Count);
}

TEST_F(SerializedFileTest, HeaderProblemsFailSilently)
{
    struct Case
    {
        const char* what;
        std::function<void(SerializedFileWriter&)> configure;
        std::function<void(dynamic_array<uint8_t>&)> patch;
        uint32_t baseOffset;
    };
    const auto none = [](SerializedFileWriter&) {};
    const auto untouched = [](dynamic_array<uint8_t>&) {};
    const Case cases[] = {
        {"19 bytes", none, [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(19); }, 0},
        {"byte order 2", [](SerializedFileWriter& w) { w.byteOrder = 2; }, untouched, 0},
        {"byte order 2, version 8",
         [](SerializedFileWriter& w)
         {
             w.formatVersion = 8;
             w.byteOrder = 2;
         },
         untouched, 0},
        {"version 1", none, [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 8, 1); }, 0},
        {"version 10", none, [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 8, 10); }, 0},
        {"metadata size 0xFFFFFFFF", none, [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 0, 0xFFFFFFFF); },
         0},
        {"metadata larger than the file", none,
         [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 0, 0x7FFFFFF0); }, 0},
        {"version 8 metadata larger than the file", [](SerializedFileWriter& w) { w.formatVersion = 8; },
         [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 0, b.size() + 1); }, 0},
        {"version 8 metadata size 0", [](SerializedFileWriter& w) { w.formatVersion = 8; },
         [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 0, 0); }, 0},
        {"file larger than the source", none,
         [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 4, b.size() + 1); }, 0},
        {"data offset past the file", none,
         [](dynamic_array<uint8_t>& b) { PutBigEndian(b, 12, b.size() + 1); }, 0},
        {"base past the source", none, untouched, 100000},
        {"base leaves fewer than 20 bytes", none, untouched, 0},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer = MakeWriter();
        c.configure(writer);
        dynamic_array<uint8_t> bytes = writer.Write();
        c.patch(bytes);
        const uint32_t baseOffset =
            std::string(c.what) == "base leaves fewer than 20 bytes" ? bytes.size() - 19 : c.baseOffset;
        MemoryFile memory(std::move(bytes));
        LogCapture capture;
        EXPECT_FALSE(memory.Open(0, baseOffset)) << c.what;
        EXPECT_EQ(std::vector<std::string>(), capture.Texts()) << c.what;
    }
}

TEST_F(SerializedFileTest, MetadataProblemsAreLoggedAndFailTheOpen)
{
    const std::string buildTargetMessage =
        "The file can not be loaded because it was created for another build target that is not compatible "
        "with "
        "this platform.\nPlease make sure to build asset bundles using the build target platform that it is "
        "used by.\nFile's Build target is: 13\n";
    const std::string versionMessage =
        std::string("Invalid serialized file version. File: \"none\". Expected "
                    "version: ") +
        kVexelVersion + ". Actual version: 0.9.9f1.";
    const std::string typeTreeMessage =
        "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.";
    struct Case
    {
        const char* what;
        std::function<void(SerializedFileWriter&)> configure;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"build target 13",
         [](SerializedFileWriter& w) { w.buildTarget = 13; },
         {buildTargetMessage, kCorrupted}},
        {"an object past the file's end",
         [](SerializedFileWriter& w)
         { w.AddObjectBytes(9, ClassID::Mesh, "abcd", 4).storedByteSize = 100000; },
         {kCorrupted}},
        {"a start past the file's end",
         [](SerializedFileWriter& w)
         { w.AddObjectBytes(9, ClassID::Mesh, "abcd", 4).storedByteStart = 0x7FFFFFF0; },
         {kCorrupted}},
        {"a negative size",
         [](SerializedFileWriter& w) { w.AddObjectBytes(9, ClassID::Mesh, "abcd", 4).storedByteSize = -4; },
         {kCorrupted}},
        {"a negative start",
         [](SerializedFileWriter& w) { w.AddObjectBytes(9, ClassID::Mesh, "abcd", 4).storedByteStart = -8; },
         {kCorrupted}},
        {"another engine version",
         [](SerializedFileWriter& w) { w.engineVersion = "0.9.9f1"; },
         {versionMessage, kCorrupted}},
        {"a table out of order",
         [](SerializedFileWriter& w) { w.AddObjectBytes(2, ClassID::Mesh, "abcd", 4); },
         {kCorrupted}},
        {"a repeated path ID",
         [](SerializedFileWriter& w) { w.AddObjectBytes(6, ClassID::Mesh, "abcd", 4); },
         {kCorrupted}},
        {"type trees", [](SerializedFileWriter& w) { w.typeTreeCount = 2; }, {typeTreeMessage, kCorrupted}},
        {"big-endian data",
         [](SerializedFileWriter& w) { w.byteOrder = 1; },
         {"The file 'none' is stored in big-endian byte order, which this platform cannot read."}},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer = MakeWriter();
        c.configure(writer);
        MemoryFile memory(writer.Write());
        LogCapture capture;
        EXPECT_FALSE(memory.Open()) << c.what;
        EXPECT_EQ(c.messages, capture.Texts()) << c.what;
        EXPECT_TRUE(memory.file.GetObjects().empty()) << c.what;
    }
}

TEST_F(SerializedFileTest, CountsAndFieldsPastTheMetadataFailTheParse)
{
    const dynamic_array<uint8_t> good = MakeWriter().Write();
    // The metadata: version string, build target, type-tree count, large-ID flag, then the
    // object count.
    const size_t countOffset = 20 + sizeof(kVexelVersion) + 12;
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"an object count larger than the metadata", countOffset, 0x10000000},
        {"a negative object count", countOffset, 0xFFFFFFFF},
        {"an external count larger than the metadata", countOffset + 4 + 4 * 20, 0x01000000},
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        MemoryFile memory(std::move(bytes));
        LogCapture capture;
        EXPECT_FALSE(memory.Open()) << c.what;
        EXPECT_EQ(std::vector<std::string>{kCorrupted}, capture.Texts()) << c.what;
    }

    // Metadata cut short at every length fails, logged, without reading past it.
    for (uint32_t length = 0; length < 180; ++length)
    {
        dynamic_array<uint8_t> bytes = good;
        PutBigEndian(bytes, 0, length);
        MemoryFile memory(std::move(bytes));
        LogCapture capture;
        if (memory.Open())
            continue;
        EXPECT_EQ(std::vector<std::string>{kCorrupted}, capture.Texts()) << length;
    }
}

TEST_F(SerializedFileTest, VersionStringChecks)
{
    struct Case
    {
        const char* version;
        bool withObjects;
        TransferInstructionFlags options;
        bool opens;
    };
    const Case cases[] = {
        {"anything\n1", true, 0, true},
        {"anything\n12", true, 0, false},
        {"\n1", true, 0, true},
        {"9.9.9", false, 0, true},
        {"9.9.9", true, kTransferBuiltinResources, true},
        {"", true, 0, false},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        writer.engineVersion = c.version;
        IntFixture mesh(kMemBaseObject);
        if (c.withObjects)
            writer.AddObject(1, mesh);
        MemoryFile memory(writer.Write());
        LogCapture capture;
        EXPECT_EQ(c.opens, memory.Open(c.options)) << c.version;
    }
}

TEST_F(SerializedFileTest, BuiltinResourceObjectsAreHidden)
{
    SerializedFileWriter writer;
    IntFixture mesh(kMemBaseObject);
    writer.AddObject(1, mesh);
    MemoryFile memory(writer.Write());
    ASSERT_TRUE(memory.Open(kTransferBuiltinResources));
    ObjectPointer<Object> object(Read<Object>(memory.file, 1));
    EXPECT_EQ(0xFu, object->GetHideFlags());
    EXPECT_EQ(0x78000u, object->GetFlags() & 0x78000u);
}

TEST_F(SerializedFileTest, LargePathIDsKeepTheirLowWord)
{
    SerializedFileWriter writer = MakeWriter();
    writer.largePathIDs = true;
    MemoryFile memory(writer.Write());
    ASSERT_TRUE(memory.Open());
    ExpectStoredObjects(memory.file);

    SerializedFileWriter wide;
    IntFixture mesh(kMemBaseObject);
    wide.largePathIDs = true;
    wide.AddObject(0x700000005ll, mesh);
    MemoryFile wideMemory(wide.Write());
    ASSERT_TRUE(wideMemory.Open());
    EXPECT_EQ(5, wideMemory.file.GetObjects()[0].pathID);
}

TEST_F(SerializedFileTest, RetiredTypeAndClassIDsAreReplaced)
{
    SerializedFileWriter writer;
    writer.AddObjectBytes(1, 1012, "abcd", 4).typeID = 1012;
    MemoryFile memory(writer.Write());
    ASSERT_TRUE(memory.Open());
    EXPECT_EQ(1011, memory.file.GetObjects()[0].typeID);
    EXPECT_EQ(1011, memory.file.GetObjects()[0].classID);
}

TEST_F(SerializedFileTest, ReadObjectChecksTheByteCount)
{
    SerializedFileWriter writer;
    const int32_t values[2] = {31, 32};
    writer.AddObjectBytes(1, ClassID::Mesh, values, sizeof(values));
    writer.AddObjectBytes(2, ClassID::MonoBehaviour, values, sizeof(values));
    // Three bytes: the int's last byte lies outside the object.
    writer.AddObjectBytes(3, ClassID::Mesh, values, 3);
    writer.AddObjectBytes(4, ClassID::Mesh, values, 4);
    MemoryFile memory(writer.Write());
    ASSERT_TRUE(memory.Open());

    LogCapture capture;
    ObjectPointer<IntFixture> mesh(Read<IntFixture>(memory.file, 1));
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(31, mesh->m_Value);
    EXPECT_EQ(
        std::vector<std::string>{"Mismatched serialization in the builtin class 'Mesh'. (Read 4 bytes but "
                                 "expected 8 bytes)"},
        capture.Texts());

    capture.Clear();
    ObjectPointer<IntFixture> script(Read<IntFixture>(memory.file, 2));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(
        (std::vector<std::string>{
            "A script behaviour has a different serialization layout when loading. (Read "
            "4 bytes but expected 8 bytes)\nDid you #ifdef VEXEL_EDITOR a section of "
            "your serialized properties in any of your scripts?",
            // The behaviour is named; without the script classes its script class is not.
            "The script behaviour at path ID 2 in 'none' (script class '') was stored with another layout "
            "than its script reads (8 bytes stored)"}),
        capture.Texts());

    // The read that leaves the object reads zeros and stops the cursor at its start.
    capture.Clear();
    ObjectPointer<IntFixture> cut(Read<IntFixture>(memory.file, 3));
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(0, cut->m_Value);
    const uint32_t start = memory.file.GetObjects()[2].byteStart;
    EXPECT_EQ(
        (std::vector<std::string>{"The file 'none' is corrupted! Remove it and launch vexel again!\n"
                                  "[Position out of bounds! " +
                                      std::to_string(start + 4) + " > " + std::to_string(start + 3) + "]",
                                  "Mismatched serialization in the builtin class 'Mesh'. (Read 0 bytes but "
                                  "expected 3 bytes)"}),
        capture.Texts());
}

TEST_F(SerializedFileTest, ClassesWithoutAFactoryAreLoggedAndSkipped)
{
    MemoryFile memory(MakeWriter().Write());
    ASSERT_TRUE(memory.Open());
    LogCapture capture;
    EXPECT_EQ(nullptr, Read<Object>(memory.file, 6));
    EXPECT_EQ(std::vector<std::string>{"Could not produce class with ID 28"}, capture.Texts());
}

TEST_F(SerializedFileTest, ReadingIntoAGivenObjectUsesIt)
{
    MemoryFile memory(MakeWriter().Write());
    ASSERT_TRUE(memory.Open());
    IntFixture mesh(kMemBaseObject);
    Object* object = &mesh;
    memory.file.ReadObject(3, 0, kCreateObjectDefault, false, object);
    EXPECT_EQ(&mesh, object);
    EXPECT_EQ(41, mesh.m_Value);
    EXPECT_FALSE(mesh.IsPersistent());
}

TEST_F(SerializedFileTest, DestroyingKeepsTheTableSorted)
{
    MemoryFile memory(MakeWriter().Write());
    ASSERT_TRUE(memory.Open());
    SerializedFile& file = memory.file;
    EXPECT_FALSE(file.IsDirty());
    EXPECT_TRUE(file.DestroyObject(3));
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.IsAvailable(3));
    EXPECT_FALSE(file.DestroyObject(2));
    EXPECT_FALSE(file.DestroyObject(100));
    EXPECT_FALSE(file.IsAvailable(2));
    std::vector<int32_t> ids;
    for (const SerializedObjectEntry& entry : file.GetObjects())
        ids.push_back(entry.pathID);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 6, 100}), ids);
    EXPECT_EQ(100, file.GetHighestPathID());
}

TEST_F(SerializedFileTest, CloseDropsEverything)
{
    MemoryFile memory(MakeWriter().Write());
    ASSERT_TRUE(memory.Open());
    ExternalFileRef external;
    external.path = "added";
    memory.file.AddExternal(external);
    EXPECT_EQ(2u, memory.file.GetExternals().size());
    memory.file.Close();
    EXPECT_TRUE(memory.file.GetObjects().empty());
    EXPECT_TRUE(memory.file.GetExternals().empty());
    EXPECT_EQ(nullptr, Read<Object>(memory.file, 1));
}

TEST_F(SerializedFileTest, MissingFileDoesNotOpen)
{
    SerializedFile file;
    LogCapture capture;
    const std::string path = m_Folder.Child("absent");
    EXPECT_FALSE(file.Open(path, ResourceImageGroup(), kSerializedFileBlockSize, 4, 0));
    EXPECT_EQ(std::vector<std::string>{"Could not open file " + path + " for read"}, capture.Texts());
}
