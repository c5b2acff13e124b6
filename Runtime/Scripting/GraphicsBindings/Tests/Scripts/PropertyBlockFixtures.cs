using System;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    public static class PropertyBlocks
    {
        // Each value kind added and read back, a second record of a name, the absent values,
        // then the block cleared.
        public static string RoundTrip()
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            Matrix4x4 matrix = Matrix4x4.identity;
            matrix.m03 = 5;
            block.AddFloat("_F", 1.5f);
            block.AddFloat("_F", 2.5f);
            block.AddVector("_V", new Vector4(1, 2, 3, 4));
            block.AddColor("_C", new Color(0.25f, 0.5f, 0.75f, 1));
            block.AddMatrix("_M", matrix);
            Vector4 v = block.GetVector("_V");
            Vector4 c = block.GetVector("_C");
            Matrix4x4 m = block.GetMatrix("_M");
            Matrix4x4 absent = block.GetMatrix("_Absent");
            Vector4 absentVector = block.GetVector("_Absent");
            string text = block.GetFloat("_F") + " " + v.x + "," + v.y + "," + v.z + "," + v.w + " " +
                          c.x + "," + c.y + "," + c.z + "," + c.w + " " + m.m03 + "," + m.m00 + " | " +
                          block.GetFloat("_V") + " " + block.GetFloat("_Absent") + " " + absentVector.x + "," + absentVector.w + " " +
                          absent.m00 + "," + absent.m03 + "," + absent.m33 + " " + (block.GetTexture("_F") == null);
            block.Clear();
            return text + " | " + block.GetFloat("_F") + " " + block.GetVector("_V").x;
        }

        // Every call on a block without a native block.
        public static string WithoutNative(MaterialPropertyBlock block)
        {
            return Outcomes.Of(() => block.AddFloat(1, 1)) + "|" +
                   Outcomes.Of(() => block.AddVector(1, new Vector4(0, 0, 0, 0))) + "|" +
                   Outcomes.Of(() => block.AddColor(1, new Color(1, 0, 0, 1))) + "|" +
                   Outcomes.Of(() => block.AddMatrix(1, Matrix4x4.identity)) + "|" +
                   Outcomes.Of(() => block.GetFloat(1)) + "|" +
                   Outcomes.Of(() => block.GetVector(1)) + "|" +
                   Outcomes.Of(() => block.GetMatrix(1)) + "|" +
                   Outcomes.Of(() => block.GetTexture(1)) + "|" +
                   Outcomes.Of(() => block.Clear()) + "|" +
                   Outcomes.Of(() => block.AddTexture(1, null));
        }

        public static string AddTexture(MaterialPropertyBlock block, Texture texture)
        {
            return Outcomes.Of(() => block.AddTexture("_MainTex", texture));
        }

        public static MaterialPropertyBlock NewBlock()
        {
            return new MaterialPropertyBlock();
        }

        public static string GetTexture(MaterialPropertyBlock block, Texture expected)
        {
            Texture found = block.GetTexture("_MainTex");
            return (found == null ? "null" : "texture") + " " + ((object)found == (object)expected);
        }

        public static string GreyColour()
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddColor("_Tint", new Color(0.5f, 0.5f, 0.5f, 0.5f));
            Vector4 v = block.GetVector("_Tint");
            return v.x.ToString("F3") + " " + v.y.ToString("F3") + " " + v.z.ToString("F3") + " " + v.w.ToString("F3");
        }

        // A block whose native block is made a second time, left for the collector.
        static void InitTwiceUnreferenced()
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            typeof(MaterialPropertyBlock).GetMethod("InitBlock", BindingFlags.NonPublic | BindingFlags.Instance)
                .Invoke(block, null);
        }

        public static string InitTwiceThenDestroy()
        {
            return Outcomes.Of(InitTwiceUnreferenced);
        }

        public static string CollectGarbage()
        {
            return Outcomes.Of(() =>
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            });
        }
    }
}
