/*
 * Checks the CGProgram class through the object factory: its class id and base, its empty asset
 * name, and the field layout it serializes with. No graphics device is set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Shaders/Assets/CGProgram.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// The caller owns the object and hands it to DeleteObject.
CGProgram* NewProgram()
{
    return static_cast<CGProgram*>(
        CreateObjectOfClass(ClassID::CGProgram, 0, kMemTextAsset, kCreateObjectDefault));
}
} // namespace

TEST(CGProgram, IsATextAssetOfItsOwnClassWithAnEmptyAssetName)
{
    CGProgram* program = NewProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetClassID(), 109);
    EXPECT_STREQ(ClassIDToString(109), "CGProgram");
    EXPECT_TRUE(IsDerivedFromClassID(109, ClassID::TextAsset));
    EXPECT_TRUE(program->GetScript().empty());
    // Assigning a script must not give the asset a name; a plain TextAsset is checked below for
    // the same empty result.
    program->AssignScript("GLSLPROGRAM");
    EXPECT_EQ(program->GetAssetName(), "");
    DeleteObject(program);

    Object* text = CreateObjectOfClass(ClassID::TextAsset, 0, kMemTextAsset, kCreateObjectDefault);
    EXPECT_EQ(static_cast<TextAsset*>(text)->GetAssetName(), "");
    DeleteObject(text);
}

// Authored through the serialized-file writer and read back: the data builder's tests.
TEST(CGProgram, SerializedFormIsTheTextAssets)
{
    CGProgram* program = NewProgram();
    TypeTreeNode tree;
    GenerateTypeTree(*program, tree, 0);
    // Each field becomes "name type", so one comparison covers names, types and order, and a
    // failure prints the whole list.
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + " " + child.typeName.c_str());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name string", "m_Script string", "m_PathName string"}));
    DeleteObject(program);
}
