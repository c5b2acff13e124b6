using VexelEngine;

namespace BindingTests
{
    // Graphics draws on the pixel fixture's surface, whose camera's world units are pixels.
    public static class GraphicsPixels
    {
        // Three sub-meshes, each a horizontal band a third of the surface high: red, green and
        // blue from the bottom.
        static Mesh Bands(int size)
        {
            Vector3[] vertices = new Vector3[12];
            Color[] colors = new Color[12];
            Color[] bandColors = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1) };
            for (int band = 0; band < 3; ++band)
            {
                float bottom = size * band / 3.0f;
                float top = size * (band + 1) / 3.0f;
                vertices[band * 4 + 0] = new Vector3(0, bottom, 0);
                vertices[band * 4 + 1] = new Vector3(0, top, 0);
                vertices[band * 4 + 2] = new Vector3(size, top, 0);
                vertices[band * 4 + 3] = new Vector3(size, bottom, 0);
                for (int corner = 0; corner < 4; ++corner)
                    colors[band * 4 + corner] = bandColors[band];
            }
            Mesh mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.colors = colors;
            mesh.subMeshCount = 3;
            for (int band = 0; band < 3; ++band)
            {
                int first = band * 4;
                mesh.SetTriangles(new int[] { first, first + 1, first + 2, first, first + 2, first + 3 }, band);
            }
            return mesh;
        }

        // subMesh -1 draws every band; a null mesh after the pass raises.
        public static string DrawBands(Material material, int size, int subMesh, bool withMatrix)
        {
            Mesh mesh = Bands(size);
            material.SetPass(0);
            if (withMatrix)
                Graphics.DrawMeshNow(mesh, Matrix4x4.identity, subMesh);
            else
                Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity, subMesh);
            return Outcomes.Of(() => Graphics.DrawMeshNow(null, Matrix4x4.identity));
        }

        // Without a destination the blit draws on the bound target and binds nothing.
        public static void BlitOnTarget(Material material)
        {
            Graphics.Blit(null, material);
        }

        public static void BlitInto(RenderTexture destination, Material material)
        {
            Graphics.Blit(null, destination, material);
        }

        // A nine-sliced screen-space texture over (8, 16, 48, 32), borders of 8 texture pixels.
        public static void DrawFramed(Texture texture, Material material)
        {
            Graphics.DrawTexture(new Rect(8, 16, 48, 32), texture, 8, 8, 8, 8, material);
        }
    }
}
