#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Mono/MonoManagerTransfer.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Writes and reads the serialized form as a serialized file stores it; references travel as
// (file ID 0, path ID = instance ID) here, the file table being the serialization's.
class ByteWriter
{
public:
    void SetVersion(int version) { versions.push_back(version); }
    template <class Set> void TransferPPtrSet(Set& instanceIDs, const char*, const char*)
    {
        Int(static_cast<int32_t>(instanceIDs.size()));
        for (int32_t instanceID : instanceIDs)
        {
            Int(0);
            Int(instanceID);
        }
    }
    void TransferStringVector(core::vector<core::string>& strings, const char*)
    {
        Int(static_cast<int32_t>(strings.size()));
        for (const core::string& text : strings)
        {
            Int(static_cast<int32_t>(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
        }
    }

    std::vector<uint8_t> bytes;
    std::vector<int> versions;

private:
    void Int(int32_t value)
    {
        uint8_t raw[4];
        memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
};

class ByteReader
{
public:
    explicit ByteReader(const std::vector<uint8_t>& data) : bytes(data) {}
    void SetVersion(int) {}
    template <class Set> void TransferPPtrSet(Set& instanceIDs, const char*, const char*)
    {
        instanceIDs.clear();
        for (int32_t count = Int(); count > 0; --count)
        {
            Int();
            instanceIDs.insert(Int());
        }
    }
    void TransferStringVector(core::vector<core::string>& strings, const char*)
    {
        strings.clear();
        for (int32_t count = Int(); count > 0; --count)
        {
            const int32_t length = Int();
            strings.emplace_back(reinterpret_cast<const char*>(bytes.data() + position),
                                 static_cast<size_t>(length));
            position += static_cast<size_t>(length);
            position = (position + 3) & ~size_t(3);
        }
    }

private:
    int32_t Int()
    {
        int32_t value;
        memcpy(&value, bytes.data() + position, 4);
        position += 4;
        return value;
    }

    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};
} // namespace

TEST(MonoManagerTransfer, TheSerializedFormRoundTrips)
{
    StartRuntime();
    MonoManager* written = CreateManager();
    written->SetAssemblyNames({"VexelEngine.dll", "", "GameScripts.dll"});
    written->GetRuntimeScripts() = {12, -4, 7};
    ByteWriter writer;
    written->Transfer(writer);
    EXPECT_EQ(writer.versions, std::vector<int>{2});
    const std::vector<uint8_t> expected = {
        3,  0, 0, 0,                         // m_Scripts count
        0,  0, 0, 0, 0xfc, 0xff, 0xff, 0xff, // in instance-ID order
        0,  0, 0, 0, 7,    0,    0,    0,    //
        0,  0, 0, 0, 12,   0,    0,    0,    //
        3,  0, 0, 0,                         // m_AssemblyNames count
        15, 0, 0, 0, 'V',  'e',  'x',  'e',  'l', 'E', 'n', 'g', 'i', 'n', 'e', '.', 'd', 'l', 'l', 0,
        0,  0, 0, 0, // the empty name
        15, 0, 0, 0, 'G',  'a',  'm',  'e',  'S', 'c', 'r', 'i', 'p', 't', 's', '.', 'd', 'l', 'l', 0,
    };
    EXPECT_EQ(writer.bytes, expected);

    DeleteObject(written);
    MonoManager* read = CreateManager();
    ByteReader reader(writer.bytes);
    read->Transfer(reader);
    EXPECT_EQ(read->GetAssemblyNames(),
              (core::vector<core::string>{"VexelEngine.dll", "", "GameScripts.dll"}));
    EXPECT_EQ(read->GetRuntimeScripts(), (core::set<int32_t, kMemMono>{-4, 7, 12}));
    DeleteObject(read);
}
