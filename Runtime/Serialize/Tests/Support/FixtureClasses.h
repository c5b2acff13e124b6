#pragma once

// Engine classes for the serialization tests, registered through the class registry under
// class IDs whose real classes these tests do not link: TransferFixture as TextAsset (49),
// IntFixture as Mesh (43), ScriptFixture as MonoBehaviour (114), LoadProbe as Material
// (21) and DependencyFixture as Shader (48). Texture2D (28) stays without a factory.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class TransferFixture : public Object
{
public:
    explicit TransferFixture(MemoryLabel label) : Object(label) {}
    DECLARE_OBJECT_SERIALIZE(TransferFixture)
    int32_t GetClassID() const override { return ClassID::TextAsset; }

    bool m_Enabled = false;
    bool m_Visible = false;
    int32_t m_Count = 0;
    core::vector<int32_t> m_Values;
    core::string m_Name;
    PPtr<Object> m_Target;
    dynamic_array<uint8_t> m_Blob;
};

template <class TransferFunction> void TransferFixture::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Enabled);
    TRANSFER(m_Visible);
    transfer.Align();
    TRANSFER(m_Count);
    TRANSFER(m_Values);
    TRANSFER(m_Name);
    TRANSFER(m_Target);
    uint32_t size = m_Blob.size();
    transfer.TransferTypelessDataHeader(&size, "m_Blob");
    if constexpr (TransferFunction::IsReading())
        m_Blob.resize_uninitialized(size);
    transfer.TransferTypelessData(size, m_Blob.data());
}

// One int; reads as many bytes as its stored value says it has (for byte-count checks).
class IntFixture : public Object
{
public:
    explicit IntFixture(MemoryLabel label, int32_t classID = ClassID::Mesh)
        : Object(label), m_ClassID(classID)
    {
    }
    DECLARE_OBJECT_SERIALIZE(IntFixture)
    int32_t GetClassID() const override { return m_ClassID; }
    void PostLoad(int32_t mode) override { postLoadMode = mode; }

    int32_t m_Value = 0;
    int32_t postLoadMode = -1;

private:
    int32_t m_ClassID;
};

template <class TransferFunction> void IntFixture::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
}

class ScriptFixture : public IntFixture
{
public:
    explicit ScriptFixture(MemoryLabel label) : IntFixture(label, ClassID::MonoBehaviour) {}
    bool IsScriptBacked() const override { return scriptBacked; }
    bool scriptBacked = false;
};

// A small asset with two references that records what happens to it after its read: its
// consistency check and post-loads (main thread), its loading-thread post-load, and calls
// the tests' hooks at those points.
class LoadProbe : public Object
{
public:
    explicit LoadProbe(MemoryLabel label) : Object(label) {}
    DECLARE_OBJECT_SERIALIZE(LoadProbe)
    int32_t GetClassID() const override { return ClassID::Material; }
    void CheckConsistency() override { events.push_back("check"); }
    void PostLoad(int32_t mode) override
    {
        events.push_back("post-load " + std::to_string(mode));
        s_PostLoadCount.fetch_add(1);
    }
    void PostLoadOnLoadingThread() override
    {
        loadingThreadPostLoads.fetch_add(1);
        if (s_OnLoadingThreadPostLoad)
            s_OnLoadingThreadPostLoad(*this);
    }

    int32_t m_A = 0;
    int32_t m_B = 0;
    int32_t m_C = 0;
    core::string m_Name;
    PPtr<Object> m_First;
    PPtr<Object> m_Second;

    std::vector<std::string> events;
    std::atomic<int32_t> loadingThreadPostLoads{0};

    // Set by a test, cleared by it when it ends.
    static std::function<void(LoadProbe&)> s_OnLoadingThreadPostLoad;
    // Called while the object's data are read, with the read's active file.
    static std::function<void(LoadProbe&)> s_OnRead;
    static std::atomic<int32_t> s_PostLoadCount;
};

template <class TransferFunction> void LoadProbe::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_A);
    TRANSFER(m_B);
    TRANSFER(m_C);
    TRANSFER(m_Name);
    TRANSFER(m_First);
    TRANSFER(m_Second);
    if constexpr (TransferFunction::IsReading())
    {
        if (s_OnRead)
            s_OnRead(*this);
    }
}

// A field group whose reference is strong, transferred by its owner with the reference-part
// flag, so the reference is seen with both.
struct DependencyNested
{
    DECLARE_SERIALIZE(DependencyNested)
    PPtr<Object> m_Inner;
};

template <class TransferFunction> void DependencyNested::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Inner, "m_Inner", kMetaStrongReference);
}

// Strong and weak references, a list of strong ones and a nested one, between plain fields.
class DependencyFixture : public Object
{
public:
    explicit DependencyFixture(MemoryLabel label) : Object(label) {}
    DECLARE_OBJECT_SERIALIZE(DependencyFixture)
    int32_t GetClassID() const override { return ClassID::Shader; }

    int32_t m_Value = 0;
    PPtr<Object> m_Strong;
    PPtr<Object> m_Weak;
    core::vector<PPtr<Object>> m_List;
    core::vector<int32_t> m_Numbers;
    DependencyNested m_Nested;
};

template <class TransferFunction> void DependencyFixture::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
    transfer.Transfer(m_Strong, "m_Strong", kMetaStrongReference);
    TRANSFER(m_Weak);
    transfer.Transfer(m_List, "m_List", kMetaStrongReference);
    TRANSFER(m_Numbers);
    transfer.Transfer(m_Nested, "m_Nested", kMetaReferencePart);
}

// Installs the fixture classes, registers every class and builds the class tables.
void RegisterFixtureClasses();
