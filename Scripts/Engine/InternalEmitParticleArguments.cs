using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What one emission by hand of a legacy emitter passes to its internal call (56 bytes);
    // rotations in degrees.
    [StructLayout(LayoutKind.Sequential)]
    struct InternalEmitParticleArguments
    {
        public Vector3 pos;
        public Vector3 velocity;
        public float size;
        public float energy;
        public Color color;
        public float rotation;
        public float angularVelocity;
    }
}
