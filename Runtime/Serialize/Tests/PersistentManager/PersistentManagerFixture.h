#pragma once

// A persistent manager over two files made by the writer, created for each test and
// destroyed after it with every object the test loaded:
//   a.asset  1: probe (1, 2, 3, "first") referencing (0, 2) and (1, 1)
//            2: mesh 7
//            3: probe referencing (7, 1), a file ID the file does not list, and (0, 0)
//            external 1: b.asset
//   b.asset  1: mesh 42
//   a-alone.asset: a.asset's objects without the external.
// References are written through stand-in hooks: instance ID 1000 f + p is (f, p).

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/Testing/WriterReferenceHooks.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

inline void AddProbe(SerializedFileWriter& writer, int64_t pathID, int32_t value, int32_t first,
                     int32_t second, const char* name = "probe")
{
    LoadProbe probe(kMemBaseObject);
    probe.m_A = value;
    probe.m_B = value + 1;
    probe.m_C = value + 2;
    probe.m_Name = name;
    probe.m_First.SetInstanceID(first);
    probe.m_Second.SetInstanceID(second);
    writer.AddObject(pathID, probe);
}

inline void AddMesh(SerializedFileWriter& writer, int64_t pathID, int32_t value)
{
    IntFixture mesh(kMemBaseObject);
    mesh.m_Value = value;
    writer.AddObject(pathID, mesh);
}

class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_A = m_Folder.Child("a.asset");
        m_B = m_Folder.Child("b.asset");
        m_AAlone = m_Folder.Child("a-alone.asset");
        {
            WriterReferenceHooks hooks;
            for (const bool withExternal : {true, false})
            {
                SerializedFileWriter a;
                AddProbe(a, 1, 1, 2, 1001, "first");
                AddMesh(a, 2, 7);
                AddProbe(a, 3, 10, 7001, 0);
                if (withExternal)
                {
                    ExternalFileRef external;
                    external.path = m_B.c_str();
                    a.AddExternal(external);
                }
                ASSERT_TRUE(a.WriteToFile(withExternal ? m_A.c_str() : m_AAlone.c_str()));
            }
            SerializedFileWriter b;
            AddMesh(b, 1, 42);
            ASSERT_TRUE(b.WriteToFile(m_B.c_str()));
        }
        CreatePathNamePersistentManager();
        LoadProbe::s_PostLoadCount = 0;
    }

    void TearDown() override
    {
        LoadProbe::s_OnRead = nullptr;
        LoadProbe::s_OnLoadingThreadPostLoad = nullptr;
        GetPersistentManager().IntegrateAllThreadedObjects();
        dynamic_array<Object*> live(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::Object, &live, false);
        for (Object* object : live)
            DeleteObject(object);
        DestroyPersistentManager();
    }

    PersistentManager& Manager() { return GetPersistentManager(); }
    int32_t ID(const std::string& path, int32_t localID)
    {
        return Manager().PathAndLocalIDToInstanceID(path.c_str(), localID);
    }
    template <class T> T* Load(const std::string& path, int32_t localID)
    {
        return dynamic_cast<T*>(InstanceIDToObject(ID(path, localID)));
    }

    TemporaryFolder m_Folder;
    std::string m_A;
    std::string m_B;
    std::string m_AAlone;
};
