// The NavMesh asset's stored form: inline, its type tree, its references, and the arrays
// from a resource image.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/NavMesh/Tests/NavMeshTestSupport.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Returns the bytes a transfer without flags writes for the object, as a std::vector so that
// EXPECT_EQ can compare two results directly.
std::vector<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(object, bytes, kNoTransferInstructionFlags);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Takes the place of the ID mapping in a remap transfer. It notes each instance ID in visiting
// order and answers with the ID plus 1000, so a reference that held 11 must hold 1011 afterwards:
// a test sees both that it was visited and that the answer was written back.
class RecordingFunctor final : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

using NavMeshStorageTest = NavMeshAssetTest;

TEST_F(NavMeshStorageTest, StoresNameMeshBytesAlignedThenHeightmaps)
{
    // Five mesh bytes and a five-letter name are not multiples of four, so the padding after each
    // of them shows in the result.
    NavMesh& mesh = NewNavMesh({1, 2, 3, 4, 5});
    mesh.SetName("Scene");
    mesh.GetHeightmaps().push_back({Vector3f(1.0f, 2.0f, 3.0f), 42});
    ExpectedBytes expected;
    expected.Int(5).Text("Scene").Align();
    expected.Int(5).Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Align();
    // One element follows the count: three floats for the position, then the reference as two
    // ints. Without file references the first int carries the instance ID, 42, and the second is
    // 0.
    expected.Int(1).Float(1.0f).Float(2.0f).Float(3.0f).Int(42).Int(0);
    const std::vector<uint8_t> bytes = Write(mesh);
    EXPECT_EQ(expected.bytes, bytes);

    // The way back: a second, empty asset reads the bytes and must write the same ones again, so
    // nothing is lost or reordered on reading.
    NavMesh& copy = NewNavMesh();
    dynamic_array<uint8_t> stored;
    stored.assign(bytes.begin(), bytes.end());
    ReadObjectFromMemory(copy, stored, kNoTransferInstructionFlags);
    EXPECT_EQ(bytes, Write(copy));
    EXPECT_EQ(42, copy.GetHeightmaps()[0].terrainData);
    DestroyNavMesh(copy);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshStorageTest, TheTypeTreeNamesTheArraysAndTheirElements)
{
    // Both arrays are empty here and their element nodes are still expected, since the tree
    // describes the types and not the contents.
    NavMesh& mesh = NewNavMesh();
    TypeTreeNode tree;
    GenerateTypeTree(mesh, tree, kNoTransferInstructionFlags);
    std::vector<std::string> rows = DescribeTree(tree, true);
    // After the name's nodes.
    const auto from =
        std::find_if(rows.begin(), rows.end(),
                     [](const std::string& row) { return row.find("m_MeshData") != std::string::npos; });
    ASSERT_NE(from, rows.end());
    // The vector and Array rows have size -1 because their length depends on the data. The 20 of
    // HeightmapData is the sum of its children: 12 for the three floats and 8 for the two ints of
    // the reference.
    EXPECT_EQ((std::vector<std::string>{
                  "1 vector m_MeshData -1 32768",
                  "2 Array Array -1 16384",
                  "3 int size 4 0",
                  "3 UInt8 data 1 0",
                  "1 vector m_Heightmaps -1 0",
                  "2 Array Array -1 0",
                  "3 int size 4 0",
                  "3 HeightmapData data 20 0",
                  "4 Vector3f position 12 2097152",
                  "5 float x 4 2097152",
                  "5 float y 4 2097152",
                  "5 float z 4 2097152",
                  "4 PPtr<Object> terrainData 8 0",
                  "5 int m_FileID 4 1",
                  "5 int m_PathID 4 1",
              }),
              std::vector<std::string>(from, rows.end()));
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshStorageTest, TheRemapperVisitsOnlyTheTerrainReferences)
{
    // The mesh bytes and positions hold values other than the two IDs, so a remapper that strayed
    // into them would add entries to the functor's list or change the values checked below.
    NavMesh& mesh = NewNavMesh({7, 7, 7, 7});
    mesh.GetHeightmaps().push_back({Vector3f(9.0f, 9.0f, 9.0f), 11});
    mesh.GetHeightmaps().push_back({Vector3f(8.0f, 8.0f, 8.0f), 12});
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, true);
    transfer.SetGenerateIDFunctor(&functor);
    mesh.VirtualTransferRemapPPtrs(transfer);
    EXPECT_EQ((std::vector<int32_t>{11, 12}), functor.seen);
    EXPECT_EQ(1011, mesh.GetHeightmaps()[0].terrainData);
    EXPECT_EQ(9.0f, mesh.GetHeightmaps()[0].position.x);
    EXPECT_EQ(7, mesh.GetMeshData()[3]);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshStorageTest, FromAResourceImageTheMeshBytesAreMappedAndTheHeightmapsCopied)
{
    const std::vector<unsigned char> tileSet = BuildTileSet(Quad1());
    // One heightmap as the image holds it: 16 bytes, with the reference as a single instance ID,
    // whereas the inline form takes 20 bytes with a two-int reference.
    struct Record
    {
        float position[3];
        int32_t terrainData;
    } heightmap = {{1.0f, 2.0f, 3.0f}, 55};
    std::vector<uint8_t> image(tileSet.begin(), tileSet.end());
    // Pads the tile set so that the heightmaps start at a multiple of 16; a set of 100 bytes would
    // put them at offset 112.
    while (image.size() % 16 != 0)
        image.push_back(0);
    const uint32_t heightmapOffset = static_cast<uint32_t>(image.size());
    image.resize(image.size() + sizeof(heightmap));
    std::memcpy(image.data() + heightmapOffset, &heightmap, sizeof(heightmap));

    const std::string base = testing::TempDir() + "navmesh_image_level";
    std::FILE* file = std::fopen((base + ".res").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(image.data(), 1, image.size(), file);
    std::fclose(file);

    // What is left in the stream when the arrays live in the image: an empty name, then a count
    // and an image offset for each array. The tile set starts at 0 and the single heightmap right
    // after the padding.
    ExpectedBytes stored;
    stored.Int(0);
    stored.Int(static_cast<int32_t>(tileSet.size())).Int(0);
    stored.Int(1).Int(static_cast<int32_t>(heightmapOffset));
    ResourceImageFiles images(base);
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.bytes.begin(), stored.bytes.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    CachedBlockReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, bytes.size());
    reader.SetResourceImageGroup(images.GetGroup());
    NavMesh& mesh = NewNavMesh();
    // The arrays are looked up in the active image, so it has to be set before the read; the read
    // itself must leave none active, as checked below.
    reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    mesh.VirtualTransferRead(transfer);
    // The whole stream is used up: five ints, 20 bytes.
    EXPECT_EQ(reader.End(), bytes.size());
    EXPECT_EQ(nullptr, reader.GetActiveResourceImage());
    ASSERT_EQ(tileSet.size(), mesh.GetMeshData().size());
    // The array does not own its memory: it points into the image, which therefore has to stay
    // loaded as long as the asset uses it.
    EXPECT_FALSE(mesh.GetMeshData().owns_data());
    EXPECT_EQ(0, std::memcmp(tileSet.data(), mesh.GetMeshData().data(), tileSet.size()));
    ASSERT_EQ(1u, mesh.GetHeightmaps().size());
    EXPECT_TRUE(mesh.GetHeightmaps().owns_data());
    EXPECT_EQ(2.0f, mesh.GetHeightmaps()[0].position.y);
    // Without file references the stored value is the instance ID.
    EXPECT_EQ(55, mesh.GetHeightmaps()[0].terrainData);
    mesh.Create();
    EXPECT_NE(nullptr, mesh.GetQuery());
    EXPECT_NE(nullptr, mesh.GetHeightMeshQuery());
    // The image is left as it was.
    const ResourceImage* loaded = images.GetGroup().images[ResourceImageGroup::kResourceImageLoaded];
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0, std::memcmp(loaded->GetData() + heightmapOffset, &heightmap, sizeof(heightmap)));
    // The same address, not just equal content: Create has built its queries without replacing the
    // mapped array by a copy.
    EXPECT_EQ(loaded->GetData(), mesh.GetMeshData().data());
    // The asset goes before the image it maps.
    DestroyNavMesh(mesh);
    std::remove((base + ".res").c_str());
}
} // namespace
