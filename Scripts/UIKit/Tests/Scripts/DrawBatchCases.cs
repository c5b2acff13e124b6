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
    
        static void Fill(UIDrawBatch batch, int vertexCount, int uvCount)
        {
            for (int i = 0; i < vertexCount; ++i)
            {
                batch.vertices.Add(new Vector3(i, 0f, 0f));
                batch.colours.Add(new Color32(255, 255, 255, 255));
            }
            for (int i = 0; i < uvCount; ++i)
                batch.uvs.Add(Vector2.zero);
        }

        static int ListCounts(UIDrawBatch b)
        {
            return b.vertices.count + b.normals.count + b.tangents.count + b.uvs.count + b.colours.count;
        }

        public static double[] Uploads()
        {
            Begin();
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            UIDrawBatch batch = UIDrawBatch.Create("Batch", panel, null, null, null);
            Fill(batch, 64996, 64996);
            batch.UploadGeometry(3);
            Add(batch.GetTriangleCount());
            Add(batch.GetIndices().Length);
            Add(ListCounts(batch));
            Fill(batch, 65000, 65000);
            batch.UploadGeometry(1);
            Add(batch.GetTriangleCount());
            Fill(batch, 6, 6);
            batch.UploadGeometry(1);
            Add(ListCounts(batch));
            Fill(batch, 8, 4);
            batch.UploadGeometry(1);
            Add(ListCounts(batch));
            Add(batch.GetTriangleCount());
            UIDrawBatch.ReleaseAll();
            return End();
        }

        public static double[] Pool()
        {
            Begin();
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            panel.startingRenderQueue = 3100;
            UIDrawBatch first = UIDrawBatch.Create("First", panel, null, null, null);
            Add(first.GetRenderQueue());
            Add(UIDrawBatch.CountFor(panel));
            UIDrawBatch.Destroy(first);
            Add(UIDrawBatch.GetActiveList().count);
            Add(UIDrawBatch.GetInactiveList().count);
            Add(first.gameObject.activeSelf);
            UIDrawBatch again = UIDrawBatch.Create("Again", panel, null, null, null);
            Add(again == first);
            Add(again.gameObject.activeSelf);
            Add(again.name == "Again");
            UIDrawBatch second = UIDrawBatch.Create("Second", panel, null, null, null);
            UIDrawBatch.ClearAll();
            Add(UIDrawBatch.GetActiveList().count);
            Add(UIDrawBatch.GetInactiveList().count);
            Add(again.gameObject.activeSelf || second.gameObject.activeSelf);
            // Disabled: its panels and base material forgotten, depths reset.
            Add(again.creatorPanel == null && again.panel == null && again.GetBaseMaterial() == null);
            Add(again.firstDepth == int.MaxValue && again.lastDepth == int.MinValue);
            return End();
        }

        // A batch whose panel has gone, or was never set, renders without clipping steps.
        public static double[] NoPanel()
        {
            Begin();
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            panel.clipping = PanelClipMode.SoftClip;
            panel.softClipCount = 1;
            UIDrawBatch batch = UIDrawBatch.Create("Lonely", panel, null, null, null);
            batch.panel = panel;
            VexelEngine.Object.DestroyImmediate(panel.gameObject);
            bool threw = false;
            try
            {
                typeof(UIDrawBatch).GetMethod("OnWillRenderObject", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).Invoke(batch, null);
                batch.WriteClips();
            }
            catch (System.Exception)
            {
                threw = true;
            }
            Add(threw);
            UIDrawBatch.ReleaseAll();
            return End();
        }
    }
}
