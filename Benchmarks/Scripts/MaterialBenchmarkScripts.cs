using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength calls, each a pass of the native benchmark: a material's render queue
    // read and float write beside bare internal calls of the same arguments.
    public static class MaterialLoops
    {
        public const int kLength = 1000000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int BareObjectCall(object target);

        // Implemented by the benchmark program: writes the value into one property sheet,
        // without looking at the target.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BareSheetWrite(object target, int nameID, float value);

        static Material s_Material;
        static Material s_QueuedMaterial;
        static int s_NameID;

        // The second material has a queue of its own: its read does not look at the shader.
        public static void Setup(Material material, Material queued)
        {
            s_Material = material;
            s_QueuedMaterial = queued;
            queued.renderQueue = 3000;
            s_NameID = Shader.PropertyToID("_Cutoff");
        }

        public static int BareCalls()
        {
            int sum = 0;
            Material material = s_Material;
            for (int i = 0; i < kLength; ++i)
                sum += BareObjectCall(material);
            return sum;
        }

        public static int RenderQueueGets()
        {
            int sum = 0;
            Material material = s_Material;
            for (int i = 0; i < kLength; ++i)
                sum += material.renderQueue;
            return sum;
        }

        public static int OwnRenderQueueGets()
        {
            int sum = 0;
            Material material = s_QueuedMaterial;
            for (int i = 0; i < kLength; ++i)
                sum += material.renderQueue;
            return sum;
        }

        public static void BareSheetWrites()
        {
            Material material = s_Material;
            int id = s_NameID;
            for (int i = 0; i < kLength; ++i)
                BareSheetWrite(material, id, i);
        }

        public static void SetFloats()
        {
            Material material = s_Material;
            int id = s_NameID;
            for (int i = 0; i < kLength; ++i)
                material.SetFloat(id, i);
        }
    }
}
