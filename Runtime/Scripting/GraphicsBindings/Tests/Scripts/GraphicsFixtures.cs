using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    // Calls of the Graphics class for the native tests, which watch the device, the log and
    // the handlers of the queued and screen-space draws.
    public static class GraphicsCalls
    {
        static readonly Rect kScreenRect = new Rect(1, 2, 30, 40);

        public static string DrawMeshNowWithoutMesh()
        {
            return Outcomes.Of(() => Graphics.DrawMeshNow(null, Vector3.zero, Quaternion.identity)) + "|" +
                   Outcomes.Of(() => Graphics.DrawMeshNow(null, Matrix4x4.identity, 0));
        }

        // Queued draws: 0 the five-argument position form, 1 the matrix form for one camera with
        // sub-mesh and block, 2 the ten-argument form without shadows.
        public static void QueueMesh(int form, Material material, Camera camera, MaterialPropertyBlock block)
        {
            Vector3 position = new Vector3(1, 2, 3);
            Quaternion rotation = Quaternion.identity;
            if (form == 0)
                Graphics.DrawMesh(null, position, rotation, material, 7);
            else if (form == 1)
            {
                Matrix4x4 matrix = Matrix4x4.identity;
                matrix.m03 = 1;
                matrix.m13 = 2;
                matrix.m23 = 3;
                Graphics.DrawMesh(null, matrix, material, 8, camera, 2, block);
            }
            else
                Graphics.DrawMesh(null, position, rotation, material, 9, camera, 1, block, false, true);
        }

        // The DrawTexture overloads: 0 (rect, tex), 1 with a material, 2 with borders, 3 with a
        // source rectangle, 4 with the colour white, 5 with an out-of-range colour and a material.
        public static void DrawTexture(int form, Texture texture, Material material)
        {
            Rect source = new Rect(0.25f, 0.5f, 0.5f, 0.25f);
            switch (form)
            {
            case 0: Graphics.DrawTexture(kScreenRect, texture); break;
            case 1: Graphics.DrawTexture(kScreenRect, texture, material); break;
            case 2: Graphics.DrawTexture(kScreenRect, texture, 1, 2, 3, 4); break;
            case 3: Graphics.DrawTexture(kScreenRect, texture, source, 1, 2, 3, 4); break;
            case 4: Graphics.DrawTexture(kScreenRect, texture, source, 0, 0, 0, 0, Color.white); break;
            default: Graphics.DrawTexture(kScreenRect, texture, source, 0, 0, 0, 0, new Color(2, -1, 0.5f, 1), material); break;
            }
        }

        public static string BlitWithoutMaterial(Texture source)
        {
            Graphics.Blit(source, (Material)null);
            Graphics.Blit(source, null, null, 0);
            return "ok";
        }

        // Without a material, without offsets, with two taps.
        public static string BlitMultiTap(Material material)
        {
            return Outcomes.Of(() => Graphics.BlitMultiTap(null, null, null, new Vector2(1, 2))) + "|" +
                   Outcomes.Of(() => Graphics.BlitMultiTap(null, null, material)) + "|" +
                   Outcomes.Of(() => Graphics.BlitMultiTap(null, null, material, new Vector2(3, 4), new Vector2(5, 6)));
        }

        static RenderBuffer Buffer(int renderTexture)
        {
            object buffer = new RenderBuffer();
            typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(buffer, renderTexture);
            return (RenderBuffer)buffer;
        }

        static string Describe(RenderBuffer buffer)
        {
            FieldInfo id = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.NonPublic | BindingFlags.Instance);
            FieldInfo ptr = typeof(RenderBuffer).GetField("m_BufferPtr", BindingFlags.NonPublic | BindingFlags.Instance);
            return id.GetValue(buffer) + " " + (((System.IntPtr)ptr.GetValue(buffer)) == System.IntPtr.Zero ? "null" : "set");
        }

        // colorCount buffers of colorTexture with a depth buffer of depthTexture (0: the screen).
        public static string SetRenderTargetBuffers(int colorCount, int colorTexture, int depthTexture)
        {
            RenderBuffer[] colors = new RenderBuffer[colorCount];
            for (int i = 0; i < colorCount; ++i)
                colors[i] = Buffer(colorTexture);
            return Outcomes.Of(() => Graphics.SetRenderTarget(colors, Buffer(depthTexture)));
        }

        public static string SetRenderTargetBuffer(int colorTexture, int depthTexture)
        {
            return Outcomes.Of(() => Graphics.SetRenderTarget(Buffer(colorTexture), Buffer(depthTexture)));
        }

        public static string ActiveBuffers()
        {
            return Describe(Graphics.activeColorBuffer) + "|" + Describe(Graphics.activeDepthBuffer);
        }

        public static string DrawProcedural(int vertexCount, int instanceCount)
        {
            return Outcomes.Of(() => Graphics.DrawProcedural(MeshTopology.Triangles, vertexCount, instanceCount));
        }

        public static string DrawProceduralIndirect(bool withBuffer)
        {
            ComputeBuffer buffer = withBuffer ? new ComputeBuffer(4, 4) : null;
            return Outcomes.Of(() => Graphics.DrawProceduralIndirect(MeshTopology.Triangles, buffer));
        }

        public static string RandomWriteTargets()
        {
            return Outcomes.Of(() => Graphics.SetRandomWriteTarget(0, (ComputeBuffer)null)) + "|" +
                   Outcomes.Of(() => Graphics.SetRandomWriteTarget(1, (RenderTexture)null)) + "|" +
                   Outcomes.Of(() => Graphics.ClearRandomWriteTargets());
        }

        public static string VertexLights()
        {
            return Outcomes.Of(() => Graphics.SetupVertexLights(new Light[] { null, null })) + "|" +
                   Outcomes.Of(() => Graphics.SetupVertexLights(null));
        }
    }
}
