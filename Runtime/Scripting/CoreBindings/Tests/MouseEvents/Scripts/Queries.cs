using System.Text;
using VexelEngine;

namespace MouseEventTests
{
    // The scripts' ray queries, answered as text.
    public static class Queries
    {
        // A 3D ray from (x, 0, -10) along z with a direction of the length:
        // "<answer> <collider> <distance>".
        public static string Raycast(float x, float length)
        {
            RaycastHit hit;
            bool found = Physics.Raycast(new Vector3(x, 0.0f, -10.0f), new Vector3(0.0f, 0.0f, length), out hit,
                                         100.0f, -1);
            return found + " " + (hit.collider != null ? hit.collider.name : "null") + " " + hit.distance;
        }

        // The barycentric weights of a hit written as the three given and read back, then
        // written back as read: "<x> <y> <z> | <x> <y> <z>".
        public static string Barycentric(float x, float y, float z)
        {
            RaycastHit hit = new RaycastHit();
            hit.barycentricCoordinate = new Vector3(x, y, z);
            Vector3 first = hit.barycentricCoordinate;
            hit.barycentricCoordinate = first;
            Vector3 second = hit.barycentricCoordinate;
            return first.x + " " + first.y + " " + first.z + " | " + second.x + " " + second.y + " " + second.z;
        }

        // The 2D colliders a ray from the origin along z meets, into an array of the length
        // (none for -1): "<count>:" and then each element as "<collider>@<distance>", an
        // element the query left as it was reading "-@-1".
        public static string RayIntersections(int length)
        {
            RaycastHit2D[] results = length < 0 ? null : new RaycastHit2D[length];
            for (int i = 0; i < length; ++i)
                results[i].distance = -1.0f;
            int count = Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(0.0f, 0.0f, -10.0f), Vector3.forward),
                                                             results, 100.0f, -1);
            StringBuilder text = new StringBuilder(count + ":");
            for (int i = 0; i < length; ++i)
            {
                Collider2D collider = results[i].collider;
                text.Append(" ").Append(collider != null ? collider.name : "-").Append("@").Append(results[i].distance);
            }
            return text.ToString();
        }

        // The 2D colliders holding the point (x, 0) on the mask's layers, the single form and
        // then the list form: "<collider> | <collider> <collider> ...", "-" for none.
        public static string OverlapPoints(float x, int layerMask)
        {
            Collider2D first = layerMask == -5 ? Physics2D.OverlapPoint(new Vector2(x, 0.0f))
                                               : Physics2D.OverlapPoint(new Vector2(x, 0.0f), layerMask);
            Collider2D[] all = layerMask == -5 ? Physics2D.OverlapPointAll(new Vector2(x, 0.0f))
                                               : Physics2D.OverlapPointAll(new Vector2(x, 0.0f), layerMask, -1.0f, 1.0f);
            StringBuilder text = new StringBuilder(first != null ? first.name : "-");
            text.Append(" |");
            foreach (Collider2D collider in all)
                text.Append(" ").Append(collider != null ? collider.name : "-");
            return text.ToString();
        }

        // For each game object named: its collider, rigid body, 2D collider, 2D rigid body and
        // GUI element by name ("-" for none), read on the game object and again on its
        // Transform: "<name>: <five names> | <five names>", joined by "; ".
        public static string ComponentProperties()
        {
            StringBuilder text = new StringBuilder();
            foreach (string name in new[] { "Part", "Body", "Sprite", "Label" })
            {
                GameObject gameObject = GameObject.Find(name);
                Transform transform = gameObject.transform;
                if (text.Length > 0)
                    text.Append("; ");
                text.Append(name).Append(":");
                foreach (Component component in new Component[] { gameObject.collider, gameObject.rigidbody,
                                                                  gameObject.collider2D, gameObject.rigidbody2D,
                                                                  gameObject.guiElement })
                    text.Append(" ").Append(component != null ? component.name : "-");
                text.Append(" |");
                foreach (Component component in new Component[] { transform.collider, transform.rigidbody,
                                                                  transform.collider2D, transform.rigidbody2D,
                                                                  transform.guiElement })
                    text.Append(" ").Append(component != null ? component.name : "-");
            }
            return text.ToString();
        }
    }
}
