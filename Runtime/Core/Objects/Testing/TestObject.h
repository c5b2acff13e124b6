#pragma once

// An Object of any class ID whose destruction and post-load tests can observe.

#include <functional>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Object.h"

class TestObject : public Object
{
public:
    explicit TestObject(MemoryLabel label, int32_t classID = 0) : Object(label), m_ClassID(classID) {}
    ~TestObject() override
    {
        if (onDestroy)
            onDestroy(*this);
    }

    int32_t GetClassID() const override { return m_ClassID; }
    void PostLoad(int32_t mode) override
    {
        if (onPostLoad)
            onPostLoad(*this, mode);
    }

    // Made like a factory does, then given a run-time instance ID.
    static TestObject* Create(int32_t classID = 0, MemoryLabel label = kMemBaseObject)
    {
        TestObject* object = MakeUnregistered(classID, label);
        object->AllocateAndRegisterInstanceID();
        return object;
    }

    static TestObject* MakeUnregistered(int32_t classID = 0, MemoryLabel label = kMemBaseObject)
    {
        void* block = AllocateWithLabel(sizeof(TestObject), label, 16, __FILE__, __LINE__);
        return new (block) TestObject(label, classID);
    }

    std::function<void(TestObject&)> onDestroy;
    std::function<void(TestObject&, int32_t)> onPostLoad;

private:
    int32_t m_ClassID;
};
