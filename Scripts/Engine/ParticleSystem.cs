using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The particle system component. Its members come with the particle system bindings; the
    // two value types its calls copy as raw memory are declared here.
    public sealed class ParticleSystem : Component
    {
        // One particle as the system's calls copy it (84 bytes). Rotations are kept in
        // radians and shown in degrees.
        [StructLayout(LayoutKind.Sequential)]
        public struct Particle
        {
            const float kRadiansToDegrees = 57.29578f;
            const float kDegreesToRadians = 0.017453292f;

            Vector3 m_Position;
            Vector3 m_Velocity;
            // The velocity the system's modules add for the current step; not shown.
            Vector3 m_AnimatedVelocity;
            Vector3 m_AxisOfRotation;
            float m_Rotation;
            float m_AngularVelocity;
            float m_Size;
            Color32 m_Color;
            uint m_RandomSeed;
            float m_Lifetime;
            float m_StartLifetime;
            // The fractional emission the particle carries for its birth sub-emitters; not shown.
            float m_EmitAccumulator0;
            float m_EmitAccumulator1;

            public Vector3 position { get { return m_Position; } set { m_Position = value; } }
            public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
            // The remaining life.
            public float lifetime { get { return m_Lifetime; } set { m_Lifetime = value; } }
            public float startLifetime { get { return m_StartLifetime; } set { m_StartLifetime = value; } }
            public float size { get { return m_Size; } set { m_Size = value; } }
            public Vector3 axisOfRotation { get { return m_AxisOfRotation; } set { m_AxisOfRotation = value; } }

            public float rotation
            {
                get { return m_Rotation * kRadiansToDegrees; }
                set { m_Rotation = value * kDegreesToRadians; }
            }

            public float angularVelocity
            {
                get { return m_AngularVelocity * kRadiansToDegrees; }
                set { m_AngularVelocity = value * kDegreesToRadians; }
            }

            public Color32 color { get { return m_Color; } set { m_Color = value; } }

            // The seed's 32 bits read as a float.
            public float randomValue
            {
                get { return BitConverter.ToSingle(BitConverter.GetBytes(m_RandomSeed), 0); }
                set { m_RandomSeed = BitConverter.ToUInt32(BitConverter.GetBytes(value), 0); }
            }

            public uint randomSeed { get { return m_RandomSeed; } set { m_RandomSeed = value; } }
        }

        // Where a particle hit a collider (40 bytes), filled by the system's calls.
        [StructLayout(LayoutKind.Sequential)]
        public struct CollisionEvent
        {
            Vector3 m_Intersection;
            Vector3 m_Normal;
            Vector3 m_Velocity;
            int m_ColliderInstanceID;

            public Vector3 intersection { get { return m_Intersection; } }
            public Vector3 normal { get { return m_Normal; } }
            public Vector3 velocity { get { return m_Velocity; } }
            // Null when the collider no longer exists.
            public Collider collider { get { return InstanceIDToCollider(m_ColliderInstanceID); } }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Collider InstanceIDToCollider(int instanceID);

        // The natives of the system's members; the public members that wrap the calls come
        // with the graphics script API.
        internal extern float startDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern bool isStopped
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern bool isPaused
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern bool loop
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern bool playOnAwake
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float duration
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern float playbackSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern int particleCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern int safeCollisionEventSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal extern bool enableEmission
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float emissionRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float startSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float startSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_startColor(ParticleSystem self, out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_startColor(ParticleSystem self, ref Color value);

        internal extern float startRotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float startLifetime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern float gravityModifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern int maxParticles
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern int simulationSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern uint randomSeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetParticles(ParticleSystem self, Particle[] particles, int size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetParticles(ParticleSystem self, Particle[] particles);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetCollisionEvents(ParticleSystem self, GameObject go, CollisionEvent[] collisionEvents);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Simulate(ParticleSystem self, float t, bool restart);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Play(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Stop(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Pause(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Clear(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_IsAlive(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Emit(ParticleSystem self, int count);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Emit(ParticleSystem self, ref Particle particle);
    }
}
