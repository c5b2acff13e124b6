using System.Runtime.InteropServices;

// Value types of the engine that native code exchanges with scripts. Their fields and
// operations arrive with the script API; the engine's native side already needs the types.
namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)] public struct Vector2 { public float x, y; }
    [StructLayout(LayoutKind.Sequential)] public struct Vector3 { public float x, y, z; }
    [StructLayout(LayoutKind.Sequential)] public struct Vector4 { public float x, y, z, w; }
    [StructLayout(LayoutKind.Sequential)] public struct Quaternion { public float x, y, z, w; }
    [StructLayout(LayoutKind.Sequential)] public struct Rect { }
    [StructLayout(LayoutKind.Sequential)] public struct Matrix4x4 { }
    [StructLayout(LayoutKind.Sequential)] public struct Bounds { }
    [StructLayout(LayoutKind.Sequential)] public struct Color { public float r, g, b, a; }
    [StructLayout(LayoutKind.Sequential)] public struct Color32 { public byte r, g, b, a; }
    [StructLayout(LayoutKind.Sequential)] public struct LayerMask { }
    [StructLayout(LayoutKind.Sequential)] public struct Resolution { }
    [StructLayout(LayoutKind.Sequential)] public struct Keyframe { }
    [StructLayout(LayoutKind.Sequential)] public struct BoneWeight { }
    [StructLayout(LayoutKind.Sequential)] public struct SkeletonBone { }
    [StructLayout(LayoutKind.Sequential)] public struct HumanBone { }
    [StructLayout(LayoutKind.Sequential)] public struct UIVertex { }
    [StructLayout(LayoutKind.Sequential)] public struct UICharInfo { }
    [StructLayout(LayoutKind.Sequential)] public struct UILineInfo { }
    [StructLayout(LayoutKind.Sequential)] public struct CharacterInfo { }
    [StructLayout(LayoutKind.Sequential)] public struct Particle { }
    [StructLayout(LayoutKind.Sequential)] public struct CacheIndex { }
    [StructLayout(LayoutKind.Sequential)] public struct AnimatorStateInfo { }
    [StructLayout(LayoutKind.Sequential)] public struct AnimatorTransitionInfo { }
    [StructLayout(LayoutKind.Sequential)] public struct AnimationInfo { }
}
