/*
 * Checks how a mesh is loaded from a stored tile set, how references are packed and how tiles are
 * detached, attached and restored. The failure cases build a valid set, overwrite one field by its
 * byte offset and expect a fixed status. The later tests follow a slot through its life, where
 * each detach changes the salt so that old references stop resolving. The revision counter must
 * move with successful changes and stay put on refused ones.
 */
#include <cstring>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// Copies the bytes with memcpy since an offset need not suit the alignment of T. There is no
// bounds check: offset + sizeof(T) must lie within the vector.
template <typename T> void poke(std::vector<unsigned char>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The set header takes 40 bytes, and each tile's data follows an entry header of 8, whose second
// half at byte 44 is the data size.
constexpr size_t kFirstTileData = 40 + 8;

struct SetCase
{
    const char* name;
    size_t offset;
    uint32_t value;
    NavStatus expected;
};

class BadTileSet : public testing::TestWithParam<SetCase>
{
};

TEST_P(BadTileSet, AnswersItsStatusAndLeavesTheMeshEmpty)
{
    std::vector<unsigned char> set = BuildTileSet(Grid2x2());
    poke(set, GetParam().offset, GetParam().value);
    dtNavMesh mesh;
    EXPECT_EQ(mesh.initWithTileSet(set.data(), set.size()), GetParam().expected);
    // A set that fails at a later tile must not leave the earlier ones behind, so the tile table
    // itself is expected to be gone too.
    EXPECT_EQ(mesh.tileCount(), 0);
    EXPECT_EQ(mesh.maxTiles(), 0);
    EXPECT_EQ(mesh.revision(), 1u);
}

// The second tile's data starts this many bytes plus one 8 byte entry header after the first's.
const size_t kTileSize = BuildTileData(Grid2x2().params, Grid2x2().tiles[0]).size();

// The high bit marks failure and the low bits give the reason: 1 for a wrong magic, 2 for a wrong
// version, 8 for a value out of range, none for a repeated cell. In a tile, the header takes 104
// bytes, then come 9 vertices of 12 bytes, then the polygons, with vertex indices from byte 4 and
// neighbours from byte 16. SameCell sets the second tile's x to 0, which puts it in the first
// tile's cell.
INSTANTIATE_TEST_SUITE_P(
    Statuses, BadTileSet,
    testing::Values(SetCase{"SetMagic", 0, 0x12345678u, 0x80000001u},
                    SetCase{"SetVersion", 4, 2u, 0x80000002u},
                    SetCase{"TileMagic", kFirstTileData, 0x12345678u, 0x80000001u},
                    SetCase{"TileVersion", kFirstTileData + 4, 7u, 0x80000002u},
                    SetCase{"SameCell", kFirstTileData + 8 + (kTileSize + 8), 0u, 0x80000000u},
                    SetCase{"TooFewSaltBits", 32, 0x7FFFFFFFu, 0x80000008u},
                    SetCase{"TileCountBeyondBlob", 8, 0x10000000u, 0x80000008u},
                    SetCase{"NegativeTileCount", 8, 0xFFFFFFFFu, 0x80000008u},
                    SetCase{"DataSizeBeyondBlob", 44, 0x7FFFFFFFu, 0x80000008u},
                    SetCase{"DataSizeBelowHeader", 44, 103u, 0x80000008u},
                    SetCase{"NegativePolyCount", kFirstTileData + 24, 0xFFFFFFFFu, 0x80000008u},
                    SetCase{"PolyCountBeyondBits", kFirstTileData + 24, 9u, 0x80000008u},
                    SetCase{"VertCountBeyondData", kFirstTileData + 28, 100000u, 0x80000008u},
                    SetCase{"VertexIndex", kFirstTileData + 104 + 9 * 12 + 4, 40u, 0x80000008u},
                    SetCase{"NeighbourIndex", kFirstTileData + 104 + 9 * 12 + 16, 9u, 0x80000008u},
                    SetCase{"BorderSide", kFirstTileData + 104 + 9 * 12 + 16, 0x8009u, 0x80000008u}),
    [](const testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(TileSet, EveryTruncationFailsWithoutReadingPastTheBlob)
{
    const std::vector<unsigned char> set = BuildTileSet(Link(true));
    for (size_t size = 0; size < set.size(); ++size)
    {
        // Each cut gets a vector of its own size, so a read past the end leaves the allocation,
        // where a memory checker can see it. Size 0 is included, and the full set, which would
        // load, is not.
        std::vector<unsigned char> cut(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(size));
        dtNavMesh mesh;
        EXPECT_TRUE(NavStatusFailed(mesh.initWithTileSet(cut.data(), cut.size()))) << size;
        EXPECT_EQ(mesh.tileCount(), 0);
    }
}

TEST(TileSet, AStoredReferenceBeyondTheTileCountFailsTheSet)
{
    TileSetSpec spec = Grid2x2();
    // Slot 5 would fit the 8 tiles of the parameters, but the set stores only 4, and that count is
    // the limit for a stored reference.
    spec.params.maxTiles = 8;
    spec.tiles[1].storedRef = TileRefFor(spec.params, 1, 5);
    LoadedMesh loaded(spec);
    EXPECT_EQ(loaded.status, 0x80000004u);
    EXPECT_EQ(loaded.mesh.tileCount(), 0);
}

TEST(TileSet, NoTilesLoadsAnEmptyMesh)
{
    TileSetSpec spec = Quad1();
    spec.tiles.clear();
    LoadedMesh loaded(spec);
    EXPECT_EQ(loaded.status, kNavSuccess);
    EXPECT_EQ(loaded.mesh.tileCount(), 0);
}

TEST(TileSet, ReferenceBitsFollowTheStoredParameters)
{
    dtMeshParams params{};
    params.tileWidth = params.tileHeight = 1.0f;
    // 1000 tiles need 10 bits (1024) and 300 polygons need 9 (512), which leaves 32 - 10 - 9 = 13
    // for the salt. The table size of 4 passed below does not enter into it.
    params.maxTiles = 1000;
    params.maxPolys = 300;
    dtNavMesh mesh;
    ASSERT_EQ(mesh.initGrid(params, 4), kNavSuccess);
    EXPECT_EQ(mesh.tileBits(), 10);
    EXPECT_EQ(mesh.polyBits(), 9);
    EXPECT_EQ(mesh.saltBits(), 13);
}

TEST(TileSet, LookupSizeIsAQuarterOfTheTableRoundedUp)
{
    // The quarter is an integer division, then raised to a power of two and to at least 1: 9 / 4
    // is 2 and stays 2, while 1000 / 4 is 250 and becomes 256.
    const std::pair<int, int> cases[] = {{1, 1}, {4, 1}, {9, 2}, {1000, 256}};
    for (const auto& [maxTiles, size] : cases)
    {
        dtMeshParams params = Quad1().params;
        params.maxTiles = maxTiles;
        dtNavMesh mesh;
        ASSERT_EQ(mesh.initGrid(params, maxTiles), kNavSuccess);
        EXPECT_EQ(mesh.tileLookupSize(), size) << maxTiles;
    }
}

TEST(TileSet, TwoLayersOfACellAreBothFound)
{
    TileSetSpec spec = Quad1();
    spec.params.maxTiles = 2;
    spec.tiles.push_back(spec.tiles[0]);
    // The layer is what lets two tiles share a cell; with the same layer the second would be
    // refused as a duplicate.
    spec.tiles[1].layer = 1;
    LoadedMesh loaded(spec);
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtMeshTile* found[kMaxTilesPerCell];
    EXPECT_EQ(loaded.mesh.collectTilesAt(0, 0, found, kMaxTilesPerCell), 2);
    EXPECT_NE(loaded.mesh.findTileAt(0, 0, 1), nullptr);
}

TEST(References, ResolveAndReject)
{
    LoadedMesh loaded(Strip3());
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    EXPECT_EQ(loaded.mesh.resolvePolyRef(loaded.polyRef(0, 2), &tile, &poly), kNavSuccess);
    EXPECT_EQ(poly->area(), 0);
    // Reference 0 is the null reference and gets the bare failure. Polygon 3 lies just past the
    // last of three, and flipping bit 31 alters the salt, so both are reported as invalid values.
    EXPECT_EQ(loaded.mesh.resolvePolyRef(0, &tile, &poly), 0x80000000u);
    EXPECT_EQ(loaded.mesh.resolvePolyRef(loaded.polyRef(0, 3), &tile, &poly), 0x80000008u);
    EXPECT_EQ(loaded.mesh.resolvePolyRef(loaded.polyRef(0, 0) ^ (1u << 31), &tile, &poly), 0x80000008u);
}

TEST(References, DetachAndReattachChangeTheSalt)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtPolyHandle old = loaded.polyRef(1, 0);
    const dtPolyHandle tileRef = loaded.mesh.tileRefOf(loaded.mesh.tileAt(1));
    const uint32_t revision = loaded.mesh.revision();
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_EQ(loaded.mesh.detachTile(tileRef, &data, &size), kNavSuccess);
    // The tile came from the set, so there is no caller's buffer to hand back.
    EXPECT_EQ(data, nullptr);
    // The first detach has changed the slot's salt, so the same reference no longer names a tile.
    EXPECT_EQ(loaded.mesh.detachTile(tileRef, &data, &size), 0x80000008u);
    std::vector<unsigned char> tile = BuildTileData(Grid2x2().params, Grid2x2().tiles[1]);
    ASSERT_EQ(loaded.mesh.attachTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr), kNavSuccess);
    // One step for the detach and one for the attach; the refused detach in between does not
    // count.
    EXPECT_EQ(loaded.mesh.revision(), revision + 2);
    // The new tile sits in the same slot, and just the salt tells its references from the old
    // ones.
    EXPECT_FALSE(loaded.mesh.isPolyRefValid(old));
    EXPECT_TRUE(loaded.mesh.isPolyRefValid(loaded.polyRef(1, 0)));
    // The mesh works on the attached buffer itself and returns that pointer here. The vector is
    // destroyed before the mesh, being declared after it, so the tile has to be detached first.
    ASSERT_EQ(loaded.mesh.detachTile(loaded.mesh.tileRefOf(loaded.mesh.tileAt(1)), &data, &size),
              kNavSuccess);
    EXPECT_EQ(data, tile.data());
    EXPECT_EQ(size, static_cast<int>(tile.size()));
}

TEST(References, TheLargestSaltWrapsToOne)
{
    TileSetSpec spec = Quad1();
    // The probe is there to tell how many salt bits these parameters leave; all of them set is the
    // largest salt.
    dtNavMesh probe;
    dtMeshParams params = spec.params;
    ASSERT_EQ(probe.initGrid(params, 1), kNavSuccess);
    spec.tiles[0].storedRef = TileRefFor(params, (1u << probe.saltBits()) - 1, 0);
    LoadedMesh loaded(spec);
    ASSERT_EQ(loaded.status, kNavSuccess);
    ASSERT_EQ(loaded.mesh.detachTile(loaded.mesh.tileRefOf(loaded.mesh.tileAt(0)), nullptr, nullptr),
              kNavSuccess);
    // The salt skips 0, because salt 0 with tile 0 and polygon 0 would make the null reference.
    EXPECT_EQ(loaded.mesh.tileAt(0)->salt, 1u);
}

TEST(TileSet, RestoreBringsBackTheEntryNamingTheSlot)
{
    // Stored in reverse: entry 0 names slot 3.
    TileSetSpec spec = Grid2x2();
    for (int i = 0; i < 4; ++i)
        spec.tiles[i].storedRef = TileRefFor(spec.params, 1, static_cast<uint32_t>(3 - i));
    LoadedMesh loaded(spec);
    ASSERT_EQ(loaded.status, kNavSuccess);
    ASSERT_EQ(loaded.mesh.detachTile(loaded.mesh.tileRefOf(loaded.mesh.tileAt(3)), nullptr, nullptr),
              kNavSuccess);
    EXPECT_EQ(loaded.mesh.restoreTileFromSet(loaded.set.data(), loaded.set.size(), 3), kNavSuccess);
    ASSERT_NE(loaded.mesh.tileAt(3)->header, nullptr);
    // Entry 0 holds tile (0, 0) and names slot 3. Choosing the entry by its position would have
    // brought back tile (1, 1).
    EXPECT_EQ(loaded.mesh.tileAt(3)->header->x, 0);
    EXPECT_EQ(loaded.mesh.tileAt(3)->header->y, 0);
    // Slot 2 is still occupied, so this restore replaces its tile and the count stays at 4. Slot 4
    // does not exist and is refused.
    EXPECT_EQ(loaded.mesh.restoreTileFromSet(loaded.set.data(), loaded.set.size(), 2), kNavSuccess);
    EXPECT_EQ(loaded.mesh.tileCount(), 4);
    EXPECT_EQ(loaded.mesh.restoreTileFromSet(loaded.set.data(), loaded.set.size(), 4), 0x80000000u);
}

TEST(TileSet, AFailedRestoreKeepsTheCurrentTile)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    std::vector<unsigned char> broken = loaded.set;
    poke(broken, kFirstTileData + 28, 100000u);
    const dtPolyHandle ref = loaded.polyRef(0, 0);
    EXPECT_EQ(loaded.mesh.restoreTileFromSet(broken.data(), broken.size(), 0), 0x80000008u);
    // The old reference still resolves, so the slot kept its salt: the stored data has to be
    // checked before the current tile is given up.
    EXPECT_TRUE(loaded.mesh.isPolyRefValid(ref));
    EXPECT_EQ(loaded.mesh.tileCount(), 4);
}

TEST(TileSet, AttachRejectsTooManyPolygonsForTheReferenceBits)
{
    LoadedMesh loaded(Quad1());
    ASSERT_EQ(loaded.status, kNavSuccess);
    // A 3 x 3 grid has 9 polygons, while the references of this mesh have room for 4 indices.
    TileSpec tile = GridTile(Quad1().params, 1, 0, 3, false);
    std::vector<unsigned char> data = BuildTileData(Quad1().params, tile);
    EXPECT_EQ(loaded.mesh.attachTile(data.data(), static_cast<int>(data.size()), 0, 0, nullptr), 0x80000008u);
}
} // namespace
