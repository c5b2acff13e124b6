using System;
using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace PhysicsBindingTests
{
    // The rigid body's script API over bodies the native test builds or the script adds.
    // Each case is one text "<case>: <result>".
    public static class RigidbodyFixtures
    {
        static List<string> s_Lines;
        public static object s_Sink;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static string Outcome(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (TargetInvocationException exception)
            {
                return exception.InnerException.GetType().Name;
            }
            catch (Exception exception)
            {
                return exception.GetType().Name;
            }
        }

        static string F(float value) { return value.ToString("F2"); }

        // Whether two rotations agree to float precision (either sign of the quaternion).
        static bool Same(Quaternion a, Quaternion b) { return Mathf.Abs(Quaternion.Dot(a, b)) > 0.99999f; }

        // Each setter's value as the getter reads it back.
        public static string[] Setters(Rigidbody body)
        {
            s_Lines = new List<string>();
            body.velocity = new Vector3(1, 2, 3);
            Line("velocity", body.velocity);
            body.angularVelocity = new Vector3(0, 0.5f, 0);
            Line("angularVelocity", body.angularVelocity);
            body.drag = 0.25f;
            Line("drag", F(body.drag));
            body.angularDrag = 0.75f;
            Line("angularDrag", F(body.angularDrag));
            body.mass = 4.0f;
            Line("mass", F(body.mass));
            body.mass = -1.0f;
            Line("mass -1", body.mass.ToString("E1"));
            body.useGravity = false;
            Line("useGravity", body.useGravity);
            body.isKinematic = true;
            Line("isKinematic", body.isKinematic);
            body.isKinematic = false;
            body.constraints = RigidbodyConstraints.FreezePositionY | RigidbodyConstraints.FreezeRotationX;
            Line("constraints", (int)body.constraints);
            body.constraints = (RigidbodyConstraints)0xff;
            Line("constraints 0xff", (int)body.constraints);
            body.constraints = RigidbodyConstraints.None;
            body.freezeRotation = true;
            Line("freezeRotation", body.freezeRotation + " " + body.constraints);
            body.freezeRotation = false;
            body.collisionDetectionMode = CollisionDetectionMode.ContinuousDynamic;
            Line("collisionDetectionMode", body.collisionDetectionMode);
            body.interpolation = RigidbodyInterpolation.Extrapolate;
            Line("interpolation", body.interpolation);
            body.centerOfMass = new Vector3(0, 0.5f, 0);
            Line("centerOfMass", body.centerOfMass);
            body.inertiaTensor = new Vector3(2, 3, 4);
            Line("inertiaTensor", body.inertiaTensor);
            body.inertiaTensorRotation = Quaternion.AngleAxis(90, new Vector3(0, 0, 1));
            Line("inertiaTensorRotation", Same(body.inertiaTensorRotation, Quaternion.AngleAxis(90, new Vector3(0, 0, 1))));
            body.detectCollisions = false;
            Line("detectCollisions", body.detectCollisions);
            body.useConeFriction = true;
            Line("useConeFriction", body.useConeFriction);
            body.position = new Vector3(5, 6, 7);
            Line("position", body.position + " " + body.transform.position);
            body.rotation = Quaternion.AngleAxis(30, new Vector3(0, 1, 0));
            Line("rotation", Same(body.rotation, Quaternion.AngleAxis(30, new Vector3(0, 1, 0))));
            body.solverIterationCount = 9;
            Line("solverIterationCount", body.solverIterationCount);
            body.sleepVelocity = 0.5f;
            Line("sleepVelocity", F(body.sleepVelocity));
            body.sleepAngularVelocity = 0.25f;
            Line("sleepAngularVelocity", F(body.sleepAngularVelocity));
            body.SetMaxAngularVelocity(12.0f);
            Line("SetMaxAngularVelocity", F(body.maxAngularVelocity));
            body.WakeUp();
            Line("WakeUp", body.IsSleeping());
            body.Sleep();
            Line("Sleep", body.IsSleeping());
            body.velocity = Vector3.zero;
            body.angularVelocity = new Vector3(0, 1, 0);
            Line("GetPointVelocity", body.GetPointVelocity(body.worldCenterOfMass + new Vector3(1, 0, 0)));
            body.angularVelocity = Vector3.zero;
            Line("worldCenterOfMass", body.worldCenterOfMass);
            Line("ClosestPointOnBounds", body.ClosestPointOnBounds(new Vector3(5, 100, 7)));
            Line("attachedRigidbody", body.GetComponent<BoxCollider>().attachedRigidbody == body);
            return s_Lines.ToArray();
        }

        // Forces through each managed overload on a resting, gravity-free body of mass 2; the
        // velocity after the call (impulses and velocity changes act at once).
        public static string[] Forces(Rigidbody body)
        {
            s_Lines = new List<string>();
            body.useGravity = false;
            body.mass = 2.0f;
            Action<string, Action> run = (name, push) =>
            {
                body.velocity = Vector3.zero;
                body.angularVelocity = Vector3.zero;
                push();
                Line(name, body.velocity + " " + body.angularVelocity);
            };
            run("AddForce impulse", () => body.AddForce(new Vector3(2, 0, 0), ForceMode.Impulse));
            run("AddForce velocity change", () => body.AddForce(0, 3, 0, ForceMode.VelocityChange));
            run("AddForce, no mode", () => body.AddForce(0, 3, 0));
            run("AddRelativeForce turned", () =>
            {
                body.rotation = Quaternion.AngleAxis(90, new Vector3(0, 1, 0));
                body.AddRelativeForce(new Vector3(0, 0, 4), ForceMode.VelocityChange);
                body.rotation = Quaternion.identity;
            });
            run("AddTorque velocity change", () => body.AddTorque(new Vector3(0, 0, 1), ForceMode.VelocityChange));
            run("AddForceAtPosition impulse", () =>
                body.AddForceAtPosition(new Vector3(0, 0, 2), body.worldCenterOfMass, ForceMode.Impulse));
            body.isKinematic = true;
            run("kinematic AddForce", () => body.AddForce(new Vector3(2, 0, 0), ForceMode.Impulse));
            body.isKinematic = false;
            return s_Lines.ToArray();
        }

        // Forces of the overloads without a mode, which act over the next step: a plain force
        // on the first body, explosions below the other two (defaults, then given in full).
        public static void PushWithDefaults(Rigidbody plain, Rigidbody defaults, Rigidbody full)
        {
            foreach (Rigidbody body in new[] { plain, defaults, full })
            {
                body.useGravity = false;
                body.mass = 2.0f;
            }
            plain.AddForce(0, 4, 0);
            Vector3 below = new Vector3(-1, -1, 0);
            defaults.AddExplosionForce(10.0f, defaults.position + below, 0.0f);
            full.AddExplosionForce(10.0f, full.position + below, 0.0f, 0.0f, ForceMode.Force);
        }

        public static string[] Pushed(Rigidbody plain, Rigidbody defaults, Rigidbody full)
        {
            s_Lines = new List<string>();
            Line("plain force over a step", plain.velocity.y.ToString("F3"));
            Line("explosion moves", defaults.velocity.magnitude > 0.0f);
            Line("explosion defaults", defaults.velocity == full.velocity);
            return s_Lines.ToArray();
        }

        // Every family of calls on a body whose native side is gone, on a wrapper that never
        // had one, and with a null receiver handed straight to the native call.
        public static string[] BadReceivers(Rigidbody destroyed)
        {
            s_Lines = new List<string>();
            var unbound = new Rigidbody();
            foreach (var pair in new[] { new KeyValuePair<string, Rigidbody>("destroyed", destroyed),
                                         new KeyValuePair<string, Rigidbody>("unbound", unbound) })
            {
                Rigidbody body = pair.Value;
                string name = pair.Key;
                Line(name + " mass", Outcome(() => { s_Sink = body.mass; }));
                Line(name + " useGravity", Outcome(() => { body.useGravity = false; }));
                Line(name + " velocity", Outcome(() => { s_Sink = body.velocity; }));
                Line(name + " rotation", Outcome(() => { body.rotation = Quaternion.identity; }));
                Line(name + " AddForce", Outcome(() => body.AddForce(1, 2, 3)));
                Line(name + " MoveRotation", Outcome(() => body.MoveRotation(Quaternion.identity)));
                Line(name + " IsSleeping", Outcome(() => { s_Sink = body.IsSleeping(); }));
                Line(name + " SweepTestAll", Outcome(() => { s_Sink = body.SweepTestAll(new Vector3(0, 0, 1)); }));
            }
            MethodInfo addForce = typeof(Rigidbody).GetMethod("INTERNAL_CALL_AddForce",
                                                              BindingFlags.NonPublic | BindingFlags.Static);
            Line("null AddForce", Outcome(() => addForce.Invoke(null, new object[] { null, Vector3.zero, ForceMode.Force })));
            MethodInfo sleeping = typeof(Rigidbody).GetMethod("INTERNAL_CALL_IsSleeping",
                                                              BindingFlags.NonPublic | BindingFlags.Static);
            Line("null IsSleeping", Outcome(() => { s_Sink = sleeping.Invoke(null, new object[] { null }); }));
            return s_Lines.ToArray();
        }

        static string Name(Collider collider) { return collider != null ? collider.gameObject.name : "null"; }

        static string Hit(bool hit, RaycastHit info)
        {
            return hit ? Name(info.collider) + " " + F(info.distance) : "False " + Name(info.collider);
        }

        static string Names(RaycastHit[] hits)
        {
            var names = new List<string>();
            foreach (RaycastHit hit in hits)
                names.Add(Name(hit.collider) + " " + F(hit.distance));
            return hits.Length + " [" + string.Join(", ", names.ToArray()) + "]";
        }

        // A unit box body at the origin swept into the row of colliders, and one whose game
        // object is inactive.
        public static string[] Sweeps(Rigidbody body, Rigidbody inactive)
        {
            s_Lines = new List<string>();
            Vector3 forward = new Vector3(0, 0, 1);
            RaycastHit hit;
            Line("SweepTest forward", Hit(body.SweepTest(forward, out hit, 100.0f), hit));
            Line("SweepTest long direction", Hit(body.SweepTest(new Vector3(0, 0, 7), out hit, 100.0f), hit));
            Line("SweepTest short of it", Hit(body.SweepTest(forward, out hit, 3.5f), hit));
            Line("SweepTest zero direction", Hit(body.SweepTest(Vector3.zero, out hit), hit));
            Line("SweepTest to the ball, no distance", Hit(body.SweepTest(new Vector3(1, 0, 0), out hit), hit));
            Line("SweepTest to the ball, 20", Hit(body.SweepTest(new Vector3(1, 0, 0), out hit, 20.0f), hit));
            Line("SweepTest up", Hit(body.SweepTest(new Vector3(0, 1, 0), out hit), hit));
            Line("SweepTestAll forward", Names(body.SweepTestAll(forward)));
            Line("SweepTestAll forward, 12", Names(body.SweepTestAll(forward, 12.0f)));
            Line("SweepTestAll direction 1e-6", Names(body.SweepTestAll(new Vector3(0, 1e-6f, 0))));
            Line("inactive SweepTest", Hit(inactive.SweepTest(forward, out hit), hit));
            body.SweepTestAll(forward);
            Line("inactive SweepTestAll after a full one", Names(inactive.SweepTestAll(forward)));
            body.transform.position = new Vector3(0, 0, 15);
            Line("moved body SweepTest back", Hit(body.SweepTest(-forward, out hit, 100.0f), hit));
            return s_Lines.ToArray();
        }

        // What a UI panel does: a kinematic body without gravity, then a turn over the next step.
        public static Rigidbody AddTurningBody(GameObject owner)
        {
            Rigidbody body = owner.AddComponent<Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            body.MoveRotation(Quaternion.AngleAxis(90, new Vector3(0, 1, 0)));
            return body;
        }

        public static string[] Turned(Rigidbody body)
        {
            s_Lines = new List<string>();
            Quaternion target = Quaternion.AngleAxis(90, new Vector3(0, 1, 0));
            Line("found", body == body.gameObject.rigidbody);
            Line("switches", body.isKinematic + " " + body.useGravity);
            Line("body on target", Same(body.rotation, target));
            Line("transform on target", Same(body.transform.rotation, target));
            Line("position", body.position);
            return s_Lines.ToArray();
        }

        public static string[] Velocity(Rigidbody body)
        {
            s_Lines = new List<string>();
            Vector3 v = body.velocity;
            Line("velocity", "(" + v.x.ToString("F4") + ", " + v.y.ToString("F4") + ", " + v.z.ToString("F4") + ")");
            return s_Lines.ToArray();
        }
    }
}
