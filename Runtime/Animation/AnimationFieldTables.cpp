/*
 * Turns an object's type tree into a list of animatable fields sorted by hash, so that a float or
 * bool field can be found from the CRC-32 of its dotted path. The build walks the tree depth
 * first, keeps the fields that have a bound kind and a usable offset, then sorts them. The lookup
 * is a binary search and relies on that sort. Offsets come from the tree itself, or count from the
 * start of a script instance when its bytes are given.
 */
#include "Runtime/Animation/Internal/AnimationFieldTables.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr TransferMetaFlags kMetaBoolLikeByte = 0x100;
constexpr TransferMetaFlags kMetaNotAnimatable = 0x800000;

// The not-animatable flag is tested first and so overrides the type. A UInt8 counts as a bool only
// when its flag says so; a plain UInt8 stays unbound.
int32_t FieldKind(const TypeTreeNode& node)
{
    if ((node.metaFlags & kMetaNotAnimatable) != 0)
        return kBoundValueUnbound;
    if (node.typeName == "float")
        return kBoundValueFloat;
    if (node.typeName == "bool" || (node.typeName == "UInt8" && (node.metaFlags & kMetaBoolLikeByte) != 0))
        return kBoundValueBool;
    return kBoundValueUnbound;
}

// The node's offset in the table's base; false when it has none there.
bool FieldOffset(const TypeTreeNode& node, const ScriptInstanceBytes* instance, int32_t kind, int32_t& offset)
{
    if (instance == nullptr)
    {
        offset = node.byteOffset;
        return node.byteOffset != -1;
    }
    const auto* address = static_cast<const uint8_t*>(node.directData);
    // The whole value must lie in the instance: fields described from stand-in copies do not.
    const size_t width = kind == kBoundValueFloat ? sizeof(float) : sizeof(uint8_t);
    // Testing size against width first keeps the unsigned subtraction from wrapping. With 8 bytes
    // and a float, the last offset accepted is 4.
    if (address == nullptr || address < instance->start || instance->size < width ||
        address > instance->start + (instance->size - width))
        return false;
    offset = static_cast<int32_t>(address - instance->start);
    return true;
}

// Depth first, children in order; each name's hash continues its parent's running CRC.
void CollectFields(const TypeTreeNode& parent, uint32_t running, bool atRoot,
                   const ScriptInstanceBytes* instance, dynamic_array<AnimationFieldEntry>& out)
{
    for (const TypeTreeNode& node : parent.children)
    {
        // Root names take no leading dot, so a field "b" inside "a" hashes as "a.b".
        uint32_t crc = atRoot ? kCRC32Start : ComputeCRC32(running, ".", 1);
        crc = ComputeCRC32(crc, node.fieldName.data(), node.fieldName.size());
        const int32_t kind = FieldKind(node);
        int32_t offset = 0;
        // Only the stored hash is finished; crc itself stays running so that the children can
        // continue it.
        if (kind != kBoundValueUnbound && FieldOffset(node, instance, kind, offset))
            out.push_back(AnimationFieldEntry{FinishCRC32(crc), offset, kind});
        // The walk goes on below fields that got no entry, since a struct is unbound itself but
        // may hold floats.
        CollectFields(node, crc, false, instance, out);
    }
}
} // namespace

AnimationFieldTable* BuildAnimationFieldTable(Object& object, const ScriptInstanceBytes* instance)
{
    TypeTreeNode tree;
    GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
    auto* table = VEXEL_NEW(AnimationFieldTable, kMemAnimation);
    CollectFields(tree, kCRC32Start, true, instance, table->entries);
    std::sort(table->entries.begin(), table->entries.end(),
              [](const AnimationFieldEntry& a, const AnimationFieldEntry& b) { return a.hash < b.hash; });
    return table;
}

// The answer points into the table's entries, so it holds only while they are not changed; null
// when the hash is absent.
const AnimationFieldEntry* FindAnimationField(const AnimationFieldTable& table, uint32_t hash)
{
    const auto found =
        std::lower_bound(table.entries.begin(), table.entries.end(), hash,
                         [](const AnimationFieldEntry& entry, uint32_t value) { return entry.hash < value; });
    return found != table.entries.end() && found->hash == hash ? &*found : nullptr;
}
