#pragma once

// Every engine class, one row each. Serialized files store these class IDs, so they never
// change. Columns: class ID, registered name, base class ID (-1 for none), abstract, the
// callbacks the class registers besides its registration callback, and who registers it:
// Core (RegisterCoreClasses), Root (Object, registered only as the base of other classes)
// or the feature module whose class registration adds it.

#include <cstdint>

// clang-format off
#define VEXEL_CLASS_LIST(X) \
    X(  0, Object,                      -1, true , None,            Root) \
    X(  1, GameObject,                  18, false, InitCleanup,     Core) \
    X(  2, Component,                   18, false, None,            Core) \
    X(  3, LevelGameManager,             9, true , None,            Core) \
    X(  4, Transform,                    2, false, None,            Core) \
    X(  5, TimeManager,                  6, false, None,            Core) \
    X(  6, GlobalGameManager,            9, true , None,            Core) \
    X(  8, Behaviour,                    2, true , InitCleanup,     Core) \
    X(  9, GameManager,                  0, true , None,            Core) \
    X( 11, AudioManager,                 6, false, InitCleanup,     Audio) \
    X( 12, ParticleAnimator,             2, false, InitCleanup,     Core) \
    X( 13, InputManager,                 6, false, InitCleanup,     Core) \
    X( 15, EllipsoidParticleEmitter,    88, false, InitCleanup,     Core) \
    X( 17, Pipeline,                     2, false, None,            Core) \
    X( 18, EditorExtension,              0, false, None,            Core) \
    X( 19, Physics2DSettings,            6, false, InitCleanup,     Physics2D) \
    X( 20, Camera,                       8, false, InitCleanup,     Core) \
    X( 21, Material,                   130, false, None,            Core) \
    X( 23, MeshRenderer,                25, false, Init,            Core) \
    X( 25, Renderer,                     2, true , InitPostCleanup, Core) \
    X( 26, ParticleRenderer,            25, false, None,            Core) \
    X( 27, Texture,                    130, true , None,            Core) \
    X( 28, Texture2D,                   27, false, None,            Core) \
    X( 29, SceneSettings,                3, false, InitCleanup,     Core) \
    X( 30, GraphicsSettings,             6, false, InitCleanup,     Core) \
    X( 33, MeshFilter,                   2, false, InitCleanup,     Core) \
    X( 41, OcclusionPortal,              2, false, None,            Core) \
    X( 43, Mesh,                       130, false, None,            Core) \
    X( 45, Skybox,                       8, false, None,            Core) \
    X( 47, QualitySettings,              6, false, InitCleanup,     Core) \
    X( 48, Shader,                      49, false, None,            Core) \
    X( 49, TextAsset,                  130, false, None,            Core) \
    X( 50, Rigidbody2D,                  2, false, InitCleanup,     Physics2D) \
    X( 53, Collider2D,                   8, true , InitCleanup,     Physics2D) \
    X( 54, Rigidbody,                    2, false, InitCleanup,     Physics) \
    X( 55, PhysicsManager,               6, false, InitCleanup,     Physics) \
    X( 56, Collider,                     2, true , InitCleanup,     Physics) \
    X( 57, Joint,                        2, true , None,            Physics) \
    X( 58, CircleCollider2D,            53, false, None,            Physics2D) \
    X( 59, HingeJoint,                  57, false, None,            Physics) \
    X( 60, PolygonCollider2D,           69, false, None,            Physics2D) \
    X( 61, BoxCollider2D,               53, false, None,            Physics2D) \
    X( 62, PhysicsMaterial2D,          130, false, None,            Physics2D) \
    X( 64, MeshCollider,                56, false, InitCleanup,     Physics) \
    X( 65, BoxCollider,                 56, false, None,            Physics) \
    X( 68, EdgeCollider2D,              53, false, None,            Physics2D) \
    X( 69, PolygonColliderBase2D,       53, true , None,            Physics2D) \
    X( 72, ComputeShader,              130, false, None,            Core) \
    X( 74, AnimationClip,              207, false, InitCleanup,     Animation) \
    X( 75, ConstantForce,                8, false, None,            Physics) \
    X( 76, WorldParticleCollider,        2, false, None,            Core) \
    X( 78, TagManager,                   6, false, None,            Core) \
    X( 81, AudioListener,              180, false, InitCleanup,     Audio) \
    X( 82, AudioSource,                180, false, InitCleanup,     Audio) \
    X( 83, AudioClip,                  130, false, InitCleanup,     Audio) \
    X( 84, RenderTexture,               27, false, None,            Core) \
    X( 87, MeshParticleEmitter,         88, false, InitCleanup,     Core) \
    X( 88, ParticleEmitter,              2, true , InitCleanup,     Core) \
    X( 89, Cubemap,                     28, false, None,            Core) \
    X( 90, Avatar,                     130, false, None,            Animation) \
    X( 91, AnimatorController,          93, false, InitCleanup,     Animation) \
    X( 92, GUILayer,                     8, false, InitCleanup,     Core) \
    X( 93, RuntimeAnimatorController,  130, true , None,            Animation) \
    X( 94, ScriptMapper,                 6, false, None,            Core) \
    X( 95, Animator,                     8, false, InitCleanup,     Animation) \
    X( 96, TrailRenderer,               25, false, Init,            Core) \
    X( 98, DelayedCallManager,           6, false, None,            Core) \
    X(102, TextMesh,                     2, false, InitCleanup,     Core) \
    X(104, RenderSettings,               3, false, InitPostCleanup, Core) \
    X(108, Light,                        8, false, InitCleanup,     Core) \
    X(109, CGProgram,                   49, false, None,            Core) \
    X(111, Animation,                    8, false, InitCleanup,     Animation) \
    X(114, MonoBehaviour,                8, false, InitCleanup,     Core) \
    X(115, MonoScript,                  49, false, None,            Core) \
    X(116, MonoManager,                  6, false, None,            Core) \
    X(117, Texture3D,                   27, false, None,            Core) \
    X(119, Projector,                    8, false, InitCleanup,     Core) \
    X(120, LineRenderer,                25, false, Init,            Core) \
    X(121, Flare,                      130, false, None,            Core) \
    X(122, Halo,                         8, false, InitCleanup,     Core) \
    X(123, LensFlare,                    8, false, InitCleanup,     Core) \
    X(124, FlareLayer,                   8, false, None,            Core) \
    X(125, HaloLayer,                    8, false, None,            Core) \
    X(126, NavMeshLayers,                6, false, None,            Navigation) \
    X(127, HaloManager,                  3, false, None,            Core) \
    X(128, Font,                       130, false, InitCleanup,     Core) \
    X(129, PlayerSettings,               6, false, InitPostCleanup, Core) \
    X(130, NamedObject,                 18, true , None,            Core) \
    X(131, GUITexture,                 133, false, InitCleanup,     Core) \
    X(132, GUIText,                    133, false, None,            Core) \
    X(133, GUIElement,                   8, true , None,            Core) \
    X(134, PhysicMaterial,             130, false, InitCleanup,     Physics) \
    X(135, SphereCollider,              56, false, None,            Physics) \
    X(136, CapsuleCollider,             56, false, None,            Physics) \
    X(137, SkinnedMeshRenderer,         25, false, InitCleanup,     Core) \
    X(138, FixedJoint,                  57, false, None,            Physics) \
    X(140, RaycastCollider,             56, false, InitCleanup,     Physics) \
    X(141, BuildSettings,                6, false, None,            Core) \
    X(142, AssetBundle,                130, false, None,            Core) \
    X(143, CharacterController,         56, false, InitCleanup,     Physics) \
    X(144, CharacterJoint,              57, false, None,            Physics) \
    X(145, SpringJoint,                 57, false, None,            Physics) \
    X(146, WheelCollider,               56, false, InitCleanup,     Physics) \
    X(147, ResourceManager,              6, false, None,            Core) \
    X(148, NetworkView,                  8, false, InitCleanup,     Core) \
    X(149, NetworkManager,               6, false, InitCleanup,     Core) \
    X(150, PreloadData,                130, false, None,            Core) \
    X(153, ConfigurableJoint,           57, false, InitCleanup,     Physics) \
    X(154, TerrainCollider,             56, false, InitCleanup,     Physics) \
    X(155, MasterServerInterface,        6, false, None,            Core) \
    X(156, TerrainData,                130, false, InitCleanup,     Terrain) \
    X(157, LightmapSettings,             3, false, None,            Core) \
    X(158, WebCamTexture,               27, false, None,            Audio) \
    X(160, InteractiveCloth,           183, false, None,            Physics) \
    X(161, ClothRenderer,               25, false, None,            Physics) \
    X(163, SkinnedCloth,               183, false, None,            Physics) \
    X(164, AudioReverbFilter,          181, false, None,            Audio) \
    X(165, AudioHighPassFilter,        181, false, None,            Audio) \
    X(166, AudioChorusFilter,          181, false, None,            Audio) \
    X(167, AudioReverbZone,              8, false, None,            Audio) \
    X(168, AudioEchoFilter,            181, false, None,            Audio) \
    X(169, AudioLowPassFilter,         181, false, None,            Audio) \
    X(170, AudioDistortionFilter,      181, false, None,            Audio) \
    X(171, SparseTexture,               27, false, None,            Core) \
    X(180, AudioBehaviour,               8, true , None,            Audio) \
    X(181, AudioFilter,                  8, true , None,            Audio) \
    X(182, WindZone,                     8, false, None,            Core) \
    X(183, Cloth,                        8, true , InitCleanup,     Physics) \
    X(184, SubstanceArchive,           130, false, InitPostCleanup, Core) \
    X(185, ProceduralMaterial,          21, false, None,            Core) \
    X(186, ProceduralTexture,           27, false, None,            Core) \
    X(191, OffMeshLink,                  8, false, None,            Navigation) \
    X(192, OcclusionArea,                2, false, InitCleanup,     Core) \
    X(193, Tree,                         2, false, InitCleanup,     Terrain) \
    X(194, NavMesh,                    130, false, None,            Navigation) \
    X(195, NavMeshAgent,                 8, false, InitCleanup,     Navigation) \
    X(196, NavMeshSettings,              3, false, InitCleanup,     Navigation) \
    X(197, LightProbes,                130, false, InitCleanup,     Core) \
    X(198, ParticleSystem,               2, false, InitCleanup,     Core) \
    X(199, ParticleSystemRenderer,      25, false, Init,            Core) \
    X(205, LODGroup,                     2, false, InitCleanup,     Core) \
    X(207, Motion,                     130, true , None,            Animation) \
    X(208, NavMeshObstacle,              8, false, InitCleanup,     Navigation) \
    X(212, SpriteRenderer,              25, false, InitCleanup,     Core) \
    X(213, Sprite,                     130, false, None,            Core) \
    X(220, LightProbeGroup,              8, false, None,            Core) \
    X(221, AnimatorOverrideController,  93, false, InitCleanup,     Animation) \
    X(222, UIRenderer,                   2, false, InitCleanup,     UI) \
    X(223, Canvas,                       8, false, InitCleanup,     UI) \
    X(224, RectTransform,                2, false, InitCleanup,     UI) \
    X(229, AnchoredJoint2D,            230, true , None,            Physics2D) \
    X(230, Joint2D,                      8, true , None,            Physics2D) \
    X(231, SpringJoint2D,              229, false, None,            Physics2D) \
    X(232, DistanceJoint2D,            229, false, None,            Physics2D) \
    X(233, HingeJoint2D,               229, false, None,            Physics2D) \
    X(234, SliderJoint2D,              229, false, None,            Physics2D) \
    X(235, WheelJoint2D,               229, false, None,            Physics2D)
// clang-format on

namespace ClassID
{
enum : int32_t
{
#define VEXEL_CLASS_ID(id, name, ...) name = id,
    VEXEL_CLASS_LIST(VEXEL_CLASS_ID)
#undef VEXEL_CLASS_ID
};
} // namespace ClassID

// Class IDs run from 0 to kClassIDCount - 1; the derivation matrix and the message support
// matrix are sized by it.
constexpr int32_t kClassIDCount = 236;

constexpr bool IsValidClassID(int32_t classID)
{
    return classID >= 0 && classID < kClassIDCount;
}
