#pragma once

// The list of assets a level's shared-asset file needs first: the level operation reads it
// from local ID 1 of the file and loads its assets before the rest. Class ID 150.

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/PPtr.h"

class PreloadData : public NamedObject
{
public:
    using Super = NamedObject;

    explicit PreloadData(MemoryLabel label) : NamedObject(label) {}

    // Stored: the named object's part, then "m_Assets".
    DECLARE_OBJECT_SERIALIZE(PreloadData)
    int32_t GetClassID() const override { return ClassID::PreloadData; }
    bool ClassQuery10() const override { return true; }

    core::vector<PPtr<Object>> m_Assets;
};
