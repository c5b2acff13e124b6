using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class DrawBatchCases
    {
        static int CachedIndexArrays()
        {
            var field = typeof(UIDrawBatch).GetField("s_IndexCache", System.Reflection.BindingFlags.NonPublic |
                                                                          System.Reflection.BindingFlags.Static);
            return ((BetterList<int[]>)field.GetValue(null)).count;
        }

        // Rounded to 4 places, so float quotients compare as written.
        static void AddRounded(Vector4 v)
        {
            Add(System.Math.Round((double)v.x, 4), System.Math.Round((double)v.y, 4), System.Math.Round((double)v.z, 4),
                System.Math.Round((double)v.w, 4));
        }

        public static double[] IndexCache()
        {
            Begin();
            int[] eight = UIDrawBatch.GetIndexBuffer(8, 12);
            Add(eight.Length);
            foreach (int index in eight)
                Add(index);
            Add(UIDrawBatch.GetIndexBuffer(8, 12) == eight);
            // Eleven more lengths: twelve built, eleven kept, the first one gone.
            for (int quads = 3; quads < 14; ++quads)
                UIDrawBatch.GetIndexBuffer(quads * 4, quads * 6);
            Add(CachedIndexArrays());
            Add(UIDrawBatch.GetIndexBuffer(8, 12) == eight);
            return End();
        }

        public static double[] ShaderNames()
        {
            Begin();
            Add(UIDrawBatch.NormalizeShaderName("UIKit/Colored 2") == "UIKit/Colored");
            Add(UIDrawBatch.NormalizeShaderName("UIKit/Colored 0") == "UIKit/Colored 0");
            Add(UIDrawBatch.NormalizeShaderName("Hidden/UIKit/Colored (Clip)") == "UIKit/Colored");
            Add(UIDrawBatch.NormalizeShaderName("UIKit/Text Legacy") == "UIKit/Text");
            Add(UIDrawBatch.NormalizeShaderName(" 2") == " 2");
            return End();
        }

        public static double[] ClipProperties()
        {
            Begin();
            Vector4 range = new Vector4(10f, -4f, 50f, 20f);
            Vector4 args = UIDrawBatch.ClipArgumentsProperty(range, new Vector2(0f, 4f), 30f);
            Add(args.x);
            Add(args.y);
            Add(args.z == Mathf.Sin(30f * -0.017453292f));
            Add(args.w == Mathf.Cos(30f * -0.017453292f));
            AddRounded(UIDrawBatch.ClipRangeProperty(range));
            Vector4 empty = UIDrawBatch.ClipRangeProperty(new Vector4(0f, 0f, 0f, -3f));
            AddRounded(empty);
            Vector4 emptyArgs = UIDrawBatch.ClipArgumentsProperty(new Vector4(0f, 0f, 0f, 0f), new Vector2(4f, 4f), 0f);
            Add(float.IsInfinity(emptyArgs.x) || float.IsNaN(emptyArgs.x) || float.IsInfinity(emptyArgs.y));
            return End();
        }
    }
}
