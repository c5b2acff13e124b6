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

        // The buffer under "_B" on the global sheet, then again once it is disposed.
        public static void SetGlobalBuffer(ComputeBuffer buffer, bool dispose)
        {
            if (dispose)
                buffer.Dispose();
            Shader.SetGlobalBuffer("_B", buffer);
        }

        public static ComputeBuffer NewBuffer(int count, int stride)
        {
            return new ComputeBuffer(count, stride);
        }

        // Four floats from byte 4 of a 16-byte buffer: past its end.
        public static void SetFloatsPastTheEnd(ComputeShader shader)
        {
            shader.SetFloats("offset", 1f, 2f, 3f, 4f);
        }

        public static void SetScale(ComputeShader shader)
        {
            shader.SetFloat("scale", 2.5f);
        }

        public static void DispatchTwice(ComputeShader shader)
        {
            shader.Dispatch(1, 1, 1, 1);
            shader.Dispatch(1, 2, 2, 2);
        }

        public static string SetTexture(ComputeShader shader, Texture texture)
        {
            return Outcomes.Of(() => shader.SetTexture(1, "result", texture));
        }

        // Counters copied into a 4 x 4-byte buffer: from a plain buffer, then from a counter
        // buffer at offsets before, between, across and past the destination's words, then at
        // its last word, and last from an append buffer at its first.
        public static void CopyCounts()
        {
            ComputeBuffer plain = new ComputeBuffer(4, 4, 0);
            ComputeBuffer counter = new ComputeBuffer(4, 4, 2);
            ComputeBuffer append = new ComputeBuffer(4, 4, 4);
            ComputeBuffer destination = new ComputeBuffer(4, 4, 0);
            ComputeBuffer.CopyCount(plain, destination, 0);
            foreach (int offset in new int[] { -4, 2, 14, 16, int.MaxValue, 12 })
                ComputeBuffer.CopyCount(counter, destination, offset);
            ComputeBuffer.CopyCount(append, destination, 0);
            ComputeBuffer.CopyCount(null, destination, 0);
            ComputeBuffer.CopyCount(counter, null, 0);
            foreach (ComputeBuffer buffer in new ComputeBuffer[] { plain, counter, append, destination })
                buffer.Release();
        }

        // Buffers without elements or stride: every call on them raises.
        public static string EmptyBuffers()
        {
            string text = "";
            foreach (int[] shape in new int[][] { new[] { 0, 4 }, new[] { 4, 0 }, new[] { -1, 4 }, new[] { 4, -8 } })
            {
                ComputeBuffer buffer = new ComputeBuffer(shape[0], shape[1]);
                text += Outcomes.Of(() => { int c = buffer.count; }) + "|" +
                        Outcomes.Of(() => buffer.SetData(new float[4])) + "|" + Outcomes.Of(() => buffer.Dispose()) +
                        ";";
            }
            return text;
        }
    }
}
