/*
 * Parses a block of 32-bit words into objects, gates and cells, answers visibility queries on them
 * by plain linear scans, and writes the same format for tests. ReadData does its checking at load,
 * and the queries rely on it for the dependency numbers they use. A query first finds the eye's
 * cell; that cell's bit sets and gate dependencies decide what is seen, and the frustum planes
 * narrow the result. The query object holds bare pointers to the loaded data and to the caller's
 * gate words, so both must outlive its use.
 */
#include "Runtime/Graphics/Scene/Testing/TestOcclusionKit.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Geometry/Intersection.h"

struct OcclusionData
{
    // The block as loaded, kept so that GetBytes gives back exactly what LoadData received.
    std::vector<uint8_t> bytes;
    // After a load the cells in here have their boxes and dependencies, but visibleObjects and
    // visibleCells stay empty: the loaded sets are in the two bit vectors below, indexed by the
    // same cell number.
    TestOcclusionData content;
    // Per cell, a word per 32 objects and per 32 cells.
    std::vector<std::vector<uint32_t>> visibleObjectBits;
    std::vector<std::vector<uint32_t>> visibleCellBits;
};

struct OcclusionQuery
{
    const OcclusionData* data = nullptr;
    // Null until the scene hands its gate bits over: every gate open.
    const uint32_t* gateStates = nullptr;
};

namespace
{
constexpr uint32_t kMagic = 0x434F5856; // "VXOC"
constexpr uint32_t kVersion = 1;
constexpr size_t kObjectWords = 7;
constexpr size_t kBoxWords = 6;

// Rounds up: 0 bits take no word, 32 take one and 33 take two.
size_t BitWords(size_t count)
{
    return (count + 31) / 32;
}

// An index past the stored words reads as not set. Index 37 is bit 5 of word 1.
bool TestBit(const std::vector<uint32_t>& bits, size_t index)
{
    return index / 32 < bits.size() && (bits[index / 32] & (1u << (index % 32))) != 0;
}

// Reads whole words from the block; every read is checked against what remains.
class WordReader
{
public:
    WordReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Words(size / 4) {}

    size_t Remaining() const { return m_Words - m_Next; }
    bool Read(uint32_t& value)
    {
        if (m_Next >= m_Words)
            return false;
        // Copied rather than read through a cast pointer, because a byte block carries no promise
        // of word alignment.
        std::memcpy(&value, m_Bytes + m_Next * 4, 4);
        ++m_Next;
        return true;
    }
    bool ReadFloat(float& value)
    {
        uint32_t word = 0;
        if (!Read(word))
            return false;
        std::memcpy(&value, &word, 4);
        return true;
    }
    // The && chain fixes the word order, minimum before maximum, which AppendBox writes in the
    // same way. If the block runs out midway, the box is left partly filled.
    bool ReadBox(MinMaxAABB& box)
    {
        return ReadFloat(box.m_Min.x) && ReadFloat(box.m_Min.y) && ReadFloat(box.m_Min.z) &&
               ReadFloat(box.m_Max.x) && ReadFloat(box.m_Max.y) && ReadFloat(box.m_Max.z);
    }
    // A count of records of `words` words each that the rest of the block can hold.
    bool ReadCount(uint32_t& count, size_t words)
    {
        // The product is taken in 64 bits so that a huge count cannot wrap and pass. Callers
        // resize their vectors by the count only after this check, which ties the allocation to
        // the block's size. With 20 words left and 7 per record, a count of 2 passes (14) and 3
        // fails (21).
        return Read(count) && uint64_t{count} * words <= Remaining();
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Words;
    size_t m_Next = 0;
};

// With a count of 40 the set takes two words, and a bit set at position 8 or higher in the second
// one makes the read fail. A multiple of 32 has no spare bits, so that test is skipped.
bool ReadBits(WordReader& reader, size_t count, std::vector<uint32_t>& bits)
{
    bits.resize(BitWords(count));
    for (uint32_t& word : bits)
        if (!reader.Read(word))
            return false;
    // Bits past the count name nothing.
    if (count % 32 != 0 && !bits.empty() && (bits.back() >> (count % 32)) != 0)
        return false;
    return true;
}

// Reads in the order ToBytes writes, each count standing directly before its records. On false the
// data is left half filled, and LoadData deletes it.
bool ReadData(const uint8_t* bytes, size_t size, OcclusionData& data)
{
    if (size % 4 != 0)
        return false;
    WordReader reader(bytes, size);
    uint32_t magic = 0;
    uint32_t version = 0;
    uint32_t objectCount = 0;
    uint32_t gateCount = 0;
    uint32_t cellCount = 0;
    if (!reader.Read(magic) || magic != kMagic || !reader.Read(version) || version != kVersion ||
        !reader.ReadCount(objectCount, kObjectWords))
        return false;
    TestOcclusionData& content = data.content;
    content.objects.resize(objectCount);
    for (TestOcclusionData::ObjectEntry& object : content.objects)
        if (!reader.Read(object.userID) || !reader.ReadBox(object.bounds))
            return false;
    if (!reader.ReadCount(gateCount, 1))
        return false;
    content.gateUserIDs.resize(gateCount);
    // ReadCount has already found room for every ID, so these reads cannot fail and their results
    // are ignored.
    for (uint32_t& userID : content.gateUserIDs)
        reader.Read(userID);
    // A cell holds at least its box, its two bit sets and its dependency count.
    const size_t cellWords = kBoxWords + BitWords(objectCount) + 1;
    if (!reader.ReadCount(cellCount, cellWords))
        return false;
    content.cells.resize(cellCount);
    data.visibleObjectBits.resize(cellCount);
    data.visibleCellBits.resize(cellCount);
    for (uint32_t cell = 0; cell < cellCount; ++cell)
    {
        TestOcclusionData::Cell& record = content.cells[cell];
        uint32_t dependencies = 0;
        // The two sets differ in length, one bit per object and one per cell, so both counts must
        // be known before the first cell is read. A dependency takes two words, which lets the
        // loop below read without checking.
        if (!reader.ReadBox(record.bounds) || !ReadBits(reader, objectCount, data.visibleObjectBits[cell]) ||
            !ReadBits(reader, cellCount, data.visibleCellBits[cell]) || !reader.ReadCount(dependencies, 2))
            return false;
        record.dependencies.resize(dependencies);
        for (TestOcclusionData::Dependency& dependency : record.dependencies)
        {
            reader.Read(dependency.object);
            reader.Read(dependency.gate);
            // IsGateOpen uses the gate number to index the caller's words with no range test, so a
            // bad number has to be refused here.
            if (dependency.object >= objectCount || dependency.gate >= gateCount)
                return false;
        }
    }
    // Nothing may follow the last cell.
    return reader.Remaining() == 0;
}

bool IsGateOpen(const OcclusionQuery& query, uint32_t gate)
{
    return query.gateStates == nullptr || (query.gateStates[gate / 32] & (1u << (gate % 32))) != 0;
}

// The first cell holding the eye, or -1.
int32_t FindCell(const OcclusionData& data, const Vector3f& eye)
{
    const std::vector<TestOcclusionData::Cell>& cells = data.content.cells;
    for (size_t cell = 0; cell < cells.size(); ++cell)
    {
        const MinMaxAABB& box = cells[cell].bounds;
        // The faces belong to the cell, so an eye on a face shared by two cells gets the
        // lower-numbered one.
        if (eye.x >= box.m_Min.x && eye.y >= box.m_Min.y && eye.z >= box.m_Min.z && eye.x <= box.m_Max.x &&
            eye.y <= box.m_Max.y && eye.z <= box.m_Max.z)
            return static_cast<int32_t>(cell);
    }
    return -1;
}

// Touching faces count as overlap, so a box that merely borders a cell is in that cell for
// IsBoxSeenFromCell.
bool Overlaps(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return a.m_Min.x <= b.m_Max.x && a.m_Max.x >= b.m_Min.x && a.m_Min.y <= b.m_Max.y &&
           a.m_Max.y >= b.m_Min.y && a.m_Min.z <= b.m_Max.z && a.m_Max.z >= b.m_Min.z;
}

// With no planes every box passes, and the cells alone decide.
bool InPlanes(const MinMaxAABB& box, const Plane* planes, int32_t count)
{
    return count <= 0 || IntersectAABBPlaneArray(AABB(box), planes, count);
}

// Seen from the eye's cell: the object is in its set and every gate it depends on is open.
bool IsObjectSeen(const OcclusionQuery& query, int32_t cell, uint32_t object)
{
    const OcclusionData& data = *query.data;
    if (!TestBit(data.visibleObjectBits[static_cast<size_t>(cell)], object))
        return false;
    // An object may be listed several times, and one closed gate among its entries hides it.
    // Entries for an object missing from the cell's set have no effect, as the bit test has
    // already returned.
    for (const TestOcclusionData::Dependency& dependency :
         data.content.cells[static_cast<size_t>(cell)].dependencies)
        if (dependency.object == object && !IsGateOpen(query, dependency.gate))
            return false;
    return true;
}

// A box in no cell is seen from everywhere; else it must touch a cell seen from the eye's.
bool IsBoxSeenFromCell(const OcclusionData& data, int32_t cell, const MinMaxAABB& box)
{
    bool inAnyCell = false;
    const std::vector<TestOcclusionData::Cell>& cells = data.content.cells;
    for (size_t other = 0; other < cells.size(); ++other)
    {
        if (!Overlaps(cells[other].bounds, box))
            continue;
        inAnyCell = true;
        // The eye's own cell counts as seen even when its bit is not set. Objects get no such
        // exception: IsObjectSeen needs their bit in every case.
        if (static_cast<int32_t>(other) == cell ||
            TestBit(data.visibleCellBits[static_cast<size_t>(cell)], other))
            return true;
    }
    // Reached when no touched cell is seen, so the answer is true only for a box that touched none
    // at all.
    return !inAnyCell;
}

// The box swept away from the light (towards -lightDirection) as far as a shadow reaches here
// touches the frustum.
bool CastsIntoFrustum(const MinMaxAABB& box, const Vector3f& lightDirection,
                      const OcclusionQueryFrustum& frustum)
{
    constexpr float kShadowReach = 1000.0f;
    // Both corners move by the same offset, so the result encloses the box and its shifted copy.
    // For a light pointing along (0, -1, 0), a box from y = 0 to 1 becomes one from 0 to 1001. For
    // a slanted light the enclosing box is larger than the true sweep, so it may accept casters
    // whose shadow misses the frustum.
    MinMaxAABB swept = box;
    swept.Encapsulate(box.m_Min - lightDirection * kShadowReach);
    swept.Encapsulate(box.m_Max - lightDirection * kShadowReach);
    return InPlanes(swept, frustum.planes, frustum.planeCount);
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &word, 4);
}

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    AppendWord(bytes, word);
}

void AppendBox(std::vector<uint8_t>& bytes, const MinMaxAABB& box)
{
    for (const float value : {box.m_Min.x, box.m_Min.y, box.m_Min.z, box.m_Max.x, box.m_Max.y, box.m_Max.z})
        AppendFloat(bytes, value);
}

// Indices at or past the count are dropped and duplicates set the same bit, so the words pass the
// spare-bit test in ReadBits. Indices 1 and 33 with a count of 40 give two words, each with the
// value 2.
void AppendBits(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& indices, size_t count)
{
    std::vector<uint32_t> words(BitWords(count), 0u);
    for (const uint32_t index : indices)
        if (index < count)
            words[index / 32] |= 1u << (index % 32);
    for (const uint32_t word : words)
        AppendWord(bytes, word);
}
} // namespace

// Dependencies are written as they are, unlike the bit sets: one that names an object or gate out
// of range gives a block that LoadData refuses.
std::vector<uint8_t> TestOcclusionData::ToBytes() const
{
    std::vector<uint8_t> bytes;
    for (const uint32_t word : {kMagic, kVersion, static_cast<uint32_t>(objects.size())})
        AppendWord(bytes, word);
    for (const ObjectEntry& object : objects)
    {
        AppendWord(bytes, object.userID);
        AppendBox(bytes, object.bounds);
    }
    AppendWord(bytes, static_cast<uint32_t>(gateUserIDs.size()));
    for (const uint32_t userID : gateUserIDs)
        AppendWord(bytes, userID);
    AppendWord(bytes, static_cast<uint32_t>(cells.size()));
    for (const Cell& cell : cells)
    {
        AppendBox(bytes, cell.bounds);
        AppendBits(bytes, cell.visibleObjects, objects.size());
        AppendBits(bytes, cell.visibleCells, cells.size());
        AppendWord(bytes, static_cast<uint32_t>(cell.dependencies.size()));
        for (const Dependency& dependency : cell.dependencies)
        {
            AppendWord(bytes, dependency.object);
            AppendWord(bytes, dependency.gate);
        }
    }
    return bytes;
}

// Null stands for a null or malformed block. Otherwise the caller owns the result and hands it
// back through ReleaseData.
OcclusionData* TestOcclusionKit::LoadData(const uint8_t* bytes, size_t size)
{
    auto* data = new OcclusionData;
    if (bytes == nullptr || !ReadData(bytes, size, *data))
    {
        delete data;
        return nullptr;
    }
    data->bytes.assign(bytes, bytes + size);
    return data;
}

// A bad block already came back as null from LoadData, so data that exists reports 0, the value
// SceneSettings::SetOcclusionBytes accepts.
int32_t TestOcclusionKit::GetStatus(const OcclusionData&) const
{
    return 0;
}

size_t TestOcclusionKit::GetByteSize(const OcclusionData& data) const
{
    return data.bytes.size();
}

// The destination must have room for GetByteSize bytes.
void TestOcclusionKit::GetBytes(const OcclusionData& data, uint8_t* destination) const
{
    std::memcpy(destination, data.bytes.data(), data.bytes.size());
}

void TestOcclusionKit::ReleaseData(OcclusionData* data)
{
    delete data;
}

int32_t TestOcclusionKit::GetObjectCount(const OcclusionData& data) const
{
    return static_cast<int32_t>(data.content.objects.size());
}

// The object number is not checked; it must lie from 0 to GetObjectCount - 1. GetGateUserID has
// the same rule for gates.
uint32_t TestOcclusionKit::GetObjectUserID(const OcclusionData& data, int32_t object) const
{
    return data.content.objects[static_cast<size_t>(object)].userID;
}

int32_t TestOcclusionKit::GetGateCount(const OcclusionData& data) const
{
    return static_cast<int32_t>(data.content.gateUserIDs.size());
}

uint32_t TestOcclusionKit::GetGateUserID(const OcclusionData& data, int32_t gate) const
{
    return data.content.gateUserIDs[static_cast<size_t>(gate)];
}

// In bytes, but always whole words, since IsGateOpen reads words: 33 gates take 8 bytes.
size_t TestOcclusionKit::GetGateStateSize(const OcclusionData& data) const
{
    return BitWords(data.content.gateUserIDs.size()) * 4;
}

OcclusionQuery* TestOcclusionKit::CreateQuery(const OcclusionData& data, void* block, size_t size)
{
    if (block == nullptr || size < sizeof(OcclusionQuery))
        return nullptr;
    // Built inside the caller's block, which must be aligned for the type and stay allocated until
    // DestroyQuery. No gate words are set yet, so every gate counts as open.
    auto* query = new (block) OcclusionQuery;
    query->data = &data;
    return query;
}

// Ends the object only; the block still belongs to the caller and is not freed here.
void TestOcclusionKit::DestroyQuery(OcclusionQuery* query)
{
    query->~OcclusionQuery();
}

// Keeps the pointer and copies nothing, so a bit changed later in the caller's array takes effect
// in the next query, and the array must not move without another call.
void TestOcclusionKit::SetGateStates(OcclusionQuery& query, const uint32_t* states)
{
    query.gateStates = states;
}

int32_t TestOcclusionKit::QueryPortalVisibility(const OcclusionQuery& query, uint32_t,
                                                const OcclusionQueryFrustum& frustum, float,
                                                int32_t* visibleObjects, int32_t& visibleCount) const
{
    // Counted before any check, so queries that end in the error result are included.
    ++m_QueryCount;
    visibleCount = 0;
    const OcclusionData* data = query.data;
    const int32_t cell = data != nullptr ? FindCell(*data, frustum.eye) : -1;
    if (cell < 0)
        return kOcclusionQueryError;
    const std::vector<TestOcclusionData::ObjectEntry>& objects = data->content.objects;
    // Nothing limits the writes, so visibleObjects needs room for GetObjectCount entries. The
    // numbers come out in ascending order.
    for (uint32_t object = 0; object < objects.size(); ++object)
        if (IsObjectSeen(query, cell, object) &&
            InPlanes(objects[object].bounds, frustum.planes, frustum.planeCount))
            visibleObjects[visibleCount++] = static_cast<int32_t>(object);
    return kOcclusionQueryOK;
}

bool TestOcclusionKit::IsBoxVisible(const OcclusionQuery& query, const OcclusionQueryFrustum& frustum,
                                    const MinMaxAABB& box) const
{
    ++m_QueryCount;
    const OcclusionData* data = query.data;
    const int32_t cell = data != nullptr ? FindCell(*data, frustum.eye) : -1;
    // An eye outside every cell gives false here, as this call has no error result to return.
    return cell >= 0 && InPlanes(box, frustum.planes, frustum.planeCount) &&
           IsBoxSeenFromCell(*data, cell, box);
}

int32_t TestOcclusionKit::QueryShadowCasters(const OcclusionQuery& query,
                                             const OcclusionQueryFrustum& frustum,
                                             const Vector3f& lightDirection,
                                             std::span<const MinMaxAABB> boxes, int32_t* staticCasters,
                                             int32_t& staticCount, int32_t* dynamicCasters,
                                             int32_t& dynamicCount, void* scratch, size_t scratchSize) const
{
    ++m_QueryCount;
    staticCount = 0;
    dynamicCount = 0;
    const OcclusionData* data = query.data;
    const int32_t cell = data != nullptr ? FindCell(*data, frustum.eye) : -1;
    // The scratch block is required and its size checked, although this kit never writes to it.
    // Both counts are already zero when the error is returned.
    if (cell < 0 || scratch == nullptr || scratchSize < kOcclusionShadowScratchSize)
        return kOcclusionQueryError;
    const std::vector<TestOcclusionData::ObjectEntry>& objects = data->content.objects;
    // The object's own box need not be in the frustum, only its sweep. staticCasters needs room
    // for every object, and dynamicCasters for every box.
    for (uint32_t object = 0; object < objects.size(); ++object)
        if (IsObjectSeen(query, cell, object) &&
            CastsIntoFrustum(objects[object].bounds, lightDirection, frustum))
            staticCasters[staticCount++] = static_cast<int32_t>(object);
    for (size_t box = 0; box < boxes.size(); ++box)
        if (CastsIntoFrustum(boxes[box], lightDirection, frustum) &&
            IsBoxSeenFromCell(*data, cell, boxes[box]))
            dynamicCasters[dynamicCount++] = static_cast<int32_t>(box);
    return kOcclusionQueryOK;
}

// Follows the order of SceneSettings::Transfer: the byte array with its length, the padding, the
// objects table, then the portals table.
dynamic_array<uint8_t> SceneSettingsBytes(const std::vector<uint8_t>& data,
                                          const std::vector<int32_t>& objects,
                                          const std::vector<int32_t>& portals)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Zero padding up to the next word, matching the Align call after the byte array. With 5 data
    // bytes, 4 + 5 = 9 grows to 12.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    for (const std::vector<int32_t>* table : {&objects, &portals})
    {
        AppendWord(bytes, static_cast<uint32_t>(table->size()));
        for (const int32_t id : *table)
        {
            // Each reference takes two words, the ID and then a zero.
            AppendWord(bytes, static_cast<uint32_t>(id));
            AppendWord(bytes, 0);
        }
    }
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    stored.assign(bytes.begin(), bytes.end());
    return stored;
}
