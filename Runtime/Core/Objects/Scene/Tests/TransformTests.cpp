/*
 * Drives a Transform through its public setters in small scenes and compares what its queries,
 * matrices and change events then report with known values. World matrices are held bit for bit
 * against WalkedWorldMatrix, which multiplies local matrices up the parent links and so gives an
 * answer independent of the cached one. Event checks empty the shared Events() list after the
 * setup and before the edit, because building the scene may add entries of its own. Cache checks
 * fill the caches first, make one edit, and look at validity before reading a matrix, since a read
 * makes the cache valid again.
 */
#include <cmath>
#include <functional>

#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"

using Strings = std::vector<std::string>;

namespace
{
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the absolute value is 1 exactly when the rotations agree; with inputs of
// another length the comparison means nothing.
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual)
{
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), 1e-5f);
}

// The world matrix by the product of the local matrices from the root down.
Matrix4x4f WalkedWorldMatrix(const Transform& transform)
{
    Matrix4x4f local;
    transform.GetLocalMatrix(local);
    const Transform* parent = transform.GetParent();
    if (parent == nullptr)
        return local;
    Matrix4x4f world;
    // The parent's matrix stands on the left, so a point passes through the local matrix first and
    // the ancestors after it. The recursion ends at the root, whose local matrix is already its
    // world matrix.
    MultiplyMatrices4x4(WalkedWorldMatrix(*parent), local, world);
    return world;
}

// Compares bits, not values: 0.0f and -0.0f count as different, and a result that is off in the
// last place fails. The cached builds have to do the same arithmetic as the walk to pass.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}
} // namespace

TEST(TransformScaleKindTests, ClassifiesScales)
{
    struct Case
    {
        Vector3f scale;
        uint8_t kind;
    };
    // Kind 0 is no scale, 1 uniform, 2 non-uniform, and 6 adds the mirror bit 4 to non-uniform. A
    // difference of 0.00005 is within the tolerance of 0.0001 and still gives 0. Three equal
    // negative factors give 6 although they are uniform, two negative factors cancel to 2, and an
    // all-zero scale is uniform because it is not near one.
    const Case cases[] = {
        {{1, 1, 1}, 0}, {{2, 2, 2}, 1},   {{1, 1, 1.00005f}, 0}, {{-1, -1, -1}, 6},       {{-1, 1, 1}, 6},
        {{2, 3, 4}, 2}, {{1, -2, -3}, 2}, {{1, 2, -3}, 6},       {{0.5f, 0.5f, 0.5f}, 1}, {{0, 0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, ComputeScaleKind(c.scale)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

// Parent and child each have kind 6 on their own. Over the chain the two mirrors cancel, so the
// child's world type is 2 while the parent's stays 6.
TEST_F(SceneTest, MirroringTwiceIsNonUniformWithoutMirror)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    TransformOf(parent).SetLocalScale(Vector3f(-1, 1, 1));
    TransformOf(child).SetLocalScale(Vector3f(-1, 1, 1));

    Matrix4x4f world;
    EXPECT_EQ(kNonUniformScaleTransform, TransformOf(child).ComputeLocalToWorldMatrix(world));
    EXPECT_EQ(kNonUniformScaleTransform | kOddNegativeScaleTransform,
              TransformOf(parent).ComputeLocalToWorldMatrix(world));
    Vector3f position;
    Quaternionf rotation;
    // The walk that collects position and rotation has to arrive at the same type as the matrix
    // build.
    EXPECT_EQ(kNonUniformScaleTransform,
              TransformOf(child).GetPositionAndRotationWithTransformType(position, rotation));

    // Uniform times uniform stays uniform, here 2 * 3 = 6 on each axis; one non-uniform level is
    // enough to make the whole chain non-uniform.
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(child).SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(kUniformScaleTransform, TransformOf(child).ComputeLocalToWorldMatrix(world));
    TransformOf(child).SetLocalScale(Vector3f(1, 3, 3));
    EXPECT_EQ(kNonUniformScaleTransform, TransformOf(child).ComputeLocalToWorldMatrix(world));
}

// Each setter notifies its flags; children receive their parent's flags with the position
// bit added.
TEST_F(SceneTest, ChangeFlagsReachTheChildren)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    scene.AddTestComponent(parent, kQuietComponentClassID);
    scene.AddTestComponent(child);
    Transform& transform = TransformOf(parent);

    struct Case
    {
        std::function<void()> change;
        Strings events;
    };
    // The numbers are the flags in decimal as the child gets them. A parent's rotation sends 2 and
    // the child sees 2 | 1 = 3; a scale sends 11, which already holds the position bit. The
    // child's own SetRotation arrives as plain 2, since the bit is added only on the way down.
    const Case cases[] = {
        {[&] { transform.SetLocalPosition(Vector3f(1, 0, 0)); }, {"OnTransformChanged C 1"}},
        {[&] { transform.SetLocalRotation(Quaternionf(0, 1, 0, 1)); }, {"OnTransformChanged C 3"}},
        {[&] { transform.SetLocalScale(Vector3f(2, 2, 2)); }, {"OnTransformChanged C 11"}},
        {[&] { transform.SetPositionAndRotation(Vector3f(0, 1, 0), Quaternionf::identity); },
         {"OnTransformChanged C 3"}},
        {[&] { TransformOf(child).SetRotation(Quaternionf::identity); }, {"OnTransformChanged C 2"}},
        {[&] { transform.SetPositionWithoutNotification(Vector3f(0, 2, 0)); }, {}},
    };
    for (const Case& c : cases)
    {
        Events().clear();
        c.change();
        EXPECT_EQ(c.events, Events());
    }
    // The last edit raised no event but did write the position. The parent is a root, so its world
    // position is stored unchanged as the local one.
    EXPECT_EQ(Vector3f(0, 2, 0), transform.GetLocalPosition());
}

TEST_F(SceneTest, AChangeInvalidatesEveryDescendantsCache)
{
    // Two children per transform over four levels: 1 + 2 + 4 + 8 = 15.
    GameObject& root = scene.CreateTree("R", 2, 4);
    TransformOf(root).SetLocalPosition(Vector3f(1, 2, 3));
    std::vector<Transform*> all;
    std::function<void(Transform&)> collect = [&](Transform& t)
    {
        all.push_back(&t);
        // The list has already grown by this transform, so the x angle is 0.1, 0.2, 0.3 and so on.
        // With a rotation of its own for each transform, a matrix taken from the wrong one cannot
        // match.
        t.SetLocalRotation(EulerToQuaternion(Vector3f(0.1f * all.size(), 0.2f, 0.3f)));
        t.SetLocalScale(Vector3f(1.0f, 1.5f, 0.5f));
        for (int32_t i = 0; i < t.GetChildrenCount(); ++i)
            collect(*t.GetChild(i));
    };
    collect(TransformOf(root));
    ASSERT_EQ(15u, all.size());
    for (Transform* t : all)
        t->GetLocalToWorldMatrix();
    // Checked in a loop of its own after all the reads, to show that computing one matrix leaves
    // the others valid.
    for (Transform* t : all)
        EXPECT_TRUE(t->IsCacheValid());

    TransformOf(root).SetLocalPosition(Vector3f(-4, 5, 6));

    // Has to come before the matrices are compared, because reading them fills the caches again.
    for (Transform* t : all)
        EXPECT_FALSE(t->IsCacheValid());
    // Backwards through a pre-order list, descendants come before their ancestors. The first reads
    // therefore start at leaves whose whole chain is invalid, where a stale ancestor matrix would
    // show.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        EXPECT_TRUE(SameMatrix(WalkedWorldMatrix(**it), (*it)->GetLocalToWorldMatrix()));
}

// A root rebuilds only its translation column while its rotation and scale keep their bits;
// any other edit, notified or not, and a time under a parent give the full build again.
TEST_F(SceneTest, ARootsCachedMatrixIsItsLocalOneAfterEveryEdit)
{
    Transform& root = TransformOf(scene.CreateGameObject("R"));
    Transform& parent = TransformOf(scene.CreateGameObject("P"));
    parent.SetLocalPosition(Vector3f(0, 4, 0));
    const Quaternionf turn = EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f));
    struct Step
    {
        const char* edit;
        std::function<void()> apply;
        uint8_t type;
    };
    // The steps build on one another: the move after "stretch" still has the scale (2, 1, 1) and
    // so the non-uniform type. Moves follow both rotations and scales, so the translation-only
    // rebuild is tried on a basis that has just changed.
    const Step steps[] = {
        {"move", [&] { root.SetLocalPosition(Vector3f(1, 2, 3)); }, kNoScaleTransform},
        {"turn", [&] { root.SetLocalRotation(turn); }, kNoScaleTransform},
        {"move", [&] { root.SetLocalPosition(Vector3f(-1, 0, 2)); }, kNoScaleTransform},
        {"stretch", [&] { root.SetLocalScale(Vector3f(2, 1, 1)); }, kNonUniformScaleTransform},
        {"move", [&] { root.SetLocalPosition(Vector3f(5, 5, 5)); }, kNonUniformScaleTransform},
        {"turn unnotified, then move",
         [&]
         {
             // This setter leaves the cache valid, and it is the move after it that invalidates.
             // The rebuild must then notice by itself that the rotation no longer has the bits of
             // the last build.
             root.SetPositionAndRotationWithoutNotification(Vector3f(0, 1, 0), Quaternionf::identity);
             root.SetLocalPosition(Vector3f(0, 1, 1));
         },
         kNonUniformScaleTransform},
        {"mirror", [&] { root.SetLocalScale(Vector3f(-1, -1, -1)); },
         kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {"unit scale", [&] { root.SetLocalScale(Vector3f::one); }, kNoScaleTransform},
        {"under a parent", [&] { root.SetParent(&parent); }, kNoScaleTransform},
        {"root again", [&] { root.SetParent(nullptr); }, kNoScaleTransform},
        {"move", [&] { root.SetLocalPosition(Vector3f(7, 0, 0)); }, kNoScaleTransform},
    };
    for (const Step& step : steps)
    {
        step.apply();
        Matrix4x4f world;
        EXPECT_EQ(step.type, root.ComputeLocalToWorldMatrix(world)) << step.edit;
        EXPECT_TRUE(SameMatrix(WalkedWorldMatrix(root), world)) << step.edit;
    }
}

// Above the 31 levels collected at once, the base is computed by the uncached walk.
TEST_F(SceneTest, DeepChainsGiveTheWalkedMatrix)
{
    Transform* level = nullptr;
    std::vector<Transform*> chain;
    for (int i = 0; i < 70; ++i)
    {
        GameObject& gameObject = scene.CreateGameObject("L", level);
        level = gameObject.GetTransform();
        level->SetLocalPosition(Vector3f(1, static_cast<float>(i), 0));
        // The single mirror at index 10 marks the types of everything below it, while chain[5]
        // lies above it and stays unscaled.
        level->SetLocalScale(i == 10 ? Vector3f(-1, 1, 1) : Vector3f::one);
        chain.push_back(level);
    }
    Matrix4x4f world;
    EXPECT_EQ(kNonUniformScaleTransform | kOddNegativeScaleTransform,
              level->ComputeLocalToWorldMatrix(world));
    EXPECT_TRUE(SameMatrix(WalkedWorldMatrix(*level), world));
    // Computing the matrix of chain[69] leaves valid caches up to chain[38]; chain[37] and what
    // lies above it were only passed through.
    EXPECT_TRUE(chain[69 - 31]->IsCacheValid());
    EXPECT_FALSE(chain[69 - 32]->IsCacheValid());
    EXPECT_TRUE(SameMatrix(WalkedWorldMatrix(*chain[20]), chain[20]->GetLocalToWorldMatrix()));
    EXPECT_EQ(kNoScaleTransform, chain[5]->ComputeLocalToWorldMatrix(world));
}

TEST_F(SceneTest, WorldQueriesCarryPointsThroughTheChain)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    Transform& p = TransformOf(parent);
    Transform& c = TransformOf(child);
    // A quarter turn about z with scale 2 at (10, 0, 0). The child's (1, 0, 0) is scaled to (2, 0,
    // 0), turned to (0, 2, 0) and moved to (10, 2, 0), which is also the parent's answer for that
    // point. Directions are only turned, so x becomes y with its length kept.
    p.SetLocalTRS(Vector3f(10, 0, 0), AxisAngleToQuaternion(Vector3f::zAxis, 1.5707964f), Vector3f(2, 2, 2));
    c.SetLocalPosition(Vector3f(1, 0, 0));

    ExpectNear(Vector3f(10, 2, 0), c.GetPosition());
    ExpectNear(Vector3f(10, 2, 0), p.TransformPoint(Vector3f(1, 0, 0)));
    ExpectNear(Vector3f(1, 0, 0), p.InverseTransformPoint(Vector3f(10, 2, 0)));
    ExpectNear(Vector3f(0, 1, 0), c.TransformDirection(Vector3f::xAxis));
    ExpectNear(Vector3f(1, 0, 0), c.InverseTransformDirection(Vector3f::yAxis));
    ExpectNear(Vector3f(2, 2, 2), c.GetWorldScale());
    ExpectNear(Vector3f(10, 2, 0), c.GetLocalToWorldMatrix().GetPosition());
    EXPECT_TRUE(
        CompareApproximately(Matrix4x4f::identity, c.GetWorldToLocalMatrix() * c.GetLocalToWorldMatrix()));
    EXPECT_TRUE(CompareApproximately(c.GetLocalToWorldMatrixNoScale() * c.GetWorldToLocalMatrixNoScale(),
                                     Matrix4x4f::identity));

    // World values go through the parent's inverse before they are stored: (4, 4, 4) less (10, 0,
    // 0) is (-6, 4, 4), turned back (4, 6, 4), halved (2, 3, 2).
    c.SetPosition(Vector3f(4, 4, 4));
    ExpectNear(Vector3f(4, 4, 4), c.GetPosition());
    const Quaternionf target = EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f));
    c.SetRotationSafe(target);
    ExpectSameRotation(target, c.GetRotation());
    c.SetPositionAndRotation(Vector3f(-1, 0, 3), target);
    ExpectNear(Vector3f(-1, 0, 3), c.GetPosition());
    ExpectSameRotation(target, c.GetRotation());
    // The local point zero is the transform's own position, so the two terms cancel and the
    // requested world point comes back.
    ExpectNear(Vector3f(5, 5, 5), c.GetPositionAligningLocalPoint(Vector3f(5, 5, 5), Vector3f::zero));
}

TEST_F(SceneTest, ZeroScaleMapsToZeroInLocalSpace)
{
    Transform& transform = TransformOf(scene.CreateGameObject("A"));
    transform.SetLocalScale(Vector3f(0, 2, 1));
    // The factor 0 has the inverse 0 instead of infinity, so x collapses to 0; y gives 3 / 2 = 1.5
    // and z stays 5.
    ExpectNear(Vector3f(0, 1.5f, 5), transform.InverseTransformPoint(Vector3f(7, 3, 5)));
}

TEST_F(SceneTest, EulerAnglesReadBackInDegrees)
{
    Transform& transform = TransformOf(scene.CreateGameObject("A"));
    transform.SetLocalEulerAngles(Vector3f(-90, 0, 0));
    // Angles read back in a range that starts near 0, so -90 returns as 270. The wider tolerance
    // allows for the trip through a quaternion and the conversion to degrees.
    ExpectNear(Vector3f(270, 0, 0), transform.GetLocalEulerAngles(), 1e-3f);
    transform.SetLocalEulerAngles(Vector3f(10, 20, 30));
    ExpectNear(Vector3f(10, 20, 30), transform.GetLocalEulerAngles(), 1e-3f);
}

TEST_F(SceneTest, RotationsAboutAnAxis)
{
    Transform& transform = TransformOf(scene.CreateGameObject("A"));
    // The axis has length 2 but is normalized first, so the turn is still a quarter and carries x
    // to y. The half turn about world x then flips y to -y.
    transform.RotateAroundLocal(Vector3f(0, 0, 2), 1.5707964f);
    ExpectNear(Vector3f(0, 1, 0), transform.TransformDirection(Vector3f::xAxis));
    transform.RotateAround(Vector3f(1, 0, 0), 3.1415927f);
    ExpectNear(Vector3f(0, -1, 0), transform.TransformDirection(Vector3f::xAxis));

    const Quaternionf before = transform.GetLocalRotation();
    // The squared axis lengths, 0.000001 and 0.000004, are below the limit of 0.00001. Both calls
    // return before touching the rotation, which is why exact equality can be asked for.
    transform.RotateAroundLocal(Vector3f(0.001f, 0, 0), 1.0f);
    transform.RotateAround(Vector3f(0, 0.002f, 0), 1.0f);
    EXPECT_EQ(before, transform.GetLocalRotation());
}

TEST_F(SceneTest, SplitScaleSeparatesANonUniformScale)
{
    GameObject& parent = scene.CreateGameObject("P");
    Transform& child = TransformOf(scene.CreateGameObject("C", parent));
    TransformOf(parent).SetLocalTRS(Vector3f(1, 2, 3), Quaternionf::identity, Vector3f(2, 2, 2));
    child.SetLocalScale(Vector3f(3, 3, 3));

    Matrix4x4f matrix;
    Matrix4x4f scale;
    float uniform = 0;
    // A uniform scale is not split off: 2 * 3 = 6 stays in the matrix and is reported as the
    // uniform factor, with the identity as the scale matrix.
    EXPECT_EQ(kUniformScaleTransform, child.ComputeWorldMatrixSplitScale(matrix, scale, uniform));
    EXPECT_EQ(6.0f, uniform);
    EXPECT_TRUE(SameMatrix(Matrix4x4f::identity, scale));
    EXPECT_EQ(6.0f, matrix.Get(0, 0));

    child.SetLocalScale(Vector3f(1, 3, 3));
    // The non-uniform product (2, 6, 6) moves to the scale matrix and leaves rotation and
    // translation in the other one. The uniform factor is then 1.
    EXPECT_EQ(kNonUniformScaleTransform, child.ComputeWorldMatrixSplitScale(matrix, scale, uniform));
    EXPECT_EQ(1.0f, uniform);
    EXPECT_EQ(2.0f, scale.Get(0, 0));
    EXPECT_EQ(6.0f, scale.Get(1, 1));
    EXPECT_EQ(Vector3f::zero, scale.GetPosition());
    EXPECT_EQ(1.0f, matrix.Get(0, 0));
    EXPECT_EQ(Vector3f(1, 2, 3), matrix.GetPosition());
    EXPECT_EQ(6.0f, child.GetWorldScaleMatrix().Get(1, 1));
}

TEST_F(SceneTest, ResetRestoresTheIdentityAndTellsTheGameObject)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    scene.AddTestComponent(gameObject);
    Transform& transform = TransformOf(gameObject);
    transform.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 1, 0), Vector3f(2, 3, 4));
    Events().clear();

    transform.Reset();

    EXPECT_EQ(Vector3f::zero, transform.GetLocalPosition());
    EXPECT_EQ(Quaternionf::identity, transform.GetLocalRotation());
    EXPECT_EQ(Vector3f::one, transform.GetLocalScale());
    EXPECT_EQ(kNoScaleTransform, transform.GetLocalScaleKind());
    // 43 is 32 + 8 + 2 + 1: the parent bit is sent along with position, rotation and scale,
    // although this transform has no parent.
    EXPECT_EQ(Strings({"OnTransformChanged A 43"}), Events());
}
