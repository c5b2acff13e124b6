using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    // Static batching from a script over game objects the fixture makes: meshes of a given
    // number of vertices (one triangle per sub-mesh), drawn with the given materials.
    public static class StaticBatches
    {
        public static GameObject Make(string name, int vertices, int subMeshes, Material[] materials)
        {
            GameObject go = new GameObject(name);
            MeshFilter filter = go.AddComponent<MeshFilter>();
            MeshRenderer renderer = go.AddComponent<MeshRenderer>();
            Mesh mesh = new Mesh();
            mesh.name = name;
            Vector3[] positions = new Vector3[vertices];
            for (int i = 0; i < vertices; ++i)
                positions[i] = new Vector3(i % 256, i / 256, 0);
            mesh.vertices = positions;
            mesh.subMeshCount = subMeshes;
            for (int s = 0; s < subMeshes; ++s)
                mesh.SetTriangles(new int[] { 0, s + 1, s + 2 }, s);
            filter.sharedMesh = mesh;
            renderer.sharedMaterials = materials;
            return go;
        }

        static string MeshOf(GameObject go)
        {
            Mesh mesh = go.GetComponent<MeshFilter>().sharedMesh;
            return mesh.name + ":" + mesh.vertexCount;
        }

        static string Batched(GameObject go)
        {
            return go.renderer.staticBatchIndex != 0 ? "batched" : "alone";
        }

        public static string Single(Material material)
        {
            GameObject only = Make("only", 3, 1, new Material[] { material });
            StaticBatchingUtility.Combine(new GameObject[] { only }, null);
            return MeshOf(only) + " " + only.renderer.staticBatchIndex;
        }

        // 40000 + 24000 vertices fill one batch exactly; one vertex more makes two of one.
        public static string VertexLimit(Material material)
        {
            Material[] one = new Material[] { material };
            GameObject a = Make("a", 40000, 1, one), b = Make("b", 24000, 1, one);
            StaticBatchingUtility.Combine(new GameObject[] { a, b }, null);
            GameObject c = Make("c", 40000, 1, one), d = Make("d", 24001, 1, one);
            StaticBatchingUtility.Combine(new GameObject[] { c, d }, null);
            return MeshOf(a) + " " + MeshOf(b) + " " + Batched(c) + " " + Batched(d) + " " +
                   c.GetComponent<MeshFilter>().sharedMesh.name + " " + d.GetComponent<MeshFilter>().sharedMesh.name;
        }

        // Three materials on two sub-meshes keep two, batched or not; one material on three
        // sub-meshes draws sub-mesh 0 only.
        public static string MaterialsAndSubMeshes(Material first, Material second, Material third)
        {
            Material[] three = new Material[] { first, second, third };
            GameObject many = Make("many", 4, 2, three);
            GameObject few = Make("few", 5, 3, new Material[] { first });
            StaticBatchingUtility.Combine(new GameObject[] { many, few }, null);
            GameObject alone = Make("alone", 4, 2, three);
            StaticBatchingUtility.Combine(new GameObject[] { alone }, null);
            return many.renderer.sharedMaterials.Length + " " + alone.renderer.sharedMaterials.Length + " " +
                   many.GetComponent<MeshFilter>().sharedMesh.subMeshCount;
        }

        // Equal materials sort by lightmap index.
        public static string LightmapOrder(Material material)
        {
            Material[] one = new Material[] { material };
            GameObject two = Make("two", 3, 1, one), zero = Make("zero", 3, 1, one);
            two.renderer.lightmapIndex = 2;
            zero.renderer.lightmapIndex = 0;
            GameObject[] gos = new GameObject[] { two, zero };
            StaticBatchingUtility.Combine(gos, null);
            return gos[0].name + " " + gos[1].name;
        }

        // Six meshes of 30000 vertices make three batches of two under a root, and the same
        // without one; combining the root again or only its static objects builds nothing.
        public static string Names(Material material)
        {
            Material[] one = new Material[] { material };
            GameObject root = new GameObject("R");
            GameObject[] under = new GameObject[6];
            for (int i = 0; i < 6; ++i)
            {
                under[i] = Make("u" + i, 30000, 1, one);
                under[i].transform.parent = root.transform;
            }
            MethodInfo onlyStatic = typeof(StaticBatchingUtility).Assembly
                                        .GetType("VexelEngine.InternalStaticBatchingUtility")
                                        .GetMethod("CombineRoot", new System.Type[] { typeof(GameObject), typeof(bool) });
            onlyStatic.Invoke(null, new object[] { root, true });
            string text = Batched(under[0]);
            StaticBatchingCombiner.CombineRoot(root);
            // Which objects share a batch is the sort's choice: the names, each used twice.
            List<string> names = new List<string>();
            foreach (GameObject go in under)
                names.Add(go.GetComponent<MeshFilter>().sharedMesh.name);
            names.Sort();
            StaticBatchingUtility.Combine(root);
            text += " " + string.Join("|", names.ToArray());
            GameObject[] loose = new GameObject[] { Make("l0", 30000, 1, one), Make("l1", 30000, 1, one) };
            StaticBatchingUtility.Combine(loose, null);
            Mesh combined = loose[0].GetComponent<MeshFilter>().sharedMesh;
            return text + " " + combined.name + " " + combined.canAccess;
        }

        public static string Raises(Material material)
        {
            GameObject kept = Make("kept", 3, 1, new Material[] { material });
            return Outcomes.Of(() => StaticBatchingUtility.Combine(new GameObject[] { kept, null }, null)) + "|" +
                   Outcomes.Of(() => StaticBatchingUtility.Combine(null, null));
        }
    }
}
