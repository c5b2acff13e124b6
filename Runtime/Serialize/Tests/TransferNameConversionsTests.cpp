#include <gtest/gtest.h>

#include "Runtime/Serialize/TransferNameConversions.h"

TEST(TransferNameConversions, KeepEveryConversionOfAnOldNameInOrder)
{
    RegisterTypeNameConversions();
    AddTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    EXPECT_EQ((core::vector<core::string>{"PPtr<Texture2D>", "PPtr<Texture>"}),
              GetTypeNameConversions("PPtr<FileTexture>"));
    EXPECT_EQ((core::vector<core::string>{"GUIStyle", "RectOffset", "GUIStyleState"}),
              GetTypeNameConversions("Generic Mono"));
    EXPECT_EQ((core::vector<core::string>{"PPtr<Mesh>"}), GetTypeNameConversions("PPtr<LodMesh>"));
    EXPECT_TRUE(GetTypeNameConversions("int").empty());
    ClearTransferNameConversions();
    EXPECT_TRUE(GetTypeNameConversions("Generic Mono").empty());
}

TEST(TransferNameConversions, RenamedFieldsAreKeptPerClassAndNewName)
{
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
    RegisterRenamedField("Camera", "ortho", "orthographic");
    RegisterRenamedField("Light", "ortho", "other");
    EXPECT_EQ((core::vector<core::string>{"is ortho graphic", "ortho"}),
              GetRenamedFieldOldNames("Camera", "orthographic"));
    EXPECT_TRUE(GetRenamedFieldOldNames("Light", "orthographic").empty());
    ClearTransferNameConversions();
    EXPECT_TRUE(GetRenamedFieldOldNames("Camera", "orthographic").empty());
}
