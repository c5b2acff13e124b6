using VexelEngine;

namespace VexelBenchmarks
{
    // A script's per-frame rebuild of a 1,000-vertex mesh (vertices, colors32, uv, triangles)
    // and a loop of renderer.sortingOrder sets, beside a bare internal call taking an object
    // and an int.
    public static class MeshLoops
    {
        const int kVertices = 1000;
        public const int kRebuildsPerPass = 1000;
        public const int kSetsPerPass = 1000000;

        static Mesh s_Mesh;
        static Renderer s_Renderer;
        static Vector3[] s_Vertices;
        static Color32[] s_Colors;
        static Vector2[] s_UVs;
        static int[] s_Triangles;

        public static void Setup(Renderer renderer)
        {
            s_Renderer = renderer;
            s_Mesh = new Mesh();
            s_Vertices = new Vector3[kVertices];
            s_Colors = new Color32[kVertices];
            s_UVs = new Vector2[kVertices];
            for (int v = 0; v < kVertices; ++v)
            {
                s_Vertices[v] = new Vector3(v / 2, v % 2, 0);
                s_Colors[v] = new Color32(0, 255, 0, 255);
                s_UVs[v] = new Vector2((float)(v / 2) / kVertices, v % 2);
            }
            s_Triangles = new int[(kVertices / 2 - 1) * 6];
            for (int q = 0, i = 0; q + 1 < kVertices / 2; ++q)
            {
                int a = 2 * q;
                s_Triangles[i++] = a;
                s_Triangles[i++] = a + 1;
                s_Triangles[i++] = a + 2;
                s_Triangles[i++] = a + 2;
                s_Triangles[i++] = a + 1;
                s_Triangles[i++] = a + 3;
            }
        }

        public static void Rebuilds()
        {
            Mesh mesh = s_Mesh;
            for (int i = 0; i < kRebuildsPerPass; ++i)
            {
                mesh.vertices = s_Vertices;
                mesh.colors32 = s_Colors;
                mesh.uv = s_UVs;
                mesh.triangles = s_Triangles;
            }
        }

        public static void SortingOrderSets()
        {
            Renderer renderer = s_Renderer;
            for (int i = 0; i < kSetsPerPass; ++i)
                renderer.sortingOrder = i & 1023;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void BareObjectIntCall(Renderer renderer, int value);

        public static void BareObjectIntCalls()
        {
            Renderer renderer = s_Renderer;
            for (int i = 0; i < kSetsPerPass; ++i)
                BareObjectIntCall(renderer, i & 1023);
        }
    }
}
