using System;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    // The particle system's natives are not public members yet: they are reached by reflection,
    // the exception a call raises unwrapped.
    public static class ParticleSystems
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;

        static object Unwrapped(Func<object> call)
        {
            try
            {
                return call();
            }
            catch (TargetInvocationException exception)
            {
                throw exception.InnerException;
            }
        }

        static object Get(object self, string name)
        {
            return Unwrapped(() => self.GetType().GetProperty(name, kAny).GetValue(self, null));
        }

        static void Set(object self, string name, object value)
        {
            Unwrapped(() =>
            {
                self.GetType().GetProperty(name, kAny).SetValue(self, value, null);
                return null;
            });
        }

        static object Call(Type type, string name, params object[] arguments)
        {
            return Unwrapped(() => type.GetMethod(name, kAny).Invoke(null, arguments));
        }

        static ParticleSystem.Particle Particle(float x, float lifetime)
        {
            var particle = new ParticleSystem.Particle();
            particle.position = new Vector3(x, 0, 0);
            particle.lifetime = lifetime;
            particle.startLifetime = lifetime;
            particle.size = 1;
            return particle;
        }

        // The copies in and out: the size rule of SetParticles, the count GetParticles returns.
        public static string Copies(ParticleSystem system)
        {
            var three = new[] { Particle(1, 5), Particle(2, 5), Particle(3, 5) };
            Call(typeof(ParticleSystem), "SetParticles", system, three, -1);
            string all = Get(system, "particleCount").ToString();
            Call(typeof(ParticleSystem), "SetParticles", system, three, 7);
            string above = Get(system, "particleCount").ToString();
            Call(typeof(ParticleSystem), "SetParticles", system, three, 2);
            string two = Get(system, "particleCount").ToString();
            Call(typeof(ParticleSystem), "SetParticles", system, three, -1);
            var shorter = new ParticleSystem.Particle[2];
            object copied = Call(typeof(ParticleSystem), "GetParticles", system, shorter);
            return all + " " + above + " " + two + " " + copied + " " + shorter[1].position.x;
        }

        // Settings written and read back, the start colour, the procedural rule of two setters.
        public static string Settings(ParticleSystem system)
        {
            Set(system, "simulationSpace", 5);
            string space = Get(system, "simulationSpace").ToString();
            Set(system, "startSize", 3.0f);
            Set(system, "startDelay", -2.0f);
            Set(system, "randomSeed", 77u);
            Color color = new Color(1, 0, 0, 1);
            object[] set = { system, color };
            Call(typeof(ParticleSystem), "INTERNAL_set_startColor", set);
            object[] get = { system, null };
            Call(typeof(ParticleSystem), "INTERNAL_get_startColor", get);
            Color back = (Color)get[1];
            return space + " " + Get(system, "startSize") + " " + Get(system, "startDelay") + " " +
                   Get(system, "randomSeed") + " " + back.r + "," + back.g + "," + back.b + "," + back.a;
        }

        public static string BlockSpeed(ParticleSystem system)
        {
            Set(system, "startSpeed", 2.0f);
            return Get(system, "startSpeed").ToString();
        }

        public static string Colliders(int unknown, int known)
        {
            object none = Call(typeof(ParticleSystem), "InstanceIDToCollider", 0);
            object missing = Call(typeof(ParticleSystem), "InstanceIDToCollider", unknown);
            object found = Call(typeof(ParticleSystem), "InstanceIDToCollider", known);
            return (none == null) + " " + (missing == null) + " " + (found != null);
        }

        // What the frame's jobs left: each read completes them first.
        public static string AfterTheJobs(ParticleSystem system)
        {
            return Get(system, "particleCount") + " " + Get(system, "time");
        }

        // Each call on a system that is not a live one.
        public static string Touch(ParticleSystem system)
        {
            return Outcomes.Of(() => Set(system, "startDelay", 1.0f)) + "|" +
                   Outcomes.Of(() => Call(typeof(ParticleSystem), "Internal_Play", system)) + "|" +
                   Outcomes.Of(() => Call(typeof(ParticleSystem), "INTERNAL_CALL_Emit", system, 5)) + "|" +
                   Outcomes.Of(() => Get(system, "particleCount"));
        }

        public static string Renderer(ParticleSystemRenderer renderer)
        {
            Set(renderer, "renderMode", 3);
            Set(renderer, "lengthScale", 4.5f);
            Set(renderer, "maxParticleSize", 0.25f);
            return Get(renderer, "renderMode") + " " + Get(renderer, "lengthScale") + " " + Get(renderer, "maxParticleSize") +
                   " " + (Get(renderer, "mesh") == null);
        }
    }
}
