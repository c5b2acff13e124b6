using System.Collections;
using VexelEngine;
using static EngineObjectTests.CaseTexts;

namespace EngineObjectTests
{
    // Transforms from scripts: the composite moves, the native rotations, siblings and the
    // child enumerator.
    public static class TransformCases
    {
        static Transform New(string name) { return new GameObject(name).transform; }

        static string ChildNames(Transform parent)
        {
            string names = "";
            foreach (Transform child in parent)
                names += (names.Length > 0 ? "," : "") + child.name;
            return names;
        }

        public static string[] Moves()
        {
            Begin();
            Transform turned = New("Turned");
            turned.rotation = Quaternion.Euler(0, 90, 0);
            Transform t = New("T");
            t.parent = turned;
            t.localRotation = Quaternion.identity;
            t.Translate(new Vector3(0, 0, 1));
            Add(t.position);
            t.Translate(new Vector3(0, 0, 1), Space.World);
            Add(t.position);
            t.Translate(new Vector3(0, 0, 1), (Transform)null);
            Add(t.position);
            t.Translate(0, 0, 1, turned);
            Add(t.position);

            Transform tilted = New("Tilted");
            tilted.rotation = Quaternion.Euler(90, 0, 0);
            Transform r = New("R");
            r.parent = tilted;
            r.localRotation = Quaternion.identity;
            r.Rotate(0, 90, 0);
            Add(r.up);
            Add(r.localEulerAngles);
            r.localRotation = Quaternion.identity;
            r.Rotate(0, 90, 0, Space.World);
            Add(r.up);

            Transform o = New("O");
            o.position = new Vector3(1, 2, 3);
            o.rotation = Quaternion.Euler(10, 20, 30);
            Vector3 startPosition = o.position;
            Quaternion startRotation = o.rotation;
            o.RotateAround(new Vector3(0, 1, 0), new Vector3(0, 0, 1), 360);
            Add((o.position - startPosition).magnitude < 1e-4f);
            Add(Quaternion.Angle(o.rotation, startRotation) < 0.05f);

            Transform radians = New("Radians");
            radians.RotateAround(Vector3.up, 1.5708f);
            Add(radians.forward);
            radians.LookAt(radians.position);
            Add(radians.forward);
            Transform look = New("Look");
            look.LookAt(new Vector3(0, 5, 0));
            Add(look.forward);
            look.LookAt(new Vector3(3, 0, 0));
            Add(look.forward);
            return End();
        }

        public static string[] Hierarchy()
        {
            Begin();
            Transform s = New("S");
            Add(s.GetSiblingIndex());
            Transform c0 = New("c0");
            Transform c1 = New("c1");
            Transform c2 = New("c2");
            c0.parent = s;
            c1.parent = s;
            c2.parent = s;
            c2.SetSiblingIndex(-5);
            Add(ChildNames(s));
            c2.SetAsLastSibling();
            Add(ChildNames(s));
            c0.SetSiblingIndex(1);
            Add(ChildNames(s));
            c1.SetSiblingIndex(10);
            Add(ChildNames(s));
            Add(c1.GetSiblingIndex());
            IEnumerator children = s.GetEnumerator();
            AddRaised(() => { object current = children.Current; });
            AddRaised(() => s.GetChild(s.childCount));
            Add(c0.IsChildOf(s));
            Add(s.IsChildOf(c0));
            Add(s.Find("c2") == c2);
            Add(c0.root == s);
            s.DetachChildren();
            Add(s.childCount);
            Add(c0.parent == null);
            return End();
        }
    }
}
