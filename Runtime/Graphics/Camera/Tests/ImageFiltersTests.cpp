#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
void RenderA(Component*, RenderTexture*, RenderTexture*) {}
void RenderB(Component*, RenderTexture*, RenderTexture*) {}

std::vector<Component*> Owners(const ImageFilters::FilterList& list)
{
    std::vector<Component*> owners;
    for (const ImageFilter& filter : list)
        owners.push_back(filter.component);
    return owners;
}

TEST(ImageFilters, FiltersKeepTheOrderOfTheirComponentsPerList)
{
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    GameObject& gameObject = camera.GetGameObject();
    Component* first = &GetListener(camera);
    Component* second = &scene.AddComponent(gameObject, kCameraListenerClassID);
    Component* third = &scene.AddComponent(gameObject, kCameraListenerClassID);
    ASSERT_LT(GetComponentIndexOnGameObject(*first), GetComponentIndexOnGameObject(*second));

    GetCameraImageFilters(camera).AddImageFilter({third, &RenderA});
    GetCameraImageFilters(camera).AddImageFilter({first, &RenderA});
    GetCameraImageFilters(camera).AddImageFilter({second, &RenderA});
    // A second filter of one component goes after its first.
    GetCameraImageFilters(camera).AddImageFilter({first, &RenderB});
    GetCameraImageFilters(camera).AddImageFilter({third, &RenderA, false, true});
    const ImageFilters& filters = GetCameraImageFilters(camera);
    EXPECT_EQ(Owners(filters.GetAfterEverything()), (std::vector<Component*>{first, first, second, third}));
    EXPECT_EQ(filters.GetAfterEverything()[1].renderFunc, &RenderB);
    EXPECT_EQ(Owners(filters.GetAfterOpaque()), (std::vector<Component*>{third}));

    // Removal matches component and function, in both lists.
    GetCameraImageFilters(camera).RemoveImageFilter({first, &RenderA});
    GetCameraImageFilters(camera).RemoveImageFilter({third, &RenderA});
    EXPECT_EQ(Owners(filters.GetAfterEverything()), (std::vector<Component*>{first, second}));
    EXPECT_EQ(filters.GetAfterEverything()[0].renderFunc, &RenderB);
    EXPECT_TRUE(filters.GetAfterOpaque().empty());
}
} // namespace
