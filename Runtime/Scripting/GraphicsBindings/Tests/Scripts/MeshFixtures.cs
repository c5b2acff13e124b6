using System;
using VexelEngine;

namespace BindingTests
{
    public static class Meshes
    {
        static Vector3[] Quad()
        {
            return new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0),
                                   new Vector3(0, 1, 0) };
        }

        static string Join(int[] values)
        {
            return string.Join(",", Array.ConvertAll(values, v => v.ToString()));
        }

        // Touches every bound call of the mesh once, each outcome separated by "|".
        public static string TouchMesh(Mesh mesh)
        {
            return Outcomes.Of(() => mesh.vertices = Quad()) + "|" + Outcomes.Of(() => { int n = mesh.vertexCount; }) +
                   "|" + Outcomes.Of(() => mesh.subMeshCount = -1) + "|" + Outcomes.Of(() => mesh.MarkDynamic());
        }

        public static string TouchFilter(MeshFilter filter)
        {
            return Outcomes.Of(() => filter.sharedMesh = null) + "|" + Outcomes.Of(() => { Mesh m = filter.mesh; });
        }

        public static string TouchRenderer(Renderer renderer)
        {
            return Outcomes.Of(() => renderer.sortingOrder = 3) + "|" +
                   Outcomes.Of(() => renderer.sharedMaterials = new Material[0]);
        }

        // Lengths of every array getter and the counts of a new mesh.
        public static string Empty()
        {
            Mesh mesh = new Mesh();
            return mesh.vertices.Length + " " + mesh.normals.Length + " " + mesh.tangents.Length + " " +
                   mesh.uv.Length + " " + mesh.colors32.Length + " " + mesh.triangles.Length + " " +
                   mesh.vertexCount + " " + mesh.subMeshCount;
        }

        // A quad with colours and texture coordinates, read back.
        public static string Quads()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.colors32 = new Color32[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255),
                                            new Color32(0, 0, 255, 255), new Color32(1, 2, 3, 4) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 0.5f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateNormals();
            Color32 last = mesh.colors32[3];
            return mesh.vertexCount + " " + mesh.vertices[2].y + " " + last.r + last.g + last.b + last.a + " " +
                   mesh.uv[3].y + " " + mesh.normals[1].z + " " + Join(mesh.triangles);
        }

        // Refused edits keep the data: too many vertices, a normal too many, triangles not a
        // multiple of three, a sub-mesh out of range; then sub-mesh counts.
        public static string Refusals(int vertexCount)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.triangles = new int[] { 0, 1, 2 };
            mesh.vertices = new Vector3[vertexCount];
            string text = mesh.vertexCount.ToString();
            mesh.vertices = Quad();
            mesh.normals = new Vector3[5];
            mesh.triangles = new int[] { 0, 1, 2, 3 };
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 1);
            mesh.SetTriangles(new int[] { 0, 2, 3 }, -1);
            text += " " + mesh.normals.Length + " " + Join(mesh.triangles);
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 2);
            text += " " + mesh.subMeshCount + " " + Join(mesh.triangles);
            mesh.triangles = new int[] { 2, 1, 0 };
            text += " " + mesh.subMeshCount;
            mesh.subMeshCount = -1;
            text += " " + mesh.subMeshCount;
            mesh.subMeshCount = 0;
            text += " " + mesh.subMeshCount + " " + mesh.triangles.Length;
            mesh.Clear();
            return text + " " + mesh.vertexCount;
        }

        public static string Unreadable(Mesh mesh)
        {
            mesh.MarkDynamic();
            Vector3[] vertices = mesh.vertices;
            mesh.vertices = Quad();
            return vertices.Length + " " + mesh.vertexCount + " " + mesh.triangles.Length;
        }

        // The filter's instance of a shared mesh, read twice.
        public static string Instance(MeshFilter filter, Mesh shared)
        {
            filter.sharedMesh = shared;
            Mesh first = filter.mesh;
            Mesh second = filter.mesh;
            return first.name + " " + ReferenceEquals(first, second) + " " + ReferenceEquals(filter.sharedMesh, first) +
                   " " + (first != shared);
        }

        public static void SetShared(MeshFilter filter, Mesh mesh)
        {
            filter.sharedMesh = mesh;
        }

        public static void SetMesh(MeshFilter filter, Mesh mesh)
        {
            filter.mesh = mesh;
        }

        public static string Sorting(Renderer renderer, int order, int layerID)
        {
            renderer.sortingOrder = order;
            renderer.sortingLayerID = layerID;
            return renderer.sortingOrder + " " + renderer.sortingLayerID;
        }

        // Slot 0 set on the renderer's slots: the count after, slot 0's name, the last slot's.
        public static string SetMaterial(Renderer renderer, Material material, int slots, bool shared)
        {
            renderer.sharedMaterials = new Material[slots];
            if (shared)
                renderer.sharedMaterial = material;
            else
                renderer.material = material;
            Material[] all = renderer.sharedMaterials;
            Material last = all[all.Length - 1];
            return all.Length + " " + all[0].name + " " + (last != null ? last.name : "null");
        }

        public static string NoMaterials(Renderer renderer, Material material)
        {
            renderer.sharedMaterials = new Material[] { material, null, material };
            string text = renderer.sharedMaterials.Length + " " + renderer.sharedMaterial.name + " " +
                          (renderer.sharedMaterials[1] == null);
            text += " " + Outcomes.Of(() => renderer.sharedMaterials = null) + " " + renderer.sharedMaterials.Length;
            renderer.sharedMaterials = new Material[0];
            return text + " " + renderer.sharedMaterials.Length + " " + (renderer.sharedMaterial == null) + " " +
                   (renderer.material == null);
        }

        // The renderer's own copy of slot 0, made once.
        public static string OwnMaterial(Renderer renderer, Material material)
        {
            renderer.sharedMaterial = material;
            Material first = renderer.material;
            Material second = renderer.material;
            return first.name + " " + ReferenceEquals(first, second) + " " +
                   ReferenceEquals(renderer.sharedMaterial, first);
        }

        public static string Enable(Renderer renderer, bool enabled)
        {
            renderer.enabled = enabled;
            return renderer.enabled.ToString();
        }
    }
}
