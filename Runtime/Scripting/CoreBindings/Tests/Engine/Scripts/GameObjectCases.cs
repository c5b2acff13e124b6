using System;
using VexelEngine;
using static EngineObjectTests.CaseTexts;
using Object = VexelEngine.Object;

namespace EngineObjectTests
{
    // Game objects from scripts: creation, components along the hierarchy, messages, tags,
    // layers and delayed destruction.
    public static class GameObjectCases
    {
        public static string[] Creation()
        {
            Begin();
            GameObject unnamed = new GameObject((string)null);
            Add(unnamed.name);
            Add(unnamed.transform != null);
            Add(unnamed.gameObject == unnamed);
            Add(unnamed.AddComponent<Transform>() == null);
            unnamed.name = "Renamed";
            Add(unnamed.name);
            unnamed.hideFlags = HideFlags.HideAndDontSave;
            Add((int)unnamed.hideFlags);
            Add(Object.FindObjectOfType<Probe>().name);
            Add(Object.FindObjectOfType(typeof(Light)) == null);
            GameObject immediate = new GameObject("Immediate");
            Object.DestroyImmediate(immediate, true);
            Add(immediate == null);
            GameObject built = new GameObject("Built", typeof(Probe));
            Add(built.GetComponent<Probe>() != null);
            Add(built.GetComponent("Probe") == built.GetComponent<Probe>());
            unnamed.isStatic = true;
            Add(unnamed.isStatic);
            unnamed.layer = 5;
            unnamed.layer = 32;
            Add(unnamed.layer);
            return End();
        }

        public static string[] Hierarchy()
        {
            Begin();
            GameObject root = new GameObject("Root");
            GameObject mid = new GameObject("Mid");
            GameObject leaf = new GameObject("Leaf");
            mid.transform.parent = root.transform;
            leaf.transform.parent = mid.transform;
            mid.AddComponent<Probe>();
            leaf.AddComponent<Probe>();
            mid.SetActive(false);
            Add(root.GetComponentInChildren<Probe>() == null);
            Add(root.GetComponentsInChildren<Probe>().Length);
            Add(root.GetComponentsInChildren<Probe>(true).Length);
            Add(leaf.GetComponentInParent<Probe>() == null);
            Add(leaf.GetComponentsInParent<Probe>(true).Length);
            GameObject other = new GameObject("Other");
            other.transform.parent = root.transform;
            other.AddComponent<Probe>();
            Add(root.GetComponentInChildren<Probe>().name);
            Add(root.transform.GetComponentInChildren<Probe>().name);
            root.BroadcastMessage("Hello");
            Add(Probe.Log());
            mid.SendMessage("Hello");
            leaf.SendMessageUpwards("Hello");
            Add(Probe.Log());
            mid.SetActive(true);
            root.BroadcastMessage("HelloWith", 7);
            Add(Probe.Log());
            leaf.GetComponent<Probe>().SendMessageUpwards("Hello");
            Add(Probe.Log());
            GameObject pair = new GameObject("Pair", typeof(Probe), typeof(Probe));
            pair.SendMessage("RemoveSelf");
            Add(Probe.Log());
            Add(GameObject.FindGameObjectsWithTag("Untagged").Length);
            Add(GameObject.FindGameObjectsWithTag("Enemy").Length);
            root.tag = "Enemy";
            Add(GameObject.FindGameObjectsWithTag("Enemy").Length);
            Add(GameObject.FindWithTag("Enemy").name);
            Add(GameObject.Find("Root/Mid/Leaf") == leaf);
            return End();
        }

        // Each kind's name and whether it is active with a Transform, then kinds outside the
        // enum, then how many game objects those created.
        public static string[] Primitives()
        {
            Begin();
            Material first = null;
            bool oneMaterial = true;
            for (int kind = 0; kind <= 5; ++kind)
            {
                GameObject primitive = GameObject.CreatePrimitive((PrimitiveType)kind);
                string text = primitive.name + " " + primitive.activeSelf;
                foreach (Component component in primitive.GetComponents(typeof(Component)))
                    text += " " + component.GetType().Name;
                Mesh mesh = primitive.GetComponent<MeshFilter>().sharedMesh;
                text += " " + (mesh != null ? mesh.name : "no mesh");
                Material material = primitive.renderer.sharedMaterial;
                text += " " + material.shader.name;
                CapsuleCollider capsule = primitive.GetComponent<CapsuleCollider>();
                if (capsule != null)
                    text += " height " + capsule.height;
                BoxCollider box = primitive.GetComponent<BoxCollider>();
                if (box != null)
                    text += " size " + box.size + " center " + box.center;
                Add(text);
                if (first == null)
                    first = material;
                oneMaterial &= material == first;
            }
            Add(oneMaterial);
            int before = Object.FindObjectsOfType(typeof(GameObject)).Length;
            Add(GameObject.CreatePrimitive((PrimitiveType)6) == null);
            Add(GameObject.CreatePrimitive((PrimitiveType)7) == null);
            Add(GameObject.CreatePrimitive((PrimitiveType)(-1)) == null);
            Add(Object.FindObjectsOfType(typeof(GameObject)).Length - before);
            return End();
        }

        // The default material of a primitive, and the mesh of one made when its mesh is not
        // among the built-in resources.
        public static string[] PrimitiveMaterialAndMissingMesh()
        {
            Begin();
            GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
            Add(cube.renderer.sharedMaterial.shader.name);
            Mesh mesh = cube.GetComponent<MeshFilter>().sharedMesh;
            Add(mesh != null ? mesh.name : "no mesh");
            return End();
        }

        // Component properties of classes no component here has, and the animation call that
        // only logs.
        public static string[] AbsentComponentsAndAnimation()
        {
            Begin();
            GameObject plain = new GameObject("Plain");
            Probe probe = plain.AddComponent<Probe>();
            Add(plain.rigidbody == null && plain.rigidbody2D == null && plain.collider == null &&
                plain.collider2D == null && plain.guiElement == null);
            Add(probe.rigidbody == null && probe.rigidbody2D == null && probe.collider == null &&
                probe.collider2D == null && probe.guiElement == null);
            plain.StopAnimation();
            Object.DestroyImmediate(plain);
            AddRaised(() => plain.StopAnimation());
            AddRaised(() => { Collider unused = plain.collider; });
            return End();
        }

        static GameObject s_Doomed;
        static Probe s_DoomedProbe;
        static Probe s_ChildProbe;

        public static string[] DestroyNow()
        {
            Begin();
            s_Doomed = new GameObject("Doomed");
            s_DoomedProbe = s_Doomed.AddComponent<Probe>();
            GameObject child = new GameObject("DoomedChild");
            child.transform.parent = s_Doomed.transform;
            s_ChildProbe = child.AddComponent<Probe>();
            Object.Destroy(s_Doomed);
            Add(s_DoomedProbe.enabled);
            Add(s_ChildProbe.enabled);
            Add(s_Doomed != null);
            return End();
        }

        public static string[] DestroyAfterFrame()
        {
            Begin();
            Add(s_Doomed == null);
            Add(s_ChildProbe == null);
            return End();
        }
    }
}
