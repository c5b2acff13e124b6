using VexelEngine;

namespace BindingTests
{
    // Four quads of one colour each side by side on the pixel fixture's surface (world units
    // are pixels), the third mirrored by its scale, then static batching over them; and a line
    // across the view.
    public static class BatchPixels
    {
        static GameObject Quad(string name, Material material, float x, Color32 colour, bool mirrored)
        {
            GameObject go = new GameObject(name);
            MeshFilter filter = go.AddComponent<MeshFilter>();
            MeshRenderer renderer = go.AddComponent<MeshRenderer>();
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-6, -12, 0), new Vector3(-6, 12, 0), new Vector3(6, 12, 0),
                                            new Vector3(6, -12, 0) };
            mesh.colors32 = new Color32[] { colour, colour, colour, colour };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            filter.sharedMesh = mesh;
            renderer.sharedMaterial = material;
            go.transform.position = new Vector3(x, 32, 0);
            if (mirrored)
                go.transform.localScale = new Vector3(-1, 1, 1);
            return go;
        }

        public static GameObject[] Show(Material material)
        {
            return new GameObject[] {
                Quad("red", material, 8, new Color32(255, 0, 0, 255), false),
                Quad("green", material, 24, new Color32(0, 255, 0, 255), false),
                Quad("blue", material, 40, new Color32(0, 0, 255, 255), true),
                Quad("white", material, 56, new Color32(255, 255, 255, 255), false),
            };
        }

        public static string Combine(GameObject[] gos)
        {
            StaticBatchingUtility.Combine(gos, null);
            return gos[0].GetComponent<MeshFilter>().sharedMesh.name + " " + (gos[0].renderer.staticBatchIndex != 0);
        }

        public static void Line(LineRenderer line, Material material, int points)
        {
            line.sharedMaterial = material;
            line.useWorldSpace = true;
            line.SetWidth(4, 4);
            line.SetColors(Color.red, Color.red);
            line.SetVertexCount(points);
            line.SetPosition(0, new Vector3(0, 32, 0));
            if (points > 1)
                line.SetPosition(1, new Vector3(64, 32, 0));
        }
    }
}
