using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe { }

    // A keyframe curve; the native curve lives behind the pointer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        // The native curve; must stay the first field.
        internal IntPtr m_Ptr;

        public AnimationCurve()
        {
            Init();
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();
    }
}
