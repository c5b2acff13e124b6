/*
 * These tests drive the 2D contact path from Box2D's begin and end callbacks, through the
 * listener's live records, to the Enter, Stay and Exit messages that the recorders receive. A test
 * builds objects through the fixture, runs one fixed update with Step, and compares the sorted
 * texts with a sorted expectation. The recorded list is shared by all recorders and emptied before
 * each Step, so a comparison covers one step only. Some tests feed the listener directly or read
 * its record count to tell a silent contact from an ended one. The last test needs no world: it
 * checks the view handed to the scripting hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/ContactRecorder2D.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
using Texts = std::vector<std::string>;

// Two unit boxes side by side on the x axis (their skins touching), gravity off, a
// recorder on each object; fixed step 0.02.
class Contact2DTest : public testing::Test
{
protected:
    // Gravity is set after Reset, so the zero is the value ApplyGravity finds. With gravity left
    // on, boxes would drift and the touch, stay and exit steps would no longer follow from
    // positions alone.
    void SetUp() override
    {
        Settings().Reset();
        Settings().SetGravity(Vector2f(0.0f, 0.0f));
        Settings().ApplyGravity();
        GetTimeManager().SetFixedTimestep(0.02f);
        RecordedContacts2D().clear();
    }
    void TearDown() override { RecordedContacts2D().clear(); }
    // This accessor and Listener dereference without a check, so the settings and the physics
    // manager must exist before a test body runs.
    static Physics2DSettings& Settings() { return *GetPhysics2DSettings(); }
    static CollisionListener2D& Listener() { return *GetPhysics2DManager()->GetListener(); }

    // The position is set before a test adds a body or collider, so the shapes start in place and
    // no later move can count as a separation. The recorder goes on first and therefore hears the
    // first message.
    GameObject& Object(const char* name, const Vector3f& position)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        m_Scene.AddComponent(gameObject, ContactRecorder2D::kClassID);
        return gameObject;
    }
    Rigidbody2D& Body(GameObject& gameObject, bool kinematic = false)
    {
        auto& body = m_Scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
        body.SetIsKinematic(kinematic);
        return body;
    }
    BoxCollider2D& Box(GameObject& gameObject)
    {
        return m_Scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D);
    }
    // Steps once and returns what was delivered in that step.
    static Texts Step()
    {
        // Clearing first drops what earlier steps left behind, so an empty result means this step
        // delivered nothing.
        RecordedContacts2D().clear();
        Physics2DFixedUpdateHook();
        Texts texts = RecordedTexts2D();
        // Which receiver is told first is not part of most expectations, so the texts are sorted
        // and the expected list must go through Sorted as well. Duplicates survive sorting and
        // still fail a comparison.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static Texts Sorted(Texts texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Moves the body far away at once.
    static void Teleport(Rigidbody2D& body) { body.GetBody()->SetTransform(b2Vec2(100.0f, 100.0f), 0.0f); }

    // A dynamic box on A and a box on B's own body (dynamic unless said), touching.
    struct Pair
    {
        // Plain pointers to objects built in m_Scene. They dangle once a test destroys an object,
        // and bodyB is null when the pair was made without a body on B.
        GameObject* a;
        GameObject* b;
        Rigidbody2D* bodyA;
        Rigidbody2D* bodyB;
        BoxCollider2D* boxA;
        BoxCollider2D* boxB;
    };
    // With unit boxes centred at x = 0 and x = 1, A ends at 0.5 where B starts. They share an edge
    // without overlapping, so the solver has no depth to push apart and the pair stays in touch
    // over several steps.
    Pair MakePair(bool bodyOnB = true)
    {
        Pair pair{};
        pair.a = &Object("A", Vector3f(0.0f, 0.0f, 0.0f));
        pair.b = &Object("B", Vector3f(1.0f, 0.0f, 0.0f));
        pair.bodyA = &Body(*pair.a);
        if (bodyOnB)
            pair.bodyB = &Body(*pair.b);
        pair.boxA = &Box(*pair.a);
        pair.boxB = &Box(*pair.b);
        return pair;
    }

    // As a fixture member the scene is destroyed after TearDown has run, so the objects still
    // exist while the recorded list is cleared.
    SceneBuilder m_Scene;
};

// Follows one pair through its whole life: Enter once, Stay in each further touching step, Exit
// once, then silence. Each step gives two texts because both objects are told, each naming itself
// first.
TEST_F(Contact2DTest, TouchForThreeStepsThenSeparate)
{
    Pair pair = MakePair();
    EXPECT_EQ(Step(), Sorted({"OnCollisionEnter2D A B", "OnCollisionEnter2D B A"}));
    // The count follows touching pairs, not messages: one pair gives 1 although two messages went
    // out.
    EXPECT_EQ(pair.boxA->m_ContactRecordCount, 1);
    EXPECT_EQ(Step(), Sorted({"OnCollisionStay2D A B", "OnCollisionStay2D B A"}));
    EXPECT_EQ(Step(), Sorted({"OnCollisionStay2D A B", "OnCollisionStay2D B A"}));
    // The move goes straight to the Box2D body. Box2D notices the lost overlap in the next step,
    // which is why the Exit belongs to that step.
    Teleport(*pair.bodyA);
    EXPECT_EQ(Step(), Sorted({"OnCollisionExit2D A B", "OnCollisionExit2D B A"}));
    EXPECT_EQ(Step(), Texts{});
    // After the Exit the record must be gone from the listener and from both colliders' counts; a
    // leftover would keep a pointer to a collider that may be destroyed.
    EXPECT_EQ(Listener().GetLiveContactCount(), 0u);
    EXPECT_EQ(pair.boxA->m_ContactRecordCount, 0);
    EXPECT_EQ(pair.boxB->m_ContactRecordCount, 0);
}

// The Box2D callbacks are fed directly: a pair that begins and ends before a delivery.
TEST_F(Contact2DTest, BeginAndEndInsideOneStepReportNothing)
{
    Pair pair = MakePair();
    // A is moved away before any step, so the world finds no touch of its own and the calls below
    // are the only source of contacts.
    Teleport(*pair.bodyA);
    b2Fixture* a = pair.boxA->GetFixtures()[0];
    b2Fixture* b = pair.boxB->GetFixtures()[0];
    Listener().BeginFixturePair(a, b);
    Listener().EndFixturePair(a, b);
    // A pair that ends before its Enter was delivered is dropped at once, since an Exit without an
    // Enter would make no sense to a receiver.
    EXPECT_EQ(Listener().FindRecord(pair.boxA, pair.boxB), nullptr);
    EXPECT_EQ(Step(), Texts{});

    // Once a pair has ended, the next pairs take its entry: no request.
    const uint64_t allocations = GetLabelledAllocationCount();
    // The allocation count was taken after one full begin and end, so the entry to reuse already
    // exists. A single allocation in the 100 rounds makes the totals differ.
    for (int i = 0; i < 100; ++i)
    {
        Listener().BeginFixturePair(a, b);
        ASSERT_NE(Listener().FindRecord(pair.boxA, pair.boxB), nullptr);
        Listener().EndFixturePair(a, b);
    }
    EXPECT_EQ(GetLabelledAllocationCount(), allocations);
    EXPECT_EQ(Listener().GetLiveContactCount(), 0u);
}

// Disabling is the silent way to end a contact: the record goes and neither side hears an Exit.
// Compare the resize test, where the record survives the change.
TEST_F(Contact2DTest, DisablingAColliderWhileTouchingEndsWithoutExit)
{
    Pair pair = MakePair();
    Step();
    pair.boxA->SetEnabled(false);
    EXPECT_EQ(Step(), Texts{});
    EXPECT_EQ(Listener().GetLiveContactCount(), 0u);
}

// A resize must not look like a separation. The record outlives the shape change, and the next
// step decides between Stay and Exit from the new shapes.
TEST_F(Contact2DTest, ResizingWhileTouchingContinuesAsStay)
{
    Pair pair = MakePair();
    Step();
    // Only the height grows. A still reaches x = 0.5, where B begins, so the pair goes on with
    // Stay and no second Enter.
    pair.boxA->SetSize(Vector2f(1.0f, 1.2f));
    EXPECT_EQ(Step(), Sorted({"OnCollisionStay2D A B", "OnCollisionStay2D B A"}));
    // Resized apart: the pending exit is reported.
    pair.boxA->SetSize(Vector2f(0.2f, 0.2f));
    // A is now 0.2 wide and ends at x = 0.1 while B starts at 0.5. The gap of 0.4 is far more than
    // the skins cover, so the step reports the Exit.
    EXPECT_EQ(Step(), Sorted({"OnCollisionExit2D A B", "OnCollisionExit2D B A"}));
}

TEST_F(Contact2DTest, TriggerEnteredByABodyNamesTheOtherCollider)
{
    GameObject& trigger = Object("T", Vector3f(0.0f, 0.0f, 0.0f));
    // T gets a collider but no body of its own; M brings the dynamic body that lets the two meet.
    Box(trigger).SetIsTrigger(true);
    GameObject& mover = Object("M", Vector3f(0.5f, 0.0f, 0.0f));
    Body(mover);
    Box(mover);
    EXPECT_EQ(Step(), Sorted({"OnTriggerEnter2D M T", "OnTriggerEnter2D T M"}));
    EXPECT_EQ(Step(), Sorted({"OnTriggerStay2D M T", "OnTriggerStay2D T M"}));
    // Changing the trigger flag ends the contact without an exit; sensors afterwards.
    BoxCollider2D& moverBox = *mover.QueryComponent<BoxCollider2D>();
    moverBox.SetIsTrigger(true);
    // Setting the same value again must change nothing: the fixture stays a sensor and the contact
    // still starts only once.
    moverBox.SetIsTrigger(true);
    EXPECT_TRUE(moverBox.GetFixtures()[0]->IsSensor());
    // A second Enter with no Exit in between shows that the old contact was dropped silently and a
    // new one began.
    EXPECT_EQ(Step(), Sorted({"OnTriggerEnter2D M T", "OnTriggerEnter2D T M"}));
}

// Two bodies that are not dynamic have no collision to solve, so only a trigger makes them report.
// Each case builds its own overlapping A and B, with A always kinematic, and destroys them again.
TEST_F(Contact2DTest, KinematicPairsTouchOnlyThroughTriggers)
{
    struct Case
    {
        const char* name;
        // When this is false B gets no body at all, and kinematicB has no effect.
        bool bodyOnB;
        bool kinematicB;
        bool triggerA;
        Texts expected;
    };
    const Case cases[] = {
        {"two kinematic bodies", true, true, false, {}},
        {"kinematic trigger on a kinematic body", true, true, true,
         Sorted({"OnTriggerEnter2D A B", "OnTriggerEnter2D B A"})},
        {"kinematic trigger over the ground body", false, false, true,
         Sorted({"OnTriggerEnter2D A B", "OnTriggerEnter2D B A"})},
    };
    for (const Case& c : cases)
    {
        GameObject& a = Object("A", Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& b = Object("B", Vector3f(0.5f, 0.0f, 0.0f));
        Rigidbody2D& bodyA = Body(a, true);
        if (c.bodyOnB)
            Body(b, c.kinematicB);
        Box(a).SetIsTrigger(c.triggerA);
        Box(b);
        EXPECT_EQ(Step(), c.expected) << c.name;
        // A case that reported an Enter must also report the matching Exit. The case with no
        // contact skips this, as there is nothing to end.
        if (!c.expected.empty())
        {
            Teleport(bodyA);
            EXPECT_EQ(Step(), Sorted({"OnTriggerExit2D A B", "OnTriggerExit2D B A"})) << c.name;
        }
        // Both objects go before the next case, which reuses the names A and B. The step after
        // that must be silent, so destroying them sends no late message either.
        DestroyObjectChecked(&a);
        DestroyObjectChecked(&b);
        EXPECT_EQ(Step(), Texts{}) << c.name;
    }
}

TEST_F(Contact2DTest, LayerMatrixAndIgnoredPairsKeepPairsApart)
{
    Pair pair = MakePair();
    // The pair is ignored before the first step, so no contact ever starts and no Exit is due.
    GetPhysics2DManager()->IgnoreCollision(pair.boxA, pair.boxB, true);
    EXPECT_EQ(Step(), Texts{});
    GetPhysics2DManager()->IgnoreCollision(pair.boxA, pair.boxB, false);
    // Once the ignore is lifted, the Enter may come in the first or the second step, so one empty
    // step is accepted.
    Texts seen = Step();
    if (seen.empty())
        seen = Step();
    EXPECT_EQ(seen, Sorted({"OnCollisionEnter2D A B", "OnCollisionEnter2D B A"}));

    // A layer the matrix keeps apart from layer 0 ends the contact at the next step.
    Settings().IgnoreLayerCollision(0, 31, true);
    // B moves to layer 31 while touching. Unlike disabling a collider, this ends the contact with
    // an Exit on both sides.
    pair.b->SetLayer(31);
    Texts after = Step();
    EXPECT_EQ(after, Sorted({"OnCollisionExit2D A B", "OnCollisionExit2D B A"}));
    EXPECT_EQ(Step(), Texts{});
    pair.b->SetLayer(0);
}

TEST_F(Contact2DTest, ABodyAndItsColliderOnOneObjectGetEachMessageOnce)
{
    MakePair();
    const Texts texts = Step();
    // Body and collider sit on the same object and could each be taken as a receiver. Step keeps
    // duplicates, so a second delivery would give a count of 2.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "OnCollisionEnter2D A B"), 1);
}

// Runs once with m_DeleteStopsCallbacks on and once with it off, to see whether a deactivation
// inside a callback cuts off the receivers still waiting for the same contact.
TEST_F(Contact2DTest, DeactivatingInsideACallbackStopsTheReportWhenAsked)
{
    for (bool deleteStops : {true, false})
    {
        RecordedContacts2D().clear();
        Settings().m_DeleteStopsCallbacks = deleteStops;
        // Bodies and colliders on separate objects: four receivers.
        GameObject& a = Object("A", Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& ca = Object("CA", Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& b = Object("B", Vector3f(1.0f, 0.0f, 0.0f));
        GameObject& cb = Object("CB", Vector3f(1.0f, 0.0f, 0.0f));
        // Parenting comes before the bodies and boxes are added, so each box can join the body on
        // its parent while its messages have an object of their own.
        ca.GetTransform()->SetParent(a.GetTransform());
        cb.GetTransform()->SetParent(b.GetTransform());
        Body(a);
        Body(b);
        Box(ca);
        Box(cb);
        a.QueryComponent<ContactRecorder2D>()->onMessage =
            [&cb](ContactRecorder2D&, const std::string& message)
        {
            if (message == "OnCollisionEnter2D")
                cb.Deactivate();
        };
        const Texts texts = Step();
        // Which side is A depends on the instance IDs: count the receivers.
        EXPECT_EQ(texts.size(), deleteStops ? 1u : 4u) << deleteStops;
        // The callback holds a reference to cb, so it is removed before the objects are destroyed
        // and cannot run on a dead one.
        a.QueryComponent<ContactRecorder2D>()->onMessage = nullptr;
        DestroyObjectChecked(&a);
        DestroyObjectChecked(&b);
        Step();
    }
}

TEST_F(Contact2DTest, SleepingPairsReportNoStay)
{
    Pair pair = MakePair();
    Step();
    // Both bodies must sleep. Box2D goes on updating a contact while either side is an awake,
    // moving body.
    pair.bodyA->GetBody()->SetAwake(false);
    pair.bodyB->GetBody()->SetAwake(false);
    EXPECT_EQ(Step(), Texts{});
    // The record is still there: a missing Stay here means a resting pair, not an ended one.
    EXPECT_NE(Listener().FindRecord(pair.boxA, pair.boxB), nullptr);
}

TEST_F(Contact2DTest, CollisionDataIsSeenFromEachSide)
{
    // Boxes stacked on the y axis, the upper one falling onto the lower.
    GameObject& lower = Object("L", Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& upper = Object("U", Vector3f(0.0f, 1.0f, 0.0f));
    // The lower body is kinematic, so the impact cannot move it and all the approach comes from
    // the upper one.
    Body(lower, true);
    Rigidbody2D& falling = Body(upper);
    falling.SetVelocity(Vector2f(0.0f, -1.0f));
    Box(lower);
    Box(upper);
    // The hook is called directly because this test needs the whole entries, not just the texts
    // Step returns. SetUp has already emptied the list.
    Physics2DFixedUpdateHook();
    ASSERT_EQ(RecordedContacts2D().size(), 2u);
    const RecordedContact2D* seenByUpper = nullptr;
    const RecordedContact2D* seenByLower = nullptr;
    // Any text other than the Enter received by U lands in seenByLower, so the two null checks
    // below fail if both entries came from one side. The pointers hold only while nothing more is
    // recorded.
    for (const RecordedContact2D& entry : RecordedContacts2D())
        (entry.text == "OnCollisionEnter2D U L" ? seenByUpper : seenByLower) = &entry;
    ASSERT_NE(seenByUpper, nullptr);
    ASSERT_NE(seenByLower, nullptr);
    // Each side's normal points from the other collider towards its own.
    EXPECT_NEAR(seenByUpper->normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seenByLower->normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(seenByUpper->pointCount, 2);
    EXPECT_EQ(seenByLower->pointCount, 2);
    EXPECT_EQ(seenByUpper->own, "U");
    EXPECT_EQ(seenByLower->own, "L");
    EXPECT_TRUE(seenByUpper->hasBody && seenByLower->hasBody);
    // Both sides share one stored velocity with the sign turned. The test fixes that symmetry and
    // the sign, not the exact size.
    EXPECT_FLOAT_EQ(seenByUpper->relativeVelocity.y, -seenByLower->relativeVelocity.y);
    // Each side sees its own velocity less the other's: the lower box meets the upper coming down.
    EXPECT_GT(seenByLower->relativeVelocity.y, 0.0f);
}

TEST_F(Contact2DTest, ImmediateDestroyInsideACallbackIsRefused)
{
    // Runs with the flag clear and then set beforehand. Delivery has to put back the value it
    // found; always clearing it would pass the first round and fail the second.
    for (bool before : {false, true})
    {
        Pair pair = MakePair();
        SetDisallowDestroyImmediate(before);
        BoxCollider2D* victim = pair.boxB;
        pair.a->QueryComponent<ContactRecorder2D>()->onMessage =
            [victim](ContactRecorder2D&, const std::string&) { DestroyObjectChecked(victim); };
        LogCapture log;
        Step();
        EXPECT_TRUE(
            log.Has("Destroying components immediately is not permitted during physics trigger/contact, "
                    "animation event callbacks or OnValidate. You must use Destroy instead."));
        EXPECT_EQ(GetDisallowDestroyImmediate(), before);
        // The flag is cleared before the clean-up, or the second round would refuse the destroys
        // below.
        SetDisallowDestroyImmediate(false);
        pair.a->QueryComponent<ContactRecorder2D>()->onMessage = nullptr;
        DestroyObjectChecked(pair.a);
        DestroyObjectChecked(pair.b);
        Step();
    }
}

// A collider deleted without deactivation takes its fixtures and records with it.
TEST_F(Contact2DTest, DeletingAColliderWithLiveFixturesReleasesThem)
{
    Pair pair = MakePair();
    Step();
    ASSERT_EQ(Listener().GetLiveContactCount(), 1u);
    GameObject& b = *pair.b;
    // The box is taken off its object first, so B keeps no pointer to it when it is deleted. The
    // loop stops after the removal because the indices behind it are no longer the same.
    for (int32_t i = 0; i < b.GetComponentCount(); ++i)
    {
        if (b.GetComponentPtrAtIndex(i) == pair.boxB)
        {
            b.RemoveComponentAtIndex(i);
            break;
        }
    }
    DeleteObject(pair.boxB);
    EXPECT_EQ(Listener().GetLiveContactCount(), 0u);
    // The box was the only collider on B's body, so an empty fixture list shows that its fixtures
    // went with it while the body lives on.
    EXPECT_EQ(pair.bodyB->GetBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(Step(), Texts{});
}

// Both steps deliver one pair, so the second needs no more room than the first. A different
// capacity would mean the storage was released or regrown between deliveries.
TEST_F(Contact2DTest, DeliveryKeepsItsReportStorage)
{
    MakePair();
    Step();
    const size_t capacity = Listener().GetReportCapacity();
    EXPECT_GT(capacity, 0u);
    Step();
    EXPECT_EQ(Listener().GetReportCapacity(), capacity);
}

// The script objects are made above the module: it hands the receiver's view to the hook and
// returns what the hook makes; without one the message carries null.
Collision2DView g_HandedView;
// Keeps a copy for the test to inspect and returns the copy's address as a recognisable result.
// The test only compares that pointer and never reads through it.
ScriptingObject* RecordView(const Collision2DView& view)
{
    g_HandedView = view;
    return reinterpret_cast<ScriptingObject*>(&g_HandedView);
}

TEST(Collision2DScripting, TheHookGetsTheReceiversViewOfTheRecord)
{
    ContactRecord2D record;
    // These small addresses are mere tags to compare. Building the view must copy them without
    // following them.
    Rigidbody2D* bodyA = reinterpret_cast<Rigidbody2D*>(0x10);
    Collider2D* colliderA = reinterpret_cast<Collider2D*>(0x20);
    Collider2D* colliderB = reinterpret_cast<Collider2D*>(0x30);
    record.rigidbodyA = bodyA;
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.manifold.normal = b2Vec2(0.0f, 1.0f);
    record.manifold.points[0] = b2Vec2(1.0f, 2.0f);
    record.manifold.points[1] = b2Vec2(3.0f, 4.0f);
    record.relativeVelocity = Vector2f(5.0f, -6.0f);
    EXPECT_EQ(nullptr, CreateCollision2D(record));

    // The hook is in place only from here to the end of the test, so the null result above was
    // taken without one.
    ScopedHookOverride<Collision2DScriptingHooks> hooks{{.createCollision2D = &RecordView}};
    struct Case
    {
        uint8_t flipped;
        int32_t pointCount;
        Rigidbody2D* body;
        Collider2D* collider;
        Collider2D* own;
        float sign;
    };
    // The ground side has no body; a corrupt point count is kept within the manifold.
    const Case cases[] = {
        {0, 2, bodyA, colliderA, colliderB, 1.0f},
        {1, 1, nullptr, colliderB, colliderA, -1.0f},
        {0, 7, bodyA, colliderA, colliderB, 1.0f},
    };
    // Flipping swaps the sides and negates both vectors. With flipped = 1 the view shows colliderB
    // as the other, colliderA as its own, no body, normal (0, -1) and velocity (-5, 6).
    for (const Case& c : cases)
    {
        record.flipped = c.flipped;
        record.pointCount = c.pointCount;
        EXPECT_EQ(reinterpret_cast<ScriptingObject*>(&g_HandedView), CreateCollision2D(record));
        EXPECT_EQ(c.body, g_HandedView.rigidbody);
        EXPECT_EQ(c.collider, g_HandedView.collider);
        EXPECT_EQ(c.own, g_HandedView.ownCollider);
        EXPECT_EQ(Vector2f(0.0f, c.sign), g_HandedView.normal);
        EXPECT_EQ(Vector2f(5.0f * c.sign, -6.0f * c.sign), g_HandedView.relativeVelocity);
        // A count of 7 must arrive as 2, the number of points a manifold holds, and a count of 1
        // stays 1.
        ASSERT_EQ(std::min(c.pointCount, 2), g_HandedView.pointCount);
        EXPECT_EQ(Vector2f(1.0f, 2.0f), g_HandedView.points[0]);
    }
}
} // namespace
