/*
 * Checks the serialized form of the manager: its exact bytes, its type tree, reading it back, and
 * the remapping of its script references. The transfers work on managers that have only been
 * created and given values, so no PostLoad is needed. The expected bytes and the tree text
 * together fix the stored layout, and a change in field order, padding or type names fails here.
 */
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Mono/MonoManagerTransfer.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

using namespace monotest;

namespace
{
// Without file references the binary visitors store a reference as (instance ID, 0); the
// persistent manager's (file ID, path ID) pair takes the same eight bytes.
const std::vector<uint8_t> kExpectedBytes = {
    3,    0,    0,    0,                      // m_Scripts count
    0xfc, 0xff, 0xff, 0xff, 0,   0,   0,   0, // in instance-ID order
    7,    0,    0,    0,    0,   0,   0,   0, //
    12,   0,    0,    0,    0,   0,   0,   0, //
    3,    0,    0,    0,                      // m_AssemblyNames count
    15,   0,    0,    0,    'V', 'e', 'x', 'e', 'l', 'E', 'n', 'g', 'i', 'n', 'e', '.', 'd', 'l', 'l', 0,
    0,    0,    0,    0, // the empty name
    15,   0,    0,    0,    'G', 'a', 'm', 'e', 'S', 'c', 'r', 'i', 'p', 't', 's', '.', 'd', 'l', 'l', 0,
};

// "type name field name" per node, depth first, children indented by two spaces.
void Describe(const TypeTreeNode& node, int depth, std::string& text)
{
    text += std::string(static_cast<size_t>(depth) * 2, ' ') + node.typeName.c_str() + " " +
            node.fieldName.c_str() + "\n";
    for (const TypeTreeNode& child : node.children)
        Describe(child, depth + 1, text);
}

// Answers every reference + 100 and records what it was shown.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // The recorded IDs show both which references were visited and in what order.
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> seen;
};
} // namespace

TEST(MonoManagerTransfer, TheSerializedFormRoundTripsThroughTheBinaryVisitors)
{
    StartRuntime();
    MonoManager* written = CreateManager();
    // The empty name in the middle covers a string that is only its length: four zero bytes, with
    // no characters and no padding.
    written->SetAssemblyNames({"VexelEngine.dll", "", "GameScripts.dll"});
    // Assigned out of order on purpose: the set sorts by value, so -4, 7 and 12 are written in
    // that order whatever the insertion order was.
    written->GetRuntimeScripts() = {12, -4, 7};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*written, bytes, kNoTransferInstructionFlags);
    // The scripts take 4 + 3 * 8 = 28 bytes. The names take 4 for the count, 4 + 16 for each
    // 15-character name with its padding byte, and 4 for the empty one, 48 in all, so the stream
    // is 76 bytes long.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kExpectedBytes);

    // The tree describes types and not values: an array's element appears once, however many
    // elements the manager holds.
    TypeTreeNode tree;
    GenerateTypeTree(*written, tree, kNoTransferInstructionFlags);
    std::string text;
    Describe(tree, 0, text);
    EXPECT_EQ(text, "MonoManager Base\n"
                    "  set m_Scripts\n"
                    "    Array Array\n"
                    "      int size\n"
                    "      PPtr<MonoScript> data\n"
                    "        int m_FileID\n"
                    "        int m_PathID\n"
                    "  vector m_AssemblyNames\n"
                    "    Array Array\n"
                    "      int size\n"
                    "      string data\n"
                    "        Array Array\n"
                    "          int size\n"
                    "          char data\n");
    EXPECT_EQ(tree.version, 2);
    // The first manager is gone before the second is made, so the bytes are the only link between
    // them.
    DeleteObject(written);

    MonoManager* read = CreateManager();
    // A leftover value that must vanish: reading replaces the set and does not add to it.
    read->GetRuntimeScripts() = {99};
    ReadObjectFromMemory(*read, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(read->GetAssemblyNames(),
              (core::vector<core::string>{"VexelEngine.dll", "", "GameScripts.dll"}));
    EXPECT_EQ(read->GetRuntimeScripts(), (core::set<int32_t, kMemMono>{-4, 7, 12}));
    DeleteObject(read);
}

TEST(MonoManagerTransfer, TheRemapperVisitsEveryScriptAndWritesBackOnlyWhenAsked)
{
    StartRuntime();
    MonoManager* manager = CreateManager();
    manager->SetAssemblyNames({"VexelEngine.dll"});
    manager->GetRuntimeScripts() = {5, 3};
    // The order of the two passes matters. The first must leave the set alone, which the second
    // proves by being shown 3 and 5 again; only then are they replaced by 103 and 105. With the
    // passes swapped, the read-only one would see the shifted IDs.
    for (const bool writeBack : {false, true})
    {
        ShiftingFunctor functor;
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        // The transfer is given the functor's address, so the functor is declared first and
        // outlives it.
        transfer.SetGenerateIDFunctor(&functor);
        manager->VirtualTransferRemapPPtrs(transfer);
        EXPECT_EQ(functor.seen, (std::vector<int32_t>{3, 5}));
    }
    EXPECT_EQ(manager->GetRuntimeScripts(), (core::set<int32_t, kMemMono>{103, 105}));
    EXPECT_EQ(manager->GetAssemblyNames(), (core::vector<core::string>{"VexelEngine.dll"}));
    DeleteObject(manager);
}
