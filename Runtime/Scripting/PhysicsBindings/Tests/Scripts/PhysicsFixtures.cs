using System;
using System.Collections.Generic;
using VexelEngine;

namespace PhysicsBindingTests
{
    // The physics script API called from scripts over a row of colliders the native test
    // builds: a trigger box at z = 5 (layer 0), a box at z = 10 (layer 8), a box at z = 20
    // (the ignore-raycast layer 2) and a sphere at x = 30. Each case is one text
    // "<case>: <result>", distances to two decimals.
    public static class PhysicsFixtures
    {
        static readonly Vector3 s_Origin = new Vector3(0, 0, 0);
        static readonly Vector3 s_Forward = new Vector3(0, 0, 1);
        static List<string> s_Lines;
        public static float s_Sink;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static string Name(Collider collider) { return collider != null ? collider.gameObject.name : "null"; }

        static string Hit(bool hit, RaycastHit info)
        {
            return hit ? Name(info.collider) + " " + info.distance.ToString("F2") : "False " + Name(info.collider);
        }

        static string Names(RaycastHit[] hits)
        {
            var names = new List<string>();
            foreach (RaycastHit hit in hits)
                names.Add(Name(hit.collider));
            return hits.Length + " [" + string.Join(" ", names.ToArray()) + "]";
        }

        static string Names(Collider[] colliders)
        {
            var names = new List<string>();
            foreach (Collider collider in colliders)
                names.Add(Name(collider));
            names.Sort();
            return colliders.Length + " [" + string.Join(" ", names.ToArray()) + "]";
        }

        static string Outcome(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name;
            }
        }

        public static string[] Queries()
        {
            s_Lines = new List<string>();
            RaycastHit hit;
            Line("Raycast", Hit(Physics.Raycast(s_Origin, s_Forward, out hit), hit));
            Line("Raycast long direction", Hit(Physics.Raycast(s_Origin, new Vector3(0, 0, 5), out hit), hit));
            Line("Raycast zero direction", Hit(Physics.Raycast(s_Origin, Vector3.zero, out hit), hit));
            Line("Raycast direction 1e-6", Physics.Raycast(s_Origin, new Vector3(0, 0, 1e-6f)));
            Line("Raycast ray, 4 long", Physics.Raycast(new Ray(s_Origin, s_Forward), 4.0f));
            Line("Raycast ray, 5 long", Physics.Raycast(new Ray(s_Origin, s_Forward), 5.0f));
            Line("Raycast layer 8 only", Hit(Physics.Raycast(s_Origin, s_Forward, out hit, 100.0f, 1 << 8), hit));
            Line("RaycastAll", Names(Physics.RaycastAll(s_Origin, s_Forward)));
            Line("RaycastAll every layer", Names(Physics.RaycastAll(new Ray(s_Origin, s_Forward), 100.0f, -1)));
            Line("RaycastAll zero direction", Names(Physics.RaycastAll(s_Origin, Vector3.zero)));
            Line("Linecast to itself", Physics.Linecast(s_Origin, s_Origin));
            Line("Linecast into the trigger", Hit(Physics.Linecast(s_Origin, new Vector3(0, 0, 7), out hit), hit));
            Line("Linecast short of it", Physics.Linecast(s_Origin, new Vector3(0, 0, 4)));
            Line("SphereCast", Hit(Physics.SphereCast(s_Origin, 0.5f, s_Forward, out hit), hit));
            Line("SphereCast ray", Physics.SphereCast(new Ray(new Vector3(3, 0, 0), s_Forward), 0.5f));
            Line("CapsuleCast", Hit(Physics.CapsuleCast(new Vector3(0, -1, 0), new Vector3(0, 1, 0), 0.25f,
                                                        s_Forward, out hit, 8.0f, -1), hit));
            Line("CapsuleCastAll every layer",
                 Names(Physics.CapsuleCastAll(new Vector3(0, -1, 0), new Vector3(0, 1, 0), 0.25f, s_Forward, 100.0f, -1)));
            Line("SphereCastAll", Names(Physics.SphereCastAll(new Ray(s_Origin, s_Forward), 0.25f)));
            Line("OverlapSphere at the far box", Names(Physics.OverlapSphere(new Vector3(0, 0, 20), 1.0f)));
            Line("OverlapSphere at the ball", Names(Physics.OverlapSphere(new Vector3(30, 0, 0), 0.1f, 1 << 0)));
            Line("OverlapSphere in empty space", Names(Physics.OverlapSphere(new Vector3(0, 0, 15), 1.0f)));
            Line("CheckSphere at the far box", Physics.CheckSphere(new Vector3(0, 0, 20), 1.0f));
            Line("CheckSphere at the far box, every layer", Physics.CheckSphere(new Vector3(0, 0, 20), 1.0f, -1));
            Line("CheckCapsule across the middle box",
                 Physics.CheckCapsule(new Vector3(-3, 0, 10), new Vector3(3, 0, 10), 0.1f));
            Line("CheckCapsule beside it", Physics.CheckCapsule(new Vector3(-3, 2, 10), new Vector3(3, 2, 10), 0.1f));
            return s_Lines.ToArray();
        }

        public static string[] Settings()
        {
            s_Lines = new List<string>();
            Physics.gravity = new Vector3(0, -5, 0);
            Line("gravity", Physics.gravity);
            Physics.solverIterationCount = 500;
            Line("solverIterationCount 500", Physics.solverIterationCount);
            Physics.solverIterationCount = 0;
            Line("solverIterationCount 0", Physics.solverIterationCount);
            Physics.penetrationPenaltyForce = 5.0f;
            Line("penetrationPenaltyForce", Physics.penetrationPenaltyForce);
            Physics.IgnoreLayerCollision(3, 4);
            Line("GetIgnoreLayerCollision 4 3", Physics.GetIgnoreLayerCollision(4, 3));
            Physics.IgnoreLayerCollision(3, 4, false);
            Line("GetIgnoreLayerCollision after false", Physics.GetIgnoreLayerCollision(3, 4));
            RaycastHit hit = new RaycastHit();
            hit.barycentricCoordinate = new Vector3(0.5f, 0.2f, 0.3f);
            Line("barycentricCoordinate written back", hit.barycentricCoordinate.ToString("F2"));
            Line("textureCoord of a box hit", TexCoordOfRay());
            return s_Lines.ToArray();
        }

        static string TexCoordOfRay()
        {
            RaycastHit hit;
            Physics.Raycast(s_Origin, s_Forward, out hit);
            return hit.textureCoord + " " + hit.lightmapCoord + " " + Name(hit.transform.GetComponent<Collider>());
        }

        public static string[] Colliders(BoxCollider middle, SphereCollider ball, CapsuleCollider capsule)
        {
            s_Lines = new List<string>();
#pragma warning disable 618
            middle.extents = new Vector3(1, 2, 3);
#pragma warning restore 618
            Line("extents (1, 2, 3) gives size", middle.size);
            Line("bounds", middle.bounds.center + " " + middle.bounds.size);
            middle.size = new Vector3(1, 1, 1);
            Line("ClosestPointOnBounds", middle.ClosestPointOnBounds(new Vector3(5, 0, 10)));
            RaycastHit hit;
            Line("Collider.Raycast", Hit(middle.Raycast(new Ray(s_Origin, s_Forward), out hit, 100.0f), hit));
            Line("Collider.Raycast short", Hit(middle.Raycast(new Ray(s_Origin, s_Forward), out hit, 5.0f), hit));
            middle.enabled = false;
            Line("disabled: enabled", middle.enabled);
            Line("disabled: Collider.Raycast", Hit(middle.Raycast(new Ray(s_Origin, s_Forward), out hit, 100.0f), hit));
            Line("disabled: bounds", middle.bounds.center + " " + middle.bounds.size);
            middle.enabled = true;
            middle.isTrigger = true;
            Line("isTrigger", middle.isTrigger);
            Line("attachedRigidbody", middle.attachedRigidbody == null ? "null" : "set");
            ball.radius = 2.0f;
            ball.center = new Vector3(0, 1, 0);
            Line("sphere", ball.radius + " " + ball.center + " " + ball.bounds.center + " " + ball.bounds.size);
            capsule.height = 3.0f;
            capsule.direction = 2;
            capsule.radius = 0.25f;
            Line("capsule", capsule.radius + " " + capsule.height + " " + capsule.direction + " " + capsule.bounds.size);
            Line("material", MaterialTexts(ball));
            SphereCollider noBall = null;
            CapsuleCollider noCapsule = null;
            Line("null receiver radius", Outcome(() => { s_Sink = noBall.radius; }));
            Line("null receiver height", Outcome(() => { s_Sink = noCapsule.height; }));
            return s_Lines.ToArray();
        }

        static string MaterialTexts(Collider collider)
        {
            string texts = "shared " + (collider.sharedMaterial == null ? "null" : collider.sharedMaterial.name);
            PhysicMaterial first = collider.material;
            PhysicMaterial second = collider.material;
            texts += ", " + first.name + ", same " + (first == second) + ", shared now " + collider.sharedMaterial.name;
            PhysicMaterial ice = new PhysicMaterial("Ice");
            ice.dynamicFriction = 0.05f;
            ice.bounceCombine = 3;
            collider.sharedMaterial = ice;
            PhysicMaterial copy = collider.material;
            texts += ", " + copy.name + " " + copy.dynamicFriction.ToString("F2") + " " + copy.bounceCombine;
            return texts;
        }

        // A mesh collider given two meshes, the second destroyed already, and a destroyed mesh
        // collider.
        public static string[] MeshColliders(MeshCollider collider, Mesh mesh, Mesh destroyed, MeshCollider gone)
        {
            s_Lines = new List<string>();
            collider.sharedMesh = mesh;
            Line("sharedMesh", collider.sharedMesh == mesh);
#pragma warning disable 618
            Line("mesh is sharedMesh", ReferenceEquals(collider.mesh, collider.sharedMesh));
            collider.mesh = null;
            Line("mesh set to null", collider.sharedMesh == null);
#pragma warning restore 618
            collider.convex = true;
            collider.smoothSphereCollisions = true;
            Line("flags", collider.convex + " " + collider.smoothSphereCollisions);
            collider.sharedMesh = destroyed;
            Line("destroyed mesh", collider.sharedMesh == null);
            Line("destroyed receiver", Outcome(() => { gone.convex = true; }));
            Line("destroyed receiver sharedMesh", Outcome(() => { s_Sink = gone.sharedMesh != null ? 1 : 0; }));
            return s_Lines.ToArray();
        }

        public static string[] Destroyed(CapsuleCollider capsule, PhysicMaterial material)
        {
            s_Lines = new List<string>();
            Line("destroyed capsule height", Outcome(() => { s_Sink = capsule.height; }));
            Line("destroyed capsule enabled", Outcome(() => { capsule.enabled = false; }));
            Line("destroyed capsule Raycast", Outcome(() => { RaycastHit hit; capsule.Raycast(new Ray(), out hit, 1); }));
            Line("destroyed material bounciness", Outcome(() => { s_Sink = material.bounciness; }));
            return s_Lines.ToArray();
        }

        public static string[] IgnoredPairs(BoxCollider middle, SphereCollider ball, CapsuleCollider capsule,
                                            BoxCollider disabled)
        {
            s_Lines = new List<string>();
            Line("middle and ball", Outcome(() => Physics.IgnoreCollision(middle, ball)));
            Line("middle and capsule, on and off", Outcome(() =>
            {
                Physics.IgnoreCollision(capsule, middle, true);
                Physics.IgnoreCollision(middle, capsule, false);
            }));
            Line("disabled box", Outcome(() => Physics.IgnoreCollision(middle, disabled)));
            Line("null second", Outcome(() => Physics.IgnoreCollision(middle, null)));
            Line("null first", Outcome(() => Physics.IgnoreCollision(null, ball, false)));
            return s_Lines.ToArray();
        }

        // The second set's texture coordinate and the lightmap coordinate of a ray down -z onto
        // each of the boxes at x = 0, 10 and 20, and of a hit with no collider.
        public static string[] LightmapCoords()
        {
            s_Lines = new List<string>();
            foreach (float x in new float[] { 0, 10, 20 })
            {
                RaycastHit hit;
                Physics.Raycast(new Vector3(x, 0, 5), new Vector3(0, 0, -1), out hit);
                s_Lines.Add(Name(hit.collider) + ": " + hit.textureCoord2.ToString("F2") + " " +
                            hit.lightmapCoord.ToString("F2"));
            }
            RaycastHit none = new RaycastHit();
            s_Lines.Add("no hit: " + none.textureCoord2.ToString("F2") + " " + none.lightmapCoord.ToString("F2"));
            return s_Lines.ToArray();
        }

        public static string[] Materials()
        {
            s_Lines = new List<string>();
            PhysicMaterial unnamed = null;
            Line("unnamed", Outcome(() => { unnamed = new PhysicMaterial(); }) + " '" + Value(() => unnamed.name) + "'");
            PhysicMaterial rubber = new PhysicMaterial("Rubber");
            Line("bounciness 2", Value(() => { rubber.bounciness = 2.0f; return rubber.bounciness; }));
            Line("staticFriction -1", Value(() => { rubber.staticFriction = -1.0f; return rubber.staticFriction; }));
            Line("frictionCombine 2", Value(() => { rubber.frictionCombine = 2; return rubber.frictionCombine; }));
            Line("frictionDirection2",
                 Value(() => { rubber.frictionDirection2 = new Vector3(0, 0, 1); return rubber.frictionDirection2; }));
            Line("second pair", Value(() =>
            {
                rubber.dynamicFriction2 = 0.25f;
                rubber.staticFriction2 = 0.75f;
                return rubber.dynamicFriction2 + " " + rubber.staticFriction2;
            }));
            return s_Lines.ToArray();
        }

        // The value, or the exception's type.
        static object Value(Func<object> read)
        {
            try
            {
                return read();
            }
            catch (Exception exception)
            {
                return exception.GetType().Name;
            }
        }
    }
}
