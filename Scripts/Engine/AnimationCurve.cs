using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A key of a curve: its time, value and the slopes arriving at and leaving it. The layout
    // is the native key's, so key arrays cross as they are.
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InTangent;
        float m_OutTangent;

        // A key with both slopes 0.
        public Keyframe(float time, float value)
        {
            m_Time = time;
            m_Value = value;
            m_InTangent = 0.0f;
            m_OutTangent = 0.0f;
        }

        public Keyframe(float time, float value, float inTangent, float outTangent)
        {
            m_Time = time;
            m_Value = value;
            m_InTangent = inTangent;
            m_OutTangent = outTangent;
        }

        public float time { get { return m_Time; } set { m_Time = value; } }
        public float value { get { return m_Value; } set { m_Value = value; } }
        public float inTangent { get { return m_InTangent; } set { m_InTangent = value; } }
        public float outTangent { get { return m_OutTangent; } set { m_OutTangent = value; } }
    }

    // A keyframe curve; the native curve lives behind the pointer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        // The native curve; must stay the first field.
        internal IntPtr m_Ptr;

        // A curve through the keys, in time order; a key whose time another key has is dropped.
        public AnimationCurve(params Keyframe[] keys)
        {
            Init();
            if (keys != null && keys.Length != 0)
                SetKeys(keys);
        }

        public AnimationCurve()
        {
            Init();
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        // The value at the time: cubic between keys by their slopes, the wrap modes outside
        // them (clamped unless set otherwise); 0 without keys.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float Evaluate(float time);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetKeys(Keyframe[] keys);
    }
}
