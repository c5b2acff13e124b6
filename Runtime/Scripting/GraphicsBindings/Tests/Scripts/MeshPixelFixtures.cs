using VexelEngine;

namespace BindingTests
{
    // Meshes a script builds and hands to a mesh filter, on the pixel fixture's surface, whose
    // camera's world units are pixels.
    public static class MeshPixels
    {
        // A quad from x0 to x1 over the surface's height, every corner of one colour.
        public static void Show(MeshFilter filter, Renderer renderer, Material material, float x0, float x1, int r,
                                int g, int b, float z)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(x0, 0, z), new Vector3(x0, 64, z), new Vector3(x1, 64, z),
                                            new Vector3(x1, 0, z) };
            Color32 colour = new Color32((byte)r, (byte)g, (byte)b, 255);
            mesh.colors32 = new Color32[] { colour, colour, colour, colour };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            filter.sharedMesh = mesh;
            renderer.sharedMaterial = material;
        }

        public static void SetEnabled(Renderer renderer, bool enabled)
        {
            renderer.enabled = enabled;
        }

        public static void SetOrder(Renderer renderer, int order)
        {
            renderer.sortingOrder = order;
        }
    }
}
