using System.Collections.Generic;
using VexelEngine;

namespace PhysicsBindingTests
{
    // Writes what each OnCollisionEnter shows of its Collision, one text per member.
    public class CollisionListener : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();

        void Line(string member, object value) { s_Lines.Add(gameObject.name + " " + member + ": " + value); }

        static string NameOf(Component component) { return component == null ? "null" : component.gameObject.name; }

        void OnCollisionEnter(Collision collision)
        {
            Line("rigidbody", NameOf(collision.rigidbody));
            Line("collider", NameOf(collision.collider));
            Line("transform", collision.transform.gameObject.name);
            Line("gameObject", collision.gameObject.name);
            Line("relativeVelocity x", Mathf.Sign(collision.relativeVelocity.x));
            ContactPoint[] contacts = collision.contacts;
            Line("contacts", contacts.Length > 0);
            Line("normal y", contacts[0].normal.y.ToString("F1"));
            Line("colliders", NameOf(contacts[0].thisCollider) + " " + NameOf(contacts[0].otherCollider));
            int enumerated = 0;
            foreach (ContactPoint point in collision)
                enumerated += point.point == contacts[enumerated].point ? 1 : 0;
            Line("enumerated", enumerated == contacts.Length);
#pragma warning disable 0618
            Line("other", NameOf(collision.other));
            Line("impactForceSum", collision.impactForceSum == collision.relativeVelocity);
            Line("frictionForceSum", collision.frictionForceSum);
#pragma warning restore 0618
        }
    }

    public static class CollisionFixtures
    {
        public static void Listen(GameObject first, GameObject second)
        {
            CollisionListener.s_Lines.Clear();
            first.AddComponent<CollisionListener>();
            second.AddComponent<CollisionListener>();
        }

        // Sorted, so that the order of the two parties does not matter.
        public static string[] Heard()
        {
            string[] lines = CollisionListener.s_Lines.ToArray();
            System.Array.Sort(lines, System.StringComparer.Ordinal);
            return lines;
        }

        // The four vectors as set and read back.
        public static string[] ConstantForceVectors(GameObject owner)
        {
            ConstantForce push = owner.AddComponent<ConstantForce>();
            push.force = new Vector3(0, 10, 0);
            push.relativeForce = new Vector3(1, 0, 0);
            push.torque = new Vector3(0, 0, 2);
            push.relativeTorque = new Vector3(0, 3, 0);
            return new string[] {
                "force: " + push.force, "relativeForce: " + push.relativeForce, "torque: " + push.torque,
                "relativeTorque: " + push.relativeTorque, "constantForce found: " + (owner.GetComponent<ConstantForce>() == push),
            };
        }
    }
}
