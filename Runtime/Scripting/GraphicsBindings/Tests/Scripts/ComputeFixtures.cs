using System;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace BindingTests
{
    public static class Computes
    {
        // The calls that refuse a missing buffer or array, each on its own.
        public static string Refusals(ComputeShader shader)
        {
            ComputeBuffer disposed = new ComputeBuffer(1, 4);
            disposed.Dispose();
            ComputeBuffer live = new ComputeBuffer(1, 4);
            string text = Outcomes.Of(() => shader.SetBuffer(1, "x", null)) + "|" +
                          Outcomes.Of(() => shader.SetBuffer(1, "input", disposed)) + "|" +
                          Outcomes.Of(() => live.SetData(null)) + "|" +
                          Outcomes.Of(() => live.GetData(null)) + "|" +
                          Outcomes.Of(() => { int c = disposed.count; }) + "|" +
                          Outcomes.Of(() => disposed.SetData(new float[1])) + "|" +
                          Outcomes.Of(() => shader.SetTexture(1, "result", null)) + "|" +
                          Outcomes.Of(() => disposed.Dispose());
            live.Release();
            return text;
        }

        // A 10 x 12-byte buffer given 100 bytes then 200: whole elements up to its size move.
        public static string Uploads()
        {
            ComputeBuffer buffer = new ComputeBuffer(10, 12);
            string text = buffer.count + " " + buffer.stride;
            buffer.SetData(new float[25]);
            buffer.SetData(new byte[200]);
            buffer.Dispose();
            return text;
        }

        // Parameters by name, a buffer bound by kernel and name, the kernel looked up.
        public static string Parameters(ComputeShader shader, ComputeBuffer buffer)
        {
            shader.SetFloat("scale", 2.5f);
            shader.SetInts("offset", 7, 8);
            shader.SetBuffer(1, "input", buffer);
            return shader.FindKernel("Second") + " " + shader.FindKernel("Absent");
        }

        static ComputeBuffer[] s_Abandoned;

        public static void Abandon(int count)
        {
            s_Abandoned = new ComputeBuffer[count];
            for (int i = 0; i < count; ++i)
                s_Abandoned[i] = new ComputeBuffer(4, 16);
        }

        // In a frame of its own, so that no slot of the collecting frame still holds a buffer.
        [MethodImpl(MethodImplOptions.NoInlining)]
        static WeakReference[] DropAbandoned()
        {
            WeakReference[] abandoned = Array.ConvertAll(s_Abandoned, buffer => new WeakReference(buffer));
            s_Abandoned = null;
            return abandoned;
        }

        // Drops the abandoned buffers and collects until their finalizers ran; how many did (the
        // runtime scans stacks conservatively, so one may stay reachable).
        public static int CollectAbandoned()
        {
            WeakReference[] abandoned = DropAbandoned();
            int finalized = 0;
            for (int pass = 0; pass < 10 && finalized < abandoned.Length; ++pass)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
                finalized = Array.FindAll(abandoned, reference => !reference.IsAlive).Length;
            }
            return finalized;
        }

        public static ComputeBuffer NewBuffer(int count, int stride)
        {
            return new ComputeBuffer(count, stride);
        }
    }
}
