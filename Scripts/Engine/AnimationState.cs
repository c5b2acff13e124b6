using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // One clip of a legacy animation as it plays: its time, length and signed speed.
    public sealed class AnimationState
    {
        // The native state; set by the animation that answers the state.
        internal IntPtr m_Ptr;

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds into the clip.
        public extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Seconds.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The playback rate; negative plays the clip backward.
        public extern float speed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
