using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The device's heading updates.
    public sealed class Compass
    {
        internal Compass()
        {
        }

        // Degrees.
        public extern float magneticHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float trueHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float headingAccuracy
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_rawVector(out Vector3 value);

        public Vector3 rawVector { get { Vector3 v; INTERNAL_get_rawVector(out v); return v; } }

        // Seconds since 1970-01-01 UTC of the last heading.
        public extern double timestamp
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
