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

        static bool SameIndices(int[] actual, int[] expected)
        {
            if (actual == null || actual.Length != expected.Length)
                return false;
            for (int i = 0; i < expected.Length; ++i)
            {
                if (actual[i] != expected[i])
                    return false;
            }
            return true;
        }

        // The mesh steps of an upload: the batch's own dynamic mesh on a filter and renderer of
        // its object, exact copies when the lists' storage is over twice their use, the storage
        // itself otherwise, cleared by a rejected upload, destroyed with the batch.
        public static double[] MeshSteps()
        {
            Begin();
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            panel.sortingOrder = 7;
            UIDrawBatch batch = UIDrawBatch.Create("Meshed", panel, null, null, null);
            Add(batch.GetSortingOrder());
            Add(batch.GetTriangleCount());
            Fill(batch, 8, 8);
            batch.UploadGeometry(2);
            Mesh mesh = batch.GetMesh();
            Add(mesh != null && mesh.name == "[UIKit] Mesh" && mesh.hideFlags == HideFlags.DontSave);
            Add(SameIndices(mesh.triangles, new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }));
            Add(mesh.vertexCount);
            MeshFilter filter = batch.GetComponent<MeshFilter>();
            MeshRenderer renderer = batch.GetComponent<MeshRenderer>();
            Add(filter != null && filter.sharedMesh == mesh);
            Add(renderer != null);
            batch.SetSortingOrder(5);
            Add(batch.GetSortingOrder());
            Add(renderer.sortingOrder);
            // 20 of 32 slots in use: the storage itself, its tail included.
            Fill(batch, 20, 20);
            batch.UploadGeometry(5);
            Add(batch.GetMesh() == mesh);
            Add(mesh.vertexCount);
            Add(mesh.triangles.Length);
            Add(batch.GetTriangleCount());
            // A non-sequential queue mode trims when the mesh and the storage differ in size.
            batch.panel = panel;
            panel.renderQueueMode = PanelQueueMode.FixedQueue;
            Fill(batch, 24, 24);
            batch.UploadGeometry(6);
            Add(mesh.vertexCount);
            Fill(batch, 65000, 65000);
            batch.UploadGeometry(1);
            Add(mesh.vertexCount);
            // Storage of 65,536 slots now: always an exact copy.
            Fill(batch, 40000, 40000);
            batch.UploadGeometry(1);
            Add(mesh.vertexCount);
            Fill(batch, 8, 4);
            batch.UploadGeometry(1);
            Add(mesh.vertexCount);
            Add(batch.GetIndices() != null);
            // Disabled: no material left on the renderer. Destroyed: the mesh goes with it.
            batch.enabled = false;
            Add(renderer.sharedMaterials.Length);
            VexelEngine.Object.DestroyImmediate(batch.gameObject);
            Add(mesh == null);
            UIDrawBatch.ReleaseAll();
            return End();
        }
    }
}
