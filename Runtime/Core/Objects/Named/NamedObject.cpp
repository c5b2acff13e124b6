#include "Runtime/Core/Objects/Named/NamedObject.h"

#include <cstring>

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    core::string name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaHideInEditor);
    if constexpr (TransferFunction::IsReading())
        m_Name.AssignCString(name.c_str(), GetMemoryLabel());
}

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.c_str()) == 0)
        return;
    m_Name.AssignCString(name, GetMemoryLabel());
}
