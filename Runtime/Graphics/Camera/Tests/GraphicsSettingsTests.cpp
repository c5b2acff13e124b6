#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
GraphicsSettings* CreateSettings()
{
    return static_cast<GraphicsSettings*>(
        CreateObjectOfClass(ClassID::GraphicsSettings, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST(GraphicsSettings, AnEmptyListWritesAndReadsAsACountOfZero)
{
    GraphicsSettings* settings = CreateSettings();
    ASSERT_NE(settings, nullptr);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(*settings, bytes, kNoTransferInstructionFlags);
    ASSERT_EQ(bytes.size(), 4u);
    int32_t count = -1;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 0);
    ReadObjectFromMemory(*settings, bytes, kNoTransferInstructionFlags);
    EXPECT_TRUE(settings->GetAlwaysIncludedShaders().empty());
    DeleteObject(settings);
}

TEST(GraphicsSettings, ReadsEachReferenceAsAnInstanceID)
{
    // Without file references a stored pair is (instance ID, 0).
    const int32_t stored[] = {2, 11, 0, 12, 0};
    dynamic_array<uint8_t> bytes;
    bytes.assign(reinterpret_cast<const uint8_t*>(stored),
                 reinterpret_cast<const uint8_t*>(stored) + sizeof(stored));
    GraphicsSettings* settings = CreateSettings();
    ReadObjectFromMemory(*settings, bytes, kNoTransferInstructionFlags);
    ASSERT_EQ(settings->GetAlwaysIncludedShaders().size(), 2u);
    EXPECT_EQ(settings->GetAlwaysIncludedShaders()[0].GetInstanceID(), 11);
    EXPECT_EQ(settings->GetAlwaysIncludedShaders()[1].GetInstanceID(), 12);

    dynamic_array<uint8_t> written;
    WriteObjectToMemory(*settings, written, kNoTransferInstructionFlags);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              std::vector<uint8_t>(bytes.begin(), bytes.end()));
    DeleteObject(settings);
}

TEST(GraphicsSettings, DescribesItsListAsShaderReferences)
{
    GraphicsSettings* settings = CreateSettings();
    TypeTreeNode tree;
    GenerateTypeTree(*settings, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(tree.typeName, "GraphicsSettings");
    const TypeTreeNode* element = FindTypeTreeNodeByPath(tree, "m_AlwaysIncludedShaders.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->typeName, "PPtr<Shader>");
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_AlwaysIncludedShaders.Array.data.m_PathID"), nullptr);
    DeleteObject(settings);
}

TEST(RenderManager, ExistsFromClassInitWithItsInitialState)
{
    ASSERT_NE(GetRenderManager(), nullptr);
    const RenderManager fresh;
    const RenderManager* manager = &fresh;
    EXPECT_EQ(manager->GetCurrentCamera(), 0);
    EXPECT_TRUE(manager->GetScreenCameras().empty());
    EXPECT_TRUE(manager->GetOffscreenCameras().empty());
    EXPECT_FALSE(manager->IsInsideCameraRendering());
    EXPECT_EQ(manager->GetWindowRect().width, 128.0f);
    EXPECT_EQ(manager->GetWindowRect().height, 128.0f);
    EXPECT_EQ(manager->GetCurrentViewport().width, 128);
}
} // namespace
