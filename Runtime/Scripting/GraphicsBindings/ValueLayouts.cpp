// The graphics value types that internal calls pass as raw memory, each against the native
// struct that reads it. The engine assembly is refused at load when one differs.

#include <cstddef>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Particles/SystemParticleRecord.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/CombineInstanceRecord.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/DrawRecords.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/LODRecord.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/StaticBatchRecords.h"

namespace
{
using Resolution = ScreenManager::Resolution;

// The records that no engine struct holds as they cross: the bytes their internal calls
// read and write. Matrices are 16 floats, since the engine's matrix type is 16-byte aligned
// and the managed one is not. References are the runtime's pointers, so the records that
// hold them follow the word size. The combine record is shared with the mesh bindings.

// A legacy emitter's particle: degrees and float colour (the engine's particle keeps radians
// and bytes).
struct LegacyParticleRecord
{
    // Floats and float vectors need only 4-byte alignment, so the members pack without gaps:
    // position at 0, velocity at 12, size at 24, then rotation, angularVelocity, energy and
    // startEnergy at 28, 32, 36 and 40, and the four-float colour at 44, which ends the record at
    // 60.
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAf color;
};

// Not interchangeable with LegacyParticleRecord although most members match. There is no
// startEnergy, and rotation and angularVelocity come after the colour. Offset 28 is energy here
// but rotation there, and the colour starts at 32 instead of 44.
struct EmitParticleRecord
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAf color;
    float rotation;
    float angularVelocity;
};

// The collider crosses as a 32-bit instance ID, not as a reference, so the record is three 12-byte
// vectors plus 4 bytes, 40 in total, at either word size.
struct CollisionEventRecord
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
};

// Selects the expected size for the records that hold references. The other size checks have no
// such branch, so those records must come out the same on 32-bit and 64-bit builds.
constexpr bool kWidePointers = sizeof(void*) == 8;

// The offsets in the tables below come from offsetof and so follow any edit to a native struct
// silently. These checks stop the build when an edit changes a total size. Swapping two members of
// equal size passes them, and shows up only when the offsets are compared with the managed type.
static_assert(sizeof(CameraRenderBuffer) == 16 && sizeof(BoneInfluence4) == 32 && sizeof(Resolution) == 12);
// The sizes are plain sums of 4-byte units, with no padding. For example, CombineInstanceRecord is
// two 4-byte integers and a 64-byte matrix: 4 + 4 + 64 = 72.
static_assert(sizeof(CombineInstanceRecord) == 72 && sizeof(LegacyParticleRecord) == 60 &&
              sizeof(EmitParticleRecord) == 56 && sizeof(SystemParticleRecord) == 84 &&
              sizeof(CollisionEventRecord) == 40 && sizeof(MeshInstanceRecord) == 84 &&
              sizeof(SubMeshInstanceRecord) == 80 && sizeof(DrawMeshTRRecord) == 44 &&
              sizeof(DrawMeshMatrixRecord) == 80);
// With 4-byte references: 60 and 8.
static_assert(sizeof(DrawTextureRecord) == (kWidePointers ? 72 : 60) &&
              sizeof(LODRecord) == (kWidePointers ? 16 : 8));

// In this and the following tables the string is the managed field's name and the offset belongs
// to the native member that must sit at the same place. The two names need not match, as with
// m_RenderTextureInstanceID and renderTexture, so renaming a native member must leave the string
// alone.
const ScriptingValueField kRenderBufferFields[] = {
    {"m_RenderTextureInstanceID", offsetof(CameraRenderBuffer, renderTexture)},
    {"m_BufferPtr", offsetof(CameraRenderBuffer, surface)},
};

// The managed type has eight separate fields where the native struct has two arrays of four. Each
// offset is the array's start plus index times element size, so m_Weight2 lies 8 bytes into weight
// and m_BoneIndex3 lies 12 bytes into boneIndex.
const ScriptingValueField kBoneWeightFields[] = {
    {"m_Weight0", offsetof(BoneInfluence4, weight) + 0 * sizeof(float)},
    {"m_Weight1", offsetof(BoneInfluence4, weight) + 1 * sizeof(float)},
    {"m_Weight2", offsetof(BoneInfluence4, weight) + 2 * sizeof(float)},
    {"m_Weight3", offsetof(BoneInfluence4, weight) + 3 * sizeof(float)},
    {"m_BoneIndex0", offsetof(BoneInfluence4, boneIndex) + 0 * sizeof(int32_t)},
    {"m_BoneIndex1", offsetof(BoneInfluence4, boneIndex) + 1 * sizeof(int32_t)},
    {"m_BoneIndex2", offsetof(BoneInfluence4, boneIndex) + 2 * sizeof(int32_t)},
    {"m_BoneIndex3", offsetof(BoneInfluence4, boneIndex) + 3 * sizeof(int32_t)},
};

const ScriptingValueField kResolutionFields[] = {
    {"m_Width", offsetof(Resolution, width)},
    {"m_Height", offsetof(Resolution, height)},
    {"m_RefreshRate", offsetof(Resolution, refreshRate)},
};

const ScriptingValueField kCombineInstanceFields[] = {
    {"m_MeshInstanceID", offsetof(CombineInstanceRecord, meshInstanceID)},
    {"m_SubMeshIndex", offsetof(CombineInstanceRecord, subMeshIndex)},
    {"m_Transform", offsetof(CombineInstanceRecord, transform)},
};

const ScriptingValueField kLegacyParticleFields[] = {
    {"m_Position", offsetof(LegacyParticleRecord, position)},
    {"m_Velocity", offsetof(LegacyParticleRecord, velocity)},
    {"m_Size", offsetof(LegacyParticleRecord, size)},
    {"m_Rotation", offsetof(LegacyParticleRecord, rotation)},
    {"m_AngularVelocity", offsetof(LegacyParticleRecord, angularVelocity)},
    {"m_Energy", offsetof(LegacyParticleRecord, energy)},
    {"m_StartEnergy", offsetof(LegacyParticleRecord, startEnergy)},
    {"m_Color", offsetof(LegacyParticleRecord, color)},
};

const ScriptingValueField kEmitParticleFields[] = {
    {"pos", offsetof(EmitParticleRecord, position)},
    {"velocity", offsetof(EmitParticleRecord, velocity)},
    {"size", offsetof(EmitParticleRecord, size)},
    {"energy", offsetof(EmitParticleRecord, energy)},
    {"color", offsetof(EmitParticleRecord, color)},
    {"rotation", offsetof(EmitParticleRecord, rotation)},
    {"angularVelocity", offsetof(EmitParticleRecord, angularVelocity)},
};

// The two accumulators are one native array but two managed fields, the second 4 bytes after the
// first. The colour takes 4 bytes here, not 16 as in the legacy record: four vectors (48), eight
// 4-byte members including the colour would give 80 with one accumulator, and the second brings it
// to 84.
const ScriptingValueField kSystemParticleFields[] = {
    {"m_Position", offsetof(SystemParticleRecord, position)},
    {"m_Velocity", offsetof(SystemParticleRecord, velocity)},
    {"m_AnimatedVelocity", offsetof(SystemParticleRecord, animatedVelocity)},
    {"m_AxisOfRotation", offsetof(SystemParticleRecord, axisOfRotation)},
    {"m_Rotation", offsetof(SystemParticleRecord, rotation)},
    {"m_AngularVelocity", offsetof(SystemParticleRecord, angularVelocity)},
    {"m_Size", offsetof(SystemParticleRecord, size)},
    {"m_Color", offsetof(SystemParticleRecord, color)},
    {"m_RandomSeed", offsetof(SystemParticleRecord, randomSeed)},
    {"m_Lifetime", offsetof(SystemParticleRecord, lifetime)},
    {"m_StartLifetime", offsetof(SystemParticleRecord, startLifetime)},
    {"m_EmitAccumulator0", offsetof(SystemParticleRecord, emitAccumulators) + 0 * sizeof(float)},
    {"m_EmitAccumulator1", offsetof(SystemParticleRecord, emitAccumulators) + 1 * sizeof(float)},
};

const ScriptingValueField kCollisionEventFields[] = {
    {"m_Intersection", offsetof(CollisionEventRecord, intersection)},
    {"m_Normal", offsetof(CollisionEventRecord, normal)},
    {"m_Velocity", offsetof(CollisionEventRecord, velocity)},
    {"m_ColliderInstanceID", offsetof(CollisionEventRecord, colliderInstanceID)},
};

// Shows why the matrix must be plain floats: the 4-byte ID puts transform at offset 4, and the
// total is 4 + 64 + 16 = 84. A 16-byte aligned matrix would move transform to 16 and grow the
// record to 96.
const ScriptingValueField kMeshInstanceFields[] = {
    {"meshInstanceID", offsetof(MeshInstanceRecord, meshInstanceID)},
    {"transform", offsetof(MeshInstanceRecord, transform)},
    {"lightmapTilingOffset", offsetof(MeshInstanceRecord, lightmapTilingOffset)},
};

const ScriptingValueField kSubMeshInstanceFields[] = {
    {"meshInstanceID", offsetof(SubMeshInstanceRecord, meshInstanceID)},
    {"vertexOffset", offsetof(SubMeshInstanceRecord, vertexOffset)},
    {"gameObjectInstanceID", offsetof(SubMeshInstanceRecord, gameObjectInstanceID)},
    {"subMeshIndex", offsetof(SubMeshInstanceRecord, subMeshIndex)},
    {"transform", offsetof(SubMeshInstanceRecord, transform)},
};

// Rotation comes before position. Exchanging them in the native struct would keep the size at 44,
// so the order is guarded by these offsets and not by the size check.
const ScriptingValueField kDrawMeshTRFields[] = {
    {"layer", offsetof(DrawMeshTRRecord, layer)},
    {"submeshIndex", offsetof(DrawMeshTRRecord, submeshIndex)},
    {"rotation", offsetof(DrawMeshTRRecord, rotation)},
    {"position", offsetof(DrawMeshTRRecord, position)},
    {"castShadows", offsetof(DrawMeshTRRecord, castShadows)},
    {"receiveShadows", offsetof(DrawMeshTRRecord, receiveShadows)},
};

// Same frame as the TR record, with a 64-byte matrix in place of the 28 bytes of rotation and
// position: 44 - 28 + 64 = 80.
const ScriptingValueField kDrawMeshMatrixFields[] = {
    {"layer", offsetof(DrawMeshMatrixRecord, layer)},
    {"submeshIndex", offsetof(DrawMeshMatrixRecord, submeshIndex)},
    {"matrix", offsetof(DrawMeshMatrixRecord, matrix)},
    {"castShadows", offsetof(DrawMeshMatrixRecord, castShadows)},
    {"receiveShadows", offsetof(DrawMeshMatrixRecord, receiveShadows)},
};

// texture and material are references, so later offsets depend on the word size. Going from 4-byte
// to 8-byte pointers adds 8 bytes for the two references and 4 of padding that aligns material
// after the 4-byte colour: 60 + 12 = 72.
const ScriptingValueField kDrawTextureFields[] = {
    {"screenRect", offsetof(DrawTextureRecord, screenRect)},
    {"texture", offsetof(DrawTextureRecord, texture)},
    {"sourceRect", offsetof(DrawTextureRecord, sourceRect)},
    {"leftBorder", offsetof(DrawTextureRecord, leftBorder)},
    {"rightBorder", offsetof(DrawTextureRecord, rightBorder)},
    {"topBorder", offsetof(DrawTextureRecord, topBorder)},
    {"bottomBorder", offsetof(DrawTextureRecord, bottomBorder)},
    {"color", offsetof(DrawTextureRecord, color)},
    {"material", offsetof(DrawTextureRecord, material)},
};

// With 8-byte references, 4 bytes of padding follow the height so that renderers starts at 8,
// giving 16. With 4-byte references it starts at 4, giving 8.
const ScriptingValueField kLODFields[] = {
    {"screenRelativeTransitionHeight", offsetof(LODRecord, screenRelativeHeight)},
    {"renderers", offsetof(LODRecord, renderers)},
};

// Taking the array by reference lets the compiler deduce N, so the field count cannot drift from
// the table. Nothing ties size to fields, though: a caller that pairs one record's sizeof with
// another's table still compiles.
template <size_t N>
constexpr ScriptingValueLayout Layout(const char* name, size_t size, const ScriptingValueField (&fields)[N])
{
    // The field tables are namespace-scope constants that live as long as the program, so a layout
    // may refer to them without copying.
    return {"VexelEngine", name, size, fields, N};
}

// A slash separates an outer type from the type nested in it, so "ParticleSystem/Particle" and the
// legacy "Particle" are different entries with different sizes, 84 and 60. A new value type needs
// a field table above and a row here, otherwise it is not registered.
const ScriptingValueLayout kGraphicsValueLayouts[] = {
    Layout("RenderBuffer", sizeof(CameraRenderBuffer), kRenderBufferFields),
    Layout("BoneWeight", sizeof(BoneInfluence4), kBoneWeightFields),
    Layout("Resolution", sizeof(Resolution), kResolutionFields),
    Layout("CombineInstance", sizeof(CombineInstanceRecord), kCombineInstanceFields),
    Layout("Particle", sizeof(LegacyParticleRecord), kLegacyParticleFields),
    Layout("InternalEmitParticleArguments", sizeof(EmitParticleRecord), kEmitParticleFields),
    Layout("ParticleSystem/Particle", sizeof(SystemParticleRecord), kSystemParticleFields),
    Layout("ParticleSystem/CollisionEvent", sizeof(CollisionEventRecord), kCollisionEventFields),
    Layout("MeshSubsetCombineUtility/MeshInstance", sizeof(MeshInstanceRecord), kMeshInstanceFields),
    Layout("MeshSubsetCombineUtility/SubMeshInstance", sizeof(SubMeshInstanceRecord), kSubMeshInstanceFields),
    Layout("Internal_DrawMeshTRArguments", sizeof(DrawMeshTRRecord), kDrawMeshTRFields),
    Layout("Internal_DrawMeshMatrixArguments", sizeof(DrawMeshMatrixRecord), kDrawMeshMatrixFields),
    Layout("DrawTextureArguments", sizeof(DrawTextureRecord), kDrawTextureFields),
    Layout("LOD", sizeof(LODRecord), kLODFields),
};
} // namespace

void AddGraphicsValueLayouts()
{
    // The table is passed whole with no separate count, so adding a row needs no change here.
    // Registration has to come before the engine assembly is checked, since a layout added later
    // could not take part in that check.
    AddScriptingValueLayouts(kGraphicsValueLayouts);
}
