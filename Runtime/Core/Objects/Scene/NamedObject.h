#pragma once

// The base of every asset class: an object with a serialized name. Abstract; its classes'
// owners make the objects. Main thread.

#include <cstring>

#include "Runtime/Core/Objects/Scene/EditorExtension.h"
#include "Runtime/Core/Objects/SharedNameString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class NamedObject : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID::NamedObject;

    explicit NamedObject(MemoryLabel label) : EditorExtension(label) {}
    DECLARE_OBJECT_SERIALIZE(NamedObject)

    int32_t GetClassID() const override { return kClassID; }
    const char* GetName() const override { return m_Name.c_str(); }
    // Assigns only when the text differs from the current name.
    void SetName(const char* name) override
    {
        if (strcmp(m_Name.c_str(), name) != 0)
            m_Name.AssignCString(name, GetMemoryLabel());
    }

private:
    SharedNameString m_Name;
};

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    core::string name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::IsReading())
        m_Name.AssignCString(name.c_str(), GetMemoryLabel());
}
