using System;
using System.Collections.Generic;
using VexelEngine;

namespace Physics2DBindingTests
{
    // The 2D queries called from scripts over the scene the native test builds: unit boxes
    // B0, B2, B4, B6 and B8 along y = 0 at those x, a box Hidden at x = 10 on the ignore-raycast
    // layer 2, boxes Z3, Z1 and Z2 stacked at (20, 20) at those z, and a box Part at (0, 10) on a
    // child of the game object Body, which carries a Rigidbody2D. Each case is one text
    // "<case>: <result>", distances to two decimals.
    public static class QueryFixtures
    {
        static List<string> s_Lines;
        static readonly Vector2 s_Left = new Vector2(-10, 0);
        static readonly Vector2 s_Right = new Vector2(1, 0);

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        // A case whose evaluation may throw: the exception's type is the result.
        static void Try(string name, Func<object> value)
        {
            try
            {
                Line(name, value());
            }
            catch (Exception exception)
            {
                Line(name, exception.GetType().Name);
            }
        }

        static string Name(Component component) { return component != null ? component.gameObject.name : "null"; }

        static string Hit(RaycastHit2D hit)
        {
            if (!hit)
                return "False " + Name(hit.collider);
            return Name(hit.collider) + " " + hit.distance.ToString("F2") + " " + hit.fraction.ToString("F2");
        }

        static string Names(RaycastHit2D[] hits, int count)
        {
            var names = new List<string>();
            for (int i = 0; i < count; ++i)
                names.Add(Name(hits[i].collider));
            return count + " [" + string.Join(" ", names.ToArray()) + "]";
        }
        static string Names(RaycastHit2D[] hits) { return hits == null ? "null" : Names(hits, hits.Length); }

        static string Names(Collider2D[] colliders, int count)
        {
            var names = new List<string>();
            for (int i = 0; i < count; ++i)
                names.Add(Name(colliders[i]));
            return count + " [" + string.Join(" ", names.ToArray()) + "]";
        }
        static string Names(Collider2D[] colliders) { return colliders == null ? "null" : Names(colliders, colliders.Length); }

        static RaycastHit2D[] Marked(int length)
        {
            var hits = new RaycastHit2D[length];
            for (int i = 0; i < length; ++i)
                hits[i].distance = 42;
            return hits;
        }

        public static string[] Queries()
        {
            s_Lines = new List<string>();
            Try("Raycast", () => Hit(Physics2D.Raycast(s_Left, s_Right)));
            Try("Raycast 5 long", () => Hit(Physics2D.Raycast(s_Left, s_Right, 5)));
            Try("Raycast miss", () => Hit(Physics2D.Raycast(s_Left, new Vector2(0, -1))));
            Line("Raycast depth 1 to 2 at the stack",
                 Hit(Physics2D.Raycast(new Vector2(20, 10), new Vector2(0, 1), 100, -1, 1.5f, 2.5f)));
            Try("RaycastAll", () => Names(Physics2D.RaycastAll(s_Left, s_Right)));
            Try("RaycastAll every layer", () => Names(Physics2D.RaycastAll(s_Left, s_Right, float.PositiveInfinity, -1)));
            Try("RaycastAll miss", () => Names(Physics2D.RaycastAll(s_Left, new Vector2(0, -1))));

            RaycastHit2D[] two = new RaycastHit2D[2];
            Try("RaycastNonAlloc 2 of 5", () => Physics2D.RaycastNonAlloc(s_Left, s_Right, two) + " " + Names(two));
            RaycastHit2D[] eight = Marked(8);
            int written = Physics2D.RaycastNonAlloc(s_Left, s_Right, eight);
            Try("RaycastNonAlloc 5 into 8", () => Names(eight, written) + " then " + eight[written].distance + " " +
                                                 Name(eight[written].collider));
            Try("RaycastNonAlloc empty", () => Physics2D.RaycastNonAlloc(s_Left, s_Right, new RaycastHit2D[0]));
            Try("RaycastNonAlloc null", () => Physics2D.RaycastNonAlloc(s_Left, s_Right, null));

            Try("Linecast", () => Hit(Physics2D.Linecast(s_Left, new Vector2(3, 0))));
            Try("LinecastAll", () => Names(Physics2D.LinecastAll(s_Left, new Vector2(3, 0))));
            Try("LinecastNonAlloc", () => Physics2D.LinecastNonAlloc(s_Left, new Vector2(3, 0), Marked(1)));
            Try("CircleCast", () => Hit(Physics2D.CircleCast(s_Left, 0.5f, s_Right)));
            Try("CircleCastAll", () => Names(Physics2D.CircleCastAll(s_Left, 0.5f, s_Right)));
            Try("CircleCastNonAlloc", () => Physics2D.CircleCastNonAlloc(s_Left, 0.5f, s_Right, Marked(3)));
            Try("BoxCast", () => Hit(Physics2D.BoxCast(s_Left, new Vector2(1, 1), 0, s_Right)));
            Try("BoxCastAll 5 long", () => Names(Physics2D.BoxCastAll(s_Left, new Vector2(1, 1), 0, s_Right, 5)));
            Try("BoxCastNonAlloc", () => Physics2D.BoxCastNonAlloc(s_Left, new Vector2(1, 1), 0, s_Right, Marked(3)));

            Ray down = new Ray(new Vector3(20, 20, -10), new Vector3(0, 0, 1));
            Try("GetRayIntersection", () => Name(Physics2D.GetRayIntersection(down).collider));
            Try("GetRayIntersectionAll", () => Names(Physics2D.GetRayIntersectionAll(down)));
            Try("GetRayIntersection miss", () => Hit(Physics2D.GetRayIntersection(down, 5)));

            Vector2 stack = new Vector2(20, 20);
            Try("OverlapPoint", () => Name(Physics2D.OverlapPoint(stack)));
            Try("OverlapPointAll", () => Names(Physics2D.OverlapPointAll(stack)));
            Try("OverlapPointAll miss", () => Names(Physics2D.OverlapPointAll(new Vector2(50, 50))));
            Collider2D[] pair = new Collider2D[2];
            Try("OverlapPointNonAlloc 2 of 3", () => Physics2D.OverlapPointNonAlloc(stack, pair) + " " + Names(pair));
            Try("OverlapPointNonAlloc null", () => Physics2D.OverlapPointNonAlloc(stack, null));
            Try("OverlapCircle", () => Name(Physics2D.OverlapCircle(stack, 0.1f)));
            Try("OverlapCircleAll depth 2 up", () => Names(Physics2D.OverlapCircleAll(stack, 0.1f, -1, 2)));
            Try("OverlapCircleNonAlloc", () => Physics2D.OverlapCircleNonAlloc(stack, 0.1f, new Collider2D[8]));
            Vector2 a = new Vector2(19.9f, 19.9f), b = new Vector2(20.1f, 20.1f);
            Try("OverlapArea", () => Name(Physics2D.OverlapArea(a, b)));
            Try("OverlapAreaAll", () => Names(Physics2D.OverlapAreaAll(a, b)));
            Try("OverlapAreaNonAlloc", () => Physics2D.OverlapAreaNonAlloc(a, b, new Collider2D[1]));
            return s_Lines.ToArray();
        }

        public static string[] HitValues()
        {
            s_Lines = new List<string>();
            RaycastHit2D part = Physics2D.Raycast(new Vector2(-10, 10), s_Right);
            Line("collider, rigidbody, transform", Name(part.collider) + " " + Name(part.rigidbody) + " " +
                                                       part.transform.gameObject.name);
            RaycastHit2D ground = Physics2D.Raycast(s_Left, s_Right);
            Line("ground collider's rigidbody, transform", Name(ground.rigidbody) + " " + ground.transform.gameObject.name);
            Line("ground attachedRigidbody", Name(ground.collider.attachedRigidbody));
            RaycastHit2D none = new RaycastHit2D();
            Line("empty hit", (none ? "True" : "False") + " " + Name(none.rigidbody) + " " +
                                  (none.transform == null ? "null" : "set"));

            RaycastHit2D near = ground;
            RaycastHit2D far = Physics2D.Raycast(new Vector2(3, 0), s_Right);
            far.fraction = 0.5f;
            near.fraction = 0.25f;
            var hits = new RaycastHit2D[] { far, none, near };
            Array.Sort(hits, (x, y) => x.CompareTo(y));
            Line("sorted", Names(hits));
            Line("CompareTo", near.CompareTo(far) + " " + far.CompareTo(near) + " " + near.CompareTo(near) + " " +
                                  none.CompareTo(near) + " " + near.CompareTo(none));
            return s_Lines.ToArray();
        }

        static string V(Vector2 v) { return "(" + v.x.ToString("F1") + ", " + v.y.ToString("F1") + ")"; }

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

        public static string[] Settings(Collider2D destroyed)
        {
            s_Lines = new List<string>();
            Physics2D.gravity = new Vector2(0, -5);
            Line("gravity", V(Physics2D.gravity));
            Physics2D.velocityIterations = 0;
            Physics2D.positionIterations = 7;
            Line("iterations 0 and 7", Physics2D.velocityIterations + " " + Physics2D.positionIterations);
            Physics2D.velocityThreshold = 0;
            Physics2D.baumgarteTOIScale = 0.5f;
            Line("velocityThreshold 0, baumgarteTOIScale", Physics2D.velocityThreshold + " " + Physics2D.baumgarteTOIScale);
            Physics2D.raycastsHitTriggers = false;
            Physics2D.deleteStopsCallbacks = false;
            Line("switches", Physics2D.raycastsHitTriggers + " " + Physics2D.deleteStopsCallbacks);
            Physics2D.IgnoreLayerCollision(4, 3);
            Line("IgnoreLayerCollision 4 3", Physics2D.GetIgnoreLayerCollision(3, 4));
            Physics2D.IgnoreLayerCollision(3, 4, false);
            Line("IgnoreLayerCollision false", Physics2D.GetIgnoreLayerCollision(4, 3));
            Line("IgnoreLayerCollision 40 1", Outcome(() => Physics2D.IgnoreLayerCollision(40, 1)));
            Collider2D b0 = Physics2D.OverlapPoint(new Vector2(0, 0));
            Collider2D b2 = Physics2D.OverlapPoint(new Vector2(2, 0));
            Physics2D.IgnoreCollision(b0, b2);
            Line("IgnoreCollision", Physics2D.GetIgnoreCollision(b2, b0));
            Line("IgnoreCollision destroyed", Outcome(() => Physics2D.IgnoreCollision(b0, destroyed)) + " " +
                                                  Physics2D.GetIgnoreCollision(b0, destroyed));
            Line("IgnoreCollision null", Outcome(() => Physics2D.IgnoreCollision(null, b0, false)));
            return s_Lines.ToArray();
        }

        // Over B0 and a circle Round at (40, 0).
        public static string[] Colliders()
        {
            s_Lines = new List<string>();
            BoxCollider2D box = GameObject.Find("B0").GetComponent<BoxCollider2D>();
            box.size = new Vector2(2, 4);
            box.center = new Vector2(0.5f, 0);
            Line("box", V(box.size) + " " + V(box.center) + " " + box.shapeCount + " " + box.errorState);
            Bounds bounds = box.bounds;
            Line("box bounds", bounds.center.x.ToString("F2") + " " + bounds.size.y.ToString("F2"));
            Line("box OverlapPoint", box.OverlapPoint(new Vector2(1.4f, 1.9f)) + " " + box.OverlapPoint(new Vector2(-0.6f, 0)));
            string before = box.sharedMaterial == null ? "null" : "set";
            box.sharedMaterial = new PhysicsMaterial2D("Rubber");
            string named = box.sharedMaterial.name;
            box.sharedMaterial = null;
            Line("sharedMaterial", before + " " + named + " " + (box.sharedMaterial == null ? "null" : "set"));
            box.isTrigger = true;
            Line("isTrigger", box.isTrigger);
            CircleCollider2D circle = GameObject.Find("Round").GetComponent<CircleCollider2D>();
            circle.radius = 2;
            circle.center = new Vector2(1, 0);
            Line("circle", circle.radius + " " + V(circle.center) + " " + circle.OverlapPoint(new Vector2(42.5f, 0)));
            return s_Lines.ToArray();
        }

        static RaycastHit2D s_Kept;
        public static void KeepHit() { s_Kept = Physics2D.Raycast(new Vector2(-10, 10), s_Right); }
        public static string[] KeptHit()
        {
            s_Lines = new List<string>();
            Line("kept hit", Name(s_Kept.collider) + " " + Name(s_Kept.rigidbody) + " " +
                                 (s_Kept.transform == null ? "null" : "set") + " " + (s_Kept ? "True" : "False"));
            return s_Lines.ToArray();
        }

        // The forms that must not allocate, over arrays made once.
        static readonly RaycastHit2D[] s_Hits = new RaycastHit2D[4];
        static readonly Collider2D[] s_Colliders = new Collider2D[4];
        public static int s_Sink;
        // The bytes the second of two runs of the loop allocates (the first compiles it).
        public static string[] NonAllocLoopBytes()
        {
            NonAllocLoop();
            long before = GC.GetAllocatedBytesForCurrentThread();
            NonAllocLoop();
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            return new[] { "allocated: " + allocated, "results: " + s_Sink };
        }

        static void NonAllocLoop()
        {
            Vector2 stack = new Vector2(20, 20);
            for (int i = 0; i < 100; ++i)
            {
                s_Sink += Physics2D.RaycastNonAlloc(s_Left, s_Right, s_Hits);
                s_Sink += Physics2D.LinecastNonAlloc(s_Left, new Vector2(3, 0), s_Hits);
                s_Sink += Physics2D.CircleCastNonAlloc(s_Left, 0.5f, s_Right, s_Hits);
                s_Sink += Physics2D.BoxCastNonAlloc(s_Left, new Vector2(1, 1), 0, s_Right, s_Hits);
                s_Sink += Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(20, 20, -10), new Vector3(0, 0, 1)), s_Hits);
                s_Sink += Physics2D.OverlapPointNonAlloc(stack, s_Colliders);
                s_Sink += Physics2D.OverlapCircleNonAlloc(stack, 0.1f, s_Colliders);
                s_Sink += Physics2D.OverlapAreaNonAlloc(stack, stack + new Vector2(0.1f, 0.1f), s_Colliders);
                s_Sink += Physics2D.OverlapPoint(stack) != null ? 1 : 0;
            }
        }
    }

    // Rigid bodies from scripts: a kinematic body Still, a dynamic body Heavy of mass 2 at
    // (100, 0), and the object Pair with a dynamic body on itself and on its child Second.
    public static class BodyFixtures
    {
        static List<string> s_Lines;
        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }
        static string V(Vector2 v) { return "(" + v.x.ToString("F1") + ", " + v.y.ToString("F1") + ")"; }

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

        static Rigidbody2D Body(string name) { return GameObject.Find(name).GetComponent<Rigidbody2D>(); }

        public static string[] Bodies(Rigidbody2D destroyed)
        {
            s_Lines = new List<string>();
            Rigidbody2D still = Body("Still");
            still.AddForce(new Vector2(4, 0));
            still.AddForce(new Vector2(4, 0), ForceApplication2D.Impulse);
            Line("AddForce on a kinematic body", V(still.velocity));
            Rigidbody2D heavy = Body("Heavy");
            Line("mass", heavy.mass);
            heavy.AddForce(new Vector2(4, 0), ForceApplication2D.Impulse);
            Line("impulse (4, 0) on mass 2", V(heavy.velocity));
            heavy.AddForce(new Vector2(4, 0));
            Line("force waits for the step", V(heavy.velocity));
            Line("position, rotation", V(heavy.position) + " " + heavy.rotation);
            Line("GetRelativePoint (1, 2)", V(heavy.GetRelativePoint(new Vector2(1, 2))));
            Line("GetPoint (101, 2)", V(heavy.GetPoint(new Vector2(101, 2))));
            Line("worldCenterOfMass", V(heavy.worldCenterOfMass));
            Line("awake, simulated", heavy.IsAwake() + " " + heavy.simulated);
            heavy.Sleep();
            Line("after Sleep", heavy.IsSleeping() + " " + heavy.IsAwake());
            heavy.interpolation = BodyInterpolation2D.Extrapolate;
            Line("interpolation", heavy.interpolation);
            var ice = new PhysicsMaterial2D("Ice");
            Line("new material", ice.name + " " + ice.friction + " " + ice.bounciness);
            ice.bounciness = 0.5f;
            Line("unnamed material, bounciness", "'" + new PhysicsMaterial2D().name + "' " + ice.bounciness);
            Line("destroyed rotation", Outcome(() => { float r = destroyed.rotation; }));
            Line("destroyed AddForce", Outcome(() => destroyed.AddForce(new Vector2(1, 0))));

            GameObject pair = GameObject.Find("Pair");
            Rigidbody2D first = pair.GetComponent<Rigidbody2D>();
            Rigidbody2D second = Body("Second");
            Physics2D.SetDraggedBodiesKinematic(true, new[] { pair });
            Line("dragging", first.isKinematic + " " + second.isKinematic);
            Physics2D.SetDraggedBodiesKinematic(false, new[] { pair });
            Line("dropped", first.isKinematic + " " + second.isKinematic);
            Physics2D.SetDraggedBodiesKinematic(true, new[] { pair });
            Physics2D.SetDraggedBodiesKinematic(true, new[] { pair });
            Line("dragged twice", first.isKinematic + " " + second.isKinematic);
            return s_Lines.ToArray();
        }

        // After the native test destroyed Second while it was dragged.
        public static string[] DropAfterDestruction()
        {
            s_Lines = new List<string>();
            Line("drop with a destroyed body", Outcome(() => Physics2D.SetDraggedBodiesKinematic(false, null)));
            Line("first", GameObject.Find("Pair").GetComponent<Rigidbody2D>().isKinematic);
            return s_Lines.ToArray();
        }
    }

    // Writes down the 2D collision and trigger messages its game object hears.
    public class ContactReceiver : MonoBehaviour
    {
        public static List<string> s_Heard = new List<string>();

        static string Name(Component component) { return component != null ? component.gameObject.name : "null"; }
        static string V(Vector2 v) { return "(" + v.x.ToString("F1") + ", " + v.y.ToString("F1") + ")"; }

        void OnCollisionEnter2D(Collision2D collision)
        {
            string text = gameObject.name + " hit " + Name(collision.collider) + " body " + Name(collision.rigidbody) +
                          " transform " + collision.transform.gameObject.name + " gameObject " +
                          collision.gameObject.name + " v " + V(collision.relativeVelocity) + " contacts " +
                          collision.contacts.Length;
            foreach (ContactPoint2D contact in collision.contacts)
                text += " [" + V(contact.point) + " n " + V(contact.normal) + " " + Name(contact.collider) + " " +
                        Name(contact.otherCollider) + "]";
            s_Heard.Add(text);
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            s_Heard.Add(gameObject.name + " trigger " + Name(other) + " body " + Name(other.attachedRigidbody));
        }

        public static string[] TakeHeard()
        {
            string[] heard = s_Heard.ToArray();
            s_Heard.Clear();
            return heard;
        }
    }
}
