/*
 * Checks how a foot goal is held back when it would move faster than the avatar's and the foot's
 * own speeds allow. A small fixture builds the records for a human avatar, a test fills in the
 * goal and the speeds, and one call to StabilizeFoot changes the goal and the remembered foot in
 * place. The goal ends up raised by the foot's height while the remembered foot does not, so the
 * fixture can take that lift off again for comparison.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/AnimatorRuntimeTestSupport.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/FootStabilization.h"
#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

namespace
{
// Owns the four records for one avatar and releases them itself. The allocator is passed in and
// must outlive the fixture.
struct FootRun
{
    explicit FootRun(zarvik::memory::Allocator& allocator_)
        : allocator(allocator_), avatar(AvatarKind::Human, allocator_)
    {
        input = CreateAvatarInput(*avatar.constant, allocator);
        memory = CreateAvatarMemory(*avatar.constant, allocator);
        workspace = CreateAvatarWorkspace(*avatar.constant, allocator);
        output = CreateAvatarOutput(*avatar.constant, true, allocator);
        input->m_StabilizeFeet = true;
        // With the first evaluation marked as past, the remembered foot counts as a real earlier
        // frame and the goal is measured against it.
        memory->m_FirstEval = false;
    }
    // The records go in the reverse order of their creation. The avatar whose constant they were
    // built from is a member, so it is destroyed after this body has run.
    ~FootRun()
    {
        DestroyAvatarOutput(output, allocator);
        DestroyAvatarWorkspace(workspace, allocator);
        DestroyAvatarMemory(memory, allocator);
        DestroyAvatarInput(input, allocator);
    }
    HumanGoal& LeftGoal() { return output->m_HumanPoseB->m_GoalArray.data[0]; }
    // The goal as set before the lift by the foot height.
    math::float4 Unlifted()
    {
        const HumanGoal& goal = LeftGoal();
        const float height = HumanFootHeight(*avatar.humanoid->human, true);
        // The lift follows the foot's own up axis, so it is turned by the goal's rotation before
        // it is subtracted. For a turn about y it stays (0, height, 0).
        const math::float4 lift = math::QuatRotate(goal.m_X.q, math::float4{0, height, 0, 0});
        return {goal.m_X.t.x - lift.x, goal.m_X.t.y - lift.y, goal.m_X.t.z - lift.z, 0};
    }

    zarvik::memory::Allocator& allocator;
    TestAvatar avatar;
    AvatarInput* input = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
};
} // namespace

TEST(FootStabilization, TheFootMovesNoFasterThanTheAvatarAllows)
{
    struct Case
    {
        const char* name;
        float dt;
        // The avatar's move this frame along x, and the foot's measured speeds.
        float avatarMove, footSpeedT, footSpeedQ;
        // Expected share of the goal's move and of its turn (0.5 rad about y).
        float shareT, angle;
    };
    // In the first row the speeds of 5 show that zero time wins over a fast foot. In the running
    // row the avatar covers 1 m while the goal moves 0.2 m, so the whole move is allowed, but
    // nothing allows a turn and the angle stays 0.
    const Case cases[] = {
        {"time scale 0 keeps the remembered foot", 0.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f},
        {"still avatar and foot", 1.0f / 60, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"reverse play measures |dt|", -1.0f / 60, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"a running avatar lets the foot follow", 1.0f / 60, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        // 0.2 m in 0.1 s = 2 m/s against 0.5 m/s allowed; 5 rad/s against 1 rad/s.
        {"a moving foot is slowed about the same axis", 0.1f, 0.0f, 0.5f, 1.0f, 0.25f, 0.1f},
    };
    CountedAllocator memory;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps the foot remembered by one case out of the next.
        FootRun run(memory.allocator);
        run.input->m_DeltaTime = c.dt;
        run.workspace->m_AvatarX.t = {c.avatarMove, 0, 0, 0};
        run.workspace->m_LeftFootSpeedT = c.footSpeedT;
        run.workspace->m_LeftFootSpeedQ = c.footSpeedQ;
        HumanGoal& goal = run.LeftGoal();
        goal.m_X.t = {0.2f, 0, 0, 0};
        goal.m_X.q = AxisRotation(0, 1, 0, 0.5f);
        StabilizeFoot(true, *run.avatar.constant, *run.input, *run.memory, *run.workspace, *run.output);
        EXPECT_EQ(goal.m_WeightT, 1.0f);
        EXPECT_EQ(goal.m_WeightR, 1.0f);
        const math::float4 t = run.Unlifted();
        // In the last row a quarter of the move is left, 0.2 * 0.25 = 0.05 m, and the turn is 1
        // rad/s * 0.1 s = 0.1 rad of the 0.5 asked for.
        EXPECT_NEAR(t.x, 0.2f * c.shareT, 1e-5f);
        EXPECT_NEAR(t.y, 0.0f, 1e-5f);
        EXPECT_TRUE(SameRotation(goal.m_X.q, AxisRotation(0, 1, 0, c.angle), 1e-5f));
        // What is remembered is the slowed foot before the lift. Storing the lifted one would add
        // the height again to the next frame's measured move.
        EXPECT_TRUE(NearXform(run.memory->m_LeftFootX, math::xform{t, goal.m_X.q, goal.m_X.s}, 1e-5f));
        for (float f : {goal.m_X.t.x, goal.m_X.t.y, goal.m_X.t.z, goal.m_X.q.x, goal.m_X.q.w})
            EXPECT_TRUE(std::isfinite(f));
    }
}

TEST(FootStabilization, WithoutStabilisingTheGoalIsTheFootLiftedByItsHeight)
{
    CountedAllocator memory;
    FootRun run(memory.allocator);
    run.input->m_StabilizeFeet = false;
    run.input->m_DeltaTime = 1.0f / 60;
    HumanGoal& goal = run.LeftGoal();
    goal.m_X.t = {0.2f, 0, 0, 0};
    StabilizeFoot(true, *run.avatar.constant, *run.input, *run.memory, *run.workspace, *run.output);
    EXPECT_NEAR(goal.m_X.t.y, HumanFootHeight(*run.avatar.humanoid->human, true), 1e-6f);
    EXPECT_NEAR(run.Unlifted().x, 0.2f, 1e-6f);
    // With stabilising off, the remembered foot is not written at all and still equals the
    // identity, exactly.
    EXPECT_TRUE(NearXform(run.memory->m_LeftFootX, math::xform(), 0));
}
