/*
 * Names an object; comparing first means that its own GetName() pointer never reaches the
 * assignment.
 */
#include "Runtime/Core/Objects/Named/NamedObject.h"

#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.c_str()) == 0)
        return;
    m_Name.AssignCString(name, GetMemoryLabel());
}
