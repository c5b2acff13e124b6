// VexelEngine.Collider2D, BoxCollider2D, CircleCollider2D, EdgeCollider2D and PolygonCollider2D: the
// trigger switch, the attached body, the shape count, bounds, error state, point test and shared material;
// the box's centre and size, the circle's centre and radius, the edge chain's points and the polygon's
// paths and primitives. `this` is converted first everywhere (a dead collider raises before anything
// changes). Point lists cross as new managed Vector2 arrays; a null array counts as empty.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kColliderOf = &ScriptingObjectToNativeOrRaise<Collider2D>;
constexpr auto kBoxOf = &ScriptingObjectToNativeOrRaise<BoxCollider2D>;
constexpr auto kCircleOf = &ScriptingObjectToNativeOrRaise<CircleCollider2D>;
constexpr auto kEdgeOf = &ScriptingObjectToNativeOrRaise<EdgeCollider2D>;
constexpr auto kPolygonOf = &ScriptingObjectToNativeOrRaise<PolygonCollider2D>;

// The most sides a primitive may have: beyond it the path alone would take more memory than
// any collider can use.
constexpr int32_t kMaxPrimitiveSides = 10000;

// Null for a collider without a Rigidbody2D (on a static body of its own).
ScriptingObjectPtr AttachedRigidbody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = kColliderOf(self)->GetAttachedRigidbody();
    return body != nullptr ? Scripting::GetManagedWrapper(body) : nullptr;
}

ScriptingObjectPtr SharedMaterial(ScriptingObjectPtr self)
{
    PhysicsMaterial2D* material = kColliderOf(self)->GetSharedMaterial();
    return material != nullptr ? Scripting::GetManagedWrapper(material) : nullptr;
}

// A null, destroyed or foreign material clears the collider's.
void SetSharedMaterial(ScriptingObjectPtr self, ScriptingObjectPtr wrapper)
{
    Collider2D& collider = *kColliderOf(self);
    const PhysicsMaterial2D* material = ScriptingObjectToNative<PhysicsMaterial2D>(wrapper);
    collider.SetSharedMaterial(PPtr<PhysicsMaterial2D>(material != nullptr ? material->GetInstanceID() : 0));
}

ScriptingArrayPtr PointsToArray(const Vector2f* points, size_t count)
{
    ScriptingArrayPtr array = NewScriptingArray(GetScriptingManager().GetCommonClasses().vector2, count);
    for (size_t i = 0; i < count; ++i)
        *ScriptingArrayElementAddress<Vector2f>(array, i) = points[i];
    return array;
}

// The array's elements in place: nothing between here and the native copy can run the collector.
const Vector2f* ArrayPoints(ScriptingArrayPtr array)
{
    return array != nullptr ? ScriptingArrayElementAddress<Vector2f>(array, 0) : nullptr;
}

void ResetEdge(ScriptingObjectPtr self)
{
    kEdgeOf(self)->Reset();
}

// -1 for a chain without points.
int32_t EdgeCount(ScriptingObjectPtr self)
{
    return kEdgeOf(self)->GetPointCount() - 1;
}

ScriptingArrayPtr EdgePoints(ScriptingObjectPtr self)
{
    const dynamic_array<Vector2f>& points = kEdgeOf(self)->GetPoints();
    return PointsToArray(points.data(), points.size());
}

void SetEdgePoints(ScriptingObjectPtr self, ScriptingArrayPtr points)
{
    EdgeCollider2D& edge = *kEdgeOf(self);
    if (!edge.SetPoints(ArrayPoints(points), static_cast<int32_t>(GetScriptingArrayLength(points))))
        ErrorString("Invalid points assigned to 2D edge collider.");
}

ScriptingArrayPtr PathToArray(const Polygon2D& polygon, uint32_t index)
{
    const Polygon2D::Path& path = polygon.GetPath(index);
    return PointsToArray(path.data(), path.size());
}

// The first path, or an empty array without paths.
ScriptingArrayPtr PolygonPoints(ScriptingObjectPtr self)
{
    const Polygon2D& polygon = kPolygonOf(self)->GetPolygon();
    return polygon.GetPathCount() > 0 ? PathToArray(polygon, 0) : PointsToArray(nullptr, 0);
}

void SetPolygonPoints(ScriptingObjectPtr self, ScriptingArrayPtr points)
{
    PolygonCollider2D& polygon = *kPolygonOf(self);
    polygon.GetPolygonForEdit().SetOnePath(ArrayPoints(points),
                                           static_cast<uint32_t>(GetScriptingArrayLength(points)));
    polygon.RecreateShapes(true, nullptr);
}

ScriptingArrayPtr GetPath(ScriptingObjectPtr self, int32_t index)
{
    const Polygon2D& polygon = kPolygonOf(self)->GetPolygon();
    if (index < 0)
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
    if (static_cast<uint32_t>(index) >= polygon.GetPathCount())
        RaiseArgumentException("Path %d does not exist.", index);
    return PathToArray(polygon, static_cast<uint32_t>(index));
}

// An index past the end is logged by the polygon and changes nothing, except that index 0
// makes the first path of a polygon without paths.
void SetPath(ScriptingObjectPtr self, int32_t index, ScriptingArrayPtr points)
{
    PolygonCollider2D& polygon = *kPolygonOf(self);
    if (index < 0)
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
    polygon.SetPath(index, ArrayPoints(points), static_cast<uint32_t>(GetScriptingArrayLength(points)));
}

int32_t PathCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(kPolygonOf(self)->GetPolygon().GetPathCount());
}

void SetPathCount(ScriptingObjectPtr self, int32_t count)
{
    PolygonCollider2D& polygon = *kPolygonOf(self);
    if (count < 0)
        RaiseArgumentException("Negative path count is invalid.");
    polygon.SetPathCount(static_cast<uint32_t>(count));
}

int32_t TotalPointCount(ScriptingObjectPtr self)
{
    size_t total = 0;
    for (const Polygon2D::Path& path : kPolygonOf(self)->GetPolygon().GetPaths())
        total += path.size();
    return static_cast<int32_t>(total);
}

// Refused shapes are logged and leave the paths as they were.
void CreatePrimitive(ScriptingObjectPtr self, int32_t sides, const Vector2f& scale, const Vector2f& offset)
{
    PolygonCollider2D& polygon = *kPolygonOf(self);
    if (sides < 3)
        ErrorString("Cannot create a 2D polygon primitive collider with less than three sides.");
    else if (sides > kMaxPrimitiveSides)
        ErrorString("Cannot create a 2D polygon primitive collider with more than 10000 sides.");
    else if (scale.x <= 0.0f || scale.y <= 0.0f)
        ErrorString(
            "Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.");
    else
        polygon.CreatePrimitive(sides, scale, offset);
}

const ScriptingClassCalls kCollider("VexelEngine.Collider2D");
const ScriptingClassCalls kBox("VexelEngine.BoxCollider2D");
const ScriptingClassCalls kCircle("VexelEngine.CircleCollider2D");
const ScriptingClassCalls kEdge("VexelEngine.EdgeCollider2D");
const ScriptingClassCalls kPolygon("VexelEngine.PolygonCollider2D");

const ScriptingInternalCall kCollider2DCalls[] = {
    kCollider.Call("get_attachedRigidbody", &AttachedRigidbody),
    kCollider.Call("get_isTrigger", ScriptingGetter<kColliderOf, &Collider2D::GetIsTrigger>),
    kCollider.Call("set_isTrigger", ScriptingSetter<kColliderOf, &Collider2D::SetIsTrigger>),
    kCollider.Call("get_shapeCount", ScriptingGetter<kColliderOf, &Collider2D::GetShapeCount>),
    kCollider.Call("INTERNAL_get_bounds", ScriptingGetter<kColliderOf, &Collider2D::GetBounds>),
    kCollider.Call("get_errorState", ScriptingGetter<kColliderOf, &Collider2D::GetErrorState>),
    kCollider.Call("INTERNAL_CALL_OverlapPoint", ScriptingMemberCall<kColliderOf, &Collider2D::OverlapPoint>),
    kCollider.Call("get_sharedMaterial", &SharedMaterial),
    kCollider.Call("set_sharedMaterial", &SetSharedMaterial),
    kCircle.Call("INTERNAL_get_center", ScriptingGetter<kCircleOf, &CircleCollider2D::GetCenter>),
    kCircle.Call("INTERNAL_set_center", ScriptingSetter<kCircleOf, &CircleCollider2D::SetCenter>),
    kCircle.Call("get_radius", ScriptingGetter<kCircleOf, &CircleCollider2D::GetRadius>),
    kCircle.Call("set_radius", ScriptingSetter<kCircleOf, &CircleCollider2D::SetRadius>),
    kBox.Call("INTERNAL_get_center", ScriptingGetter<kBoxOf, &BoxCollider2D::GetCenter>),
    kBox.Call("INTERNAL_set_center", ScriptingSetter<kBoxOf, &BoxCollider2D::SetCenter>),
    kBox.Call("INTERNAL_get_size", ScriptingGetter<kBoxOf, &BoxCollider2D::GetSize>),
    kBox.Call("INTERNAL_set_size", ScriptingSetter<kBoxOf, &BoxCollider2D::SetSize>),
    kEdge.Call("Reset", &ResetEdge),
    kEdge.Call("get_edgeCount", &EdgeCount),
    kEdge.Call("get_pointCount", ScriptingGetter<kEdgeOf, &EdgeCollider2D::GetPointCount>),
    kEdge.Call("get_points", &EdgePoints),
    kEdge.Call("set_points", &SetEdgePoints),
    kPolygon.Call("get_points", &PolygonPoints),
    kPolygon.Call("set_points", &SetPolygonPoints),
    kPolygon.Call("GetPath", &GetPath),
    kPolygon.Call("SetPath", &SetPath),
    kPolygon.Call("get_pathCount", &PathCount),
    kPolygon.Call("set_pathCount", &SetPathCount),
    kPolygon.Call("GetTotalPointCount", &TotalPointCount),
    kPolygon.Call("INTERNAL_CALL_CreatePrimitive", &CreatePrimitive),
};
} // namespace

void AddCollider2DInternalCalls()
{
    AddScriptingInternalCalls(kCollider2DCalls);
}
