// EditorExtension and NamedObject: their classes, the name and its stored form.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// NamedObject is abstract in the registry; the tests make the C++ class directly.
NamedObject* MakeNamedObject()
{
    // The label appears twice: for the allocation and as the constructor's argument. The cast
    // restores the type after the registration call.
    return static_cast<NamedObject*>(
        VEXEL_NEW(NamedObject, kMemBaseObject, kMemBaseObject)->AllocateAndRegisterInstanceID());
}

TEST(NamedObject, Classes)
{
    Object* extension =
        CreateObjectOfClass(ClassID::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, extension);
    EXPECT_EQ(ClassID::EditorExtension, extension->GetClassID());
    // Objects from the registry are expected on 16-byte boundaries.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(extension) % 16);
    DeleteObject(extension);

    // NamedObject is installed without a factory, so creation gives null although the class is
    // registered with a base.
    EXPECT_EQ(nullptr, CreateObjectOfClass(ClassID::NamedObject, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_TRUE(IsDerivedFromClassID(ClassID::NamedObject, ClassID::EditorExtension));
}

TEST(NamedObject, SetNameWithTheCurrentTextDoesNothing)
{
    NamedObject* object = MakeNamedObject();
    EXPECT_STREQ("", object->GetName());
    object->SetName("Sword");
    const char* stored = object->GetName();
    EXPECT_STREQ("Sword", stored);

    // A separate buffer with equal text shows that SetName compares characters, not addresses.
    const std::string same = "Sword";
    object->SetName(same.c_str());
    // Compares the pointers: an unchanged address indicates that the stored string was not
    // replaced.
    EXPECT_EQ(stored, object->GetName());

    object->SetName("Shield");
    EXPECT_STREQ("Shield", object->GetName());
    // Null takes the path of the empty name and replaces "Shield".
    object->SetName(nullptr);
    EXPECT_STREQ("", object->GetName());
    DeleteObject(object);
}

TEST(NamedObject, StoredFormIsTheNameAligned)
{
    NamedObject* source = MakeNamedObject();
    source->SetName("Sword");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*source, bytes, 0);
    // A four-byte count of 5, low byte first, five characters without a terminator, and three zero
    // bytes that bring 9 up to a multiple of four, 12.
    const uint8_t expected[] = {5, 0, 0, 0, 'S', 'w', 'o', 'r', 'd', 0, 0, 0};
    ASSERT_EQ(sizeof(expected), bytes.size());
    EXPECT_EQ(0, memcmp(expected, bytes.data(), sizeof(expected)));

    NamedObject* copy = MakeNamedObject();
    ReadObjectFromMemory(*copy, bytes, 0);
    EXPECT_STREQ("Sword", copy->GetName());

    TypeTreeNode tree;
    GenerateTypeTree(*source, tree, kNoTransferInstructionFlags);
    EXPECT_STREQ("Base", tree.fieldName.c_str());
    EXPECT_STREQ("NamedObject", tree.typeName.c_str());
    ASSERT_EQ(1u, tree.children.size());
    // The name is the sole field, since EditorExtension adds none to this layout.
    const TypeTreeNode& name = tree.children.front();
    EXPECT_STREQ("m_Name", name.fieldName.c_str());
    EXPECT_STREQ("string", name.typeName.c_str());
    // The mask limits the check to the low byte, where the flag passed by NamedObject::Transfer
    // lies.
    EXPECT_EQ(kMetaHideInEditor, name.metaFlags & 0xffu);
    const TypeTreeNode& array = name.children.front();
    EXPECT_STREQ("Array", array.typeName.c_str());
    EXPECT_STREQ("char", array.children.back().typeName.c_str());
    DeleteObject(source);
    DeleteObject(copy);
}
} // namespace
