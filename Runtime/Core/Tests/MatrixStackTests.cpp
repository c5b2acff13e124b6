#include <gtest/gtest.h>

#include "Runtime/Core/Math/MatrixStack.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

namespace
{
Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    return m;
}

TEST(MatrixStack, NewStackHoldsTheIdentity)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(BitwiseEqual(MatrixStack().GetTop(), identity));
}

// Pushes store each matrix below the new top; the pops give them back in reverse order.
// The 16th outstanding push and a pop past the bottom only log.
TEST(MatrixStack, PopsReturnThePushedMatricesAndBothEndsOnlyLog)
{
    MatrixStack stack;
    LogCapture capture;
    for (int i = 1; i <= 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_TRUE(capture.Empty());
    stack.Push(Translation(99.0f));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Matrix stack full depth reached"});

    for (int i = 15; i >= 1; --i)
    {
        stack.Pop();
        EXPECT_TRUE(BitwiseEqual(stack.GetTop(), Translation(float(i)))) << i;
    }
    capture.Clear();
    stack.Pop();
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Matrix stack empty"});
    EXPECT_TRUE(BitwiseEqual(stack.GetTop(), Translation(1.0f)));
}

TEST(MatrixStack, PopOnANewStackLogs)
{
    MatrixStack stack;
    LogCapture capture;
    stack.Pop();
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Matrix stack empty"});
}
} // namespace
