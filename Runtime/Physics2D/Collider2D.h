#pragma once

// The base of the 2D colliders: owns the Box2D fixtures that stand for the collider in the
// module's world, chooses the body that carries them (its own Rigidbody2D, the nearest
// ancestor's, or a static body of its own that follows its transform), fills in material and
// sensor flag, and throws the fixtures away and rebuilds them whenever its description, scale
// or carrier changes; a move or turn that leaves the shape the same in its body's frame only
// moves the body. Each concrete class builds its own shapes (CreateShapes). Main thread, never
// inside a world step.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class PhysicsMaterial2D;
class Rigidbody2D;
class Sprite;

// What the 2D colliders fit themselves to when added at run time (ResetWithScripts): the game
// object's local bounds (its renderer's, else its mesh's) and, for the polygon collider, the
// sprite its SpriteRenderer shows. The meshes subsystem owns the table (InstallMeshClasses).
// An empty entry: no bounds (the class defaults apply) and no sprite (the polygon falls back
// to a pentagon).
struct Collider2DFittingHooks
{
    bool (*getLocalBounds)(GameObject& gameObject, AABB& bounds) = nullptr;
    // The resolved sprite of the game object's SpriteRenderer, or null.
    Sprite* (*getRendererSprite)(GameObject& gameObject) = nullptr;
};

// The game object's local bounds through the hook table; false (and the zero box) without.
bool GetCollider2DFittingBounds(GameObject& gameObject, AABB& bounds);
// The sprite a polygon collider traces, through the hook table; null without.
Sprite* GetCollider2DFittingSprite(GameObject& gameObject);

enum ColliderErrorState2D : int32_t
{
    kColliderErrorNone = 0,
    kColliderErrorNoShapes = 1,
    kColliderErrorRemovedShapes = 2,
};

// The skin Box2D keeps around polygons and chains.
constexpr float kPolygonSkinRadius2D = 0.01f;

class Collider2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Collider2D;

    explicit Collider2D(MemoryLabel label);
    ~Collider2D() override;

    DECLARE_OBJECT_SERIALIZE(Collider2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass() {}

    // Builds the concrete shapes onto the carrier body; nothing while the game object is
    // missing or inactive.
    virtual void CreateShapes(Rigidbody2D* ignoredBody) = 0;
    // The one rebuild entry: destroys the fixtures (contacts continued only while enabled
    // and asked for) and builds them again while enabled.
    void RecreateShapes(bool continueContacts, Rigidbody2D* ignoredBody);
    // Destroys every fixture; continued contacts report their exit after the next step unless
    // the rebuilt fixtures touch again first.
    void DestroyShapes(bool continueContacts);
    // The body that carries the fixtures and the matrix that takes a local point (x, y, 0)
    // into that body's frame; remembered for the transform changes that follow. Without a
    // Rigidbody2D the carrier is the collider's own static body, placed at the transform's
    // position and z angle (made here when missing); null when that pose is out of range.
    b2Body* FindAttachedBody(Rigidbody2D* ignoredBody, Matrix4x4f& shapeToBody);
    // Fills material, sensor and owner into def and creates one fixture per shape (or one from
    // def's own shape when shapes is null). A shape out of Box2D's working range refuses the
    // whole build (logged, no shapes). Box2D sees the fixtures with density 0, so that it never
    // computes mass data of its own from them: the module weighs them at density 1
    // (Rigidbody2D::ComputeMassData).
    void CreateFixtures(b2FixtureDef& def, b2Body* body, const b2Shape* const* shapes, int32_t shapeCount);
    void RefilterShapes();

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PhysicsMaterial2D* GetSharedMaterial() const;
    void SetSharedMaterial(PPtr<PhysicsMaterial2D> material);
    Rigidbody2D* GetAttachedRigidbody() const;
    // The number of shapes; an edge chain counts as one however many segments carry it.
    virtual int32_t GetShapeCount() const;
    AABB GetBounds() const;
    bool OverlapPoint(const Vector2f& point) const;
    int32_t GetErrorState() const { return m_ErrorState; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    void OnTransformChanged(int32_t flags);
    void OnLayersChanged();

    // How many contact records name the collider; kept by the contact listener so that a
    // rebuild of a collider without contacts need not walk the records.
    int32_t m_ContactRecordCount = 0;

protected:
    bool IsGameObjectActive() const;
    // False (and logged) for a value with a component that is not finite or lies beyond
    // Box2D's working range: the setters then apply nothing.
    bool AcceptValue(const char* what, const Vector2f& value) const;
    void SetErrorState(int32_t state) { m_ErrorState = state; }

private:
    // The pose of the collider's own static body for its transform; false when out of range.
    bool GetStaticPose(b2Vec2& position, float& angle) const;
    // The shape-to-body matrix the transform gives now for the current carrier.
    Matrix4x4f ComputeShapeToBody(const b2Body& body) const;
    void DestroyStaticBody();

    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    int32_t m_ErrorState = kColliderErrorNone;
    dynamic_array<b2Fixture*> m_Fixtures{kMemDynamicArray};
    // The carrier of a collider without a Rigidbody2D, or null, and the world it lives in.
    b2Body* m_StaticBody = nullptr;
    uint32_t m_StaticBodyWorld = 0;
    // The matrix the fixtures were built with.
    Matrix4x4f m_ShapeToBody;
};

// How many fixtures the colliders have made in this process: a count of shape rebuilds for
// tests and benchmarks.
uint64_t GetCollider2DFixturesMade();

// A shape's mass at the density, its centre in the body's frame and its inertia about that
// centre, without Box2D's asserts; false for shapes without area (edges, chains) or whose
// values leave Box2D's working range.
bool ComputeShapeMass2D(const b2Shape& shape, float density, float& mass, b2Vec2& center, float& inertia);
// Whether every coordinate of the shape, and its area and inertia at density 1, lie within
// Box2D's working range (kBox2DWorkingRange).
bool IsShapeWithinBox2DRange(const b2Shape& shape);

// The Rigidbody2D colliders on the game object attach to: its own (exact class) unless
// excluded, else the nearest ancestor's, each only while its game object is active; the
// body need not exist yet.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* excluded);

// Whether Box2D's polygon builder accepts the points as a convex polygon of positive area.
bool ValidateConvexPolygon(const b2Vec2* points, int32_t count);
