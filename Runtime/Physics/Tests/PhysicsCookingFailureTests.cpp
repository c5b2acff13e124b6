// A start-up whose kit cannot start its cooking library: logged, and the module runs on.

#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
TEST(PhysicsCookingFailure, IsLoggedAndStartUpGoesOn)
{
    EXPECT_EQ((std::vector<std::string>{"Couldn't load physics "}), PhysicsStartupLog());
    EXPECT_NE(nullptr, GetPhysicsSDK());
    EXPECT_NE(nullptr, GetMainScene());
    EXPECT_EQ(0.0f, GetPhysicsSDK()->getParameter(PhysKit::kStoredParameter98));
}
} // namespace
