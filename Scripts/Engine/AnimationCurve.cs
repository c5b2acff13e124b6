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

        // Kept for scripts that set it; keys carry no tangent mode.
        public int tangentMode { get { return 0; } set { } }
    }

    // A keyframe curve; the native curve lives behind the pointer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        // The native curve; must stay the first field.
        internal IntPtr m_Ptr;

        // A curve through the keys, in time order; keys of one time make a step.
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

        // The keys in time order: a copy, so changing it changes nothing until it is set back.
        // Setting replaces every key (null leaves none).
        public Keyframe[] keys { get { return GetKeys(); } set { SetKeys(value); } }

        // A copy of key index.
        public Keyframe this[int index]
        {
            get
            {
                Keyframe key;
                GetKey_Internal(index, out key);
                return key;
            }
        }

        public extern int length { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Adds (time, value) with slopes smoothed against its neighbours; its index, or -1 when a
        // key of that time exists (the curve is left unchanged then).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int AddKey(float time, float value);

        // Adds the key as it is; its index, or -1 when a key of its time exists.
        public int AddKey(Keyframe key)
        {
            return INTERNAL_CALL_AddKey_Internal(this, ref key);
        }

        // Moves key index to the key's time and value; its new index.
        public int MoveKey(int index, Keyframe key)
        {
            return INTERNAL_CALL_MoveKey(this, index, ref key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveKey(int index);

        // Slopes of key index from its neighbours: weight -1 favours the right segment, 1 the left.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SmoothTangents(int index, float weight);

        // How the curve continues before its first and after its last key: 2 loops, 4
        // ping-pongs, anything else (read back as 8) holds the end value.
        public extern WrapMode preWrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern WrapMode postWrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // A straight line between the two points (a step when the times are equal).
        public static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            float slope = (float)(((double)valueEnd - valueStart) / ((double)timeEnd - timeStart));
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0.0f, slope),
                                      new Keyframe(timeEnd, valueEnd, slope, 0.0f));
        }

        // Flat at both points, easing between them.
        public static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0.0f, 0.0f),
                                      new Keyframe(timeEnd, valueEnd, 0.0f, 0.0f));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Keyframe[] GetKeys();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetKey_Internal(int index, out Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_AddKey_Internal(AnimationCurve self, ref Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_MoveKey(AnimationCurve self, int index, ref Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetKeys(Keyframe[] keys);
    }
}
