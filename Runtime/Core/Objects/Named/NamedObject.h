#pragma once

// The base of every asset class (textures, meshes, materials, fonts, text assets, asset
// bundles ...): an EditorExtension with a stored name. Abstract; main thread.

#include "Runtime/Core/Objects/Scene/EditorExtension.h"
#include "Runtime/Core/Objects/SharedNameString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

// Field metaflags of the editing views that the stored layouts of this folder carry.
constexpr TransferMetaFlags kMetaHideInEditor = 0x1;
constexpr TransferMetaFlags kMetaNotEditable = 0x10;

class NamedObject : public EditorExtension
{
public:
    explicit NamedObject(MemoryLabel label) : EditorExtension(label) {}

    // Stored: "m_Name".
    DECLARE_OBJECT_SERIALIZE(NamedObject)
    int32_t GetClassID() const override { return ClassID::NamedObject; }
    const char* GetName() const override { return m_Name.c_str(); }
    // Nothing happens when the text equals the current name; otherwise the name takes it
    // (a common string when it is one, else a copy under the object's label). Null counts
    // as the empty name.
    void SetName(const char* name) override;

private:
    SharedNameString m_Name;
};

// In the header, so that the asset classes' transfer routines can run it first.
template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    core::string name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaHideInEditor);
    if constexpr (TransferFunction::IsReading())
        m_Name.AssignCString(name.c_str(), GetMemoryLabel());
}
