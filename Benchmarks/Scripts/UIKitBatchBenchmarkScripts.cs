using VexelEngine;

namespace VexelBenchmarks
{
    // A widget of nine quads, a 3 x 3 grid over its rectangle (36 vertices, as a nine-slice
    // sprite makes), drawn with the kit's default shader and a shared white texture.
    public class NineQuadWidget : UIWidget
    {
        public static Texture texture;
        public static Shader shader;

        public override Texture GetMainTexture()
        {
            return texture;
        }

        public override Shader GetShader()
        {
            return shader;
        }

        public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                          BetterList<Color32> colours)
        {
            float w = width / 3f, h = height / 3f;
            Color32 c = color;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                {
                    float x = column * w, y = row * h;
                    vertices.Add(new Vector3(x, y, 0f));
                    vertices.Add(new Vector3(x, y + h, 0f));
                    vertices.Add(new Vector3(x + w, y + h, 0f));
                    vertices.Add(new Vector3(x + w, y, 0f));
                    uvs.Add(new Vector2(column / 3f, row / 3f));
                    uvs.Add(new Vector2(column / 3f, (row + 1) / 3f));
                    uvs.Add(new Vector2((column + 1) / 3f, (row + 1) / 3f));
                    uvs.Add(new Vector2((column + 1) / 3f, row / 3f));
                    for (int i = 0; i < 4; ++i)
                        colours.Add(c);
                }
        }
    }

    // The draw batch's passes: an upload of a panel's geometry into the batch's existing mesh,
    // and a batch of blended 32 x 32 quads over a 1280 x 720 view drawn by a camera. Each
    // batch keeps its geometry between passes: the lists' counts are restored before each
    // upload (an upload empties them), so the pass uploads the same vertices again.
    public static class UIKitBatchLoops
    {
        public const int kUploadVertices = 16000;
        public const int kDrawQuads = 2000;
        const int kUploadLayer = 8;

        static UIDrawBatch s_Upload;
        static UIDrawBatch s_Draw;

        static Texture2D White(int size)
        {
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    texture.SetPixel(x, y, Color.white);
            texture.Apply(false);
            return texture;
        }

        // Quads of 32 x 32 on a 40 x 20 grid of 32-pixel cells (the view's 1280 x 640 lower
        // part), wrapping onto the grid again, each half transparent.
        static void AppendQuads(UIDrawBatch batch, int quads)
        {
            Color32 colour = new Color32(255, 128, 64, 128);
            for (int q = 0; q < quads; ++q)
            {
                float x = (q % 40) * 32f, y = (q / 40 % 20) * 32f;
                batch.vertices.Add(new Vector3(x, y, 0f));
                batch.vertices.Add(new Vector3(x, y + 32f, 0f));
                batch.vertices.Add(new Vector3(x + 32f, y + 32f, 0f));
                batch.vertices.Add(new Vector3(x + 32f, y, 0f));
                batch.uvs.Add(new Vector2(0f, 0f));
                batch.uvs.Add(new Vector2(0f, 1f));
                batch.uvs.Add(new Vector2(1f, 1f));
                batch.uvs.Add(new Vector2(1f, 0f));
                for (int i = 0; i < 4; ++i)
                    batch.colours.Add(colour);
            }
        }

        static UIDrawBatch MakeBatch(string name, int layer, int quads)
        {
            UIPanel panel = new GameObject(name + " panel").AddComponent<UIPanel>();
            panel.gameObject.layer = layer;
            UIDrawBatch batch = UIDrawBatch.Create(name, panel, null, White(32), Shader.Find("UIKit/Colored"));
            batch.panel = panel;
            AppendQuads(batch, quads);
            batch.UploadGeometry(1);
            return batch;
        }

        // The upload batch on a layer no camera draws, the drawn batch and a camera over the
        // 1280 x 720 view, one unit a pixel, clearing to black. Answers the drawn batch's mesh.
        public static Mesh Setup()
        {
            s_Upload = MakeBatch("Upload", kUploadLayer, kUploadVertices / 4);
            s_Draw = MakeBatch("Draw", 0, kDrawQuads);
            Camera cam = new GameObject("Camera").AddComponent<Camera>();
            cam.transform.position = new Vector3(640f, 360f, -10f);
            cam.enabled = true;
            cam.orthographic = true;
            cam.orthographicSize = 360f;
            cam.cullingMask = 1;
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.black;
            return s_Draw.GetMesh();
        }

        public static Mesh UploadMesh()
        {
            return s_Upload.GetMesh();
        }

        public const int kRefillWidgets = 200;
        public const int kRefillVertices = kRefillWidgets * 36;
        static UIPanel s_RefillPanel;
        static UIDrawBatch s_Refill;
        static Vector3[] s_RefillVertices;
        static Vector2[] s_RefillUvs;
        static Color32[] s_RefillColours;
        static int s_RefillFrame;

        // A panel on the layer no camera draws with 200 nine-quad widgets in one batch, its
        // late pass run until the batch is built; a copy of the batch's last geometry is kept
        // for the peer. Answers the batch's mesh.
        public static Mesh SetupRefill()
        {
            NineQuadWidget.texture = White(32);
            NineQuadWidget.shader = Shader.Find("UIKit/Colored");
            GameObject panelObject = new GameObject("Refill panel");
            panelObject.layer = kUploadLayer;
            s_RefillPanel = panelObject.AddComponent<UIPanel>();
            for (int i = 0; i < kRefillWidgets; ++i)
            {
                GameObject go = new GameObject("Widget");
                go.layer = kUploadLayer;
                go.transform.parent = panelObject.transform;
                go.transform.localPosition = new Vector3((i % 20) * 60f, (i / 20) * 60f, 0f);
                NineQuadWidget widget = go.AddComponent<NineQuadWidget>();
                widget.width = 48;
                widget.height = 48;
                widget.panel = s_RefillPanel;
                s_RefillPanel.AddWidget(widget);
            }
            s_RefillPanel.UpdatePanel(++s_RefillFrame);
            s_RefillPanel.UpdatePanel(++s_RefillFrame);
            if (s_RefillPanel.drawCalls.count != 1)
                throw new System.InvalidOperationException("the refill panel has " + s_RefillPanel.drawCalls.count + " batches");
            s_Refill = s_RefillPanel.drawCalls.items[0];
            // The mesh keeps room for more vertices than it draws.
            if (!Refill() || s_Refill.GetMesh().vertexCount < kRefillVertices)
                throw new System.InvalidOperationException("the refill batch did not fill");
            // The upload emptied the lists, whose arrays still hold the geometry.
            s_RefillVertices = new Vector3[kRefillVertices];
            s_RefillUvs = new Vector2[kRefillVertices];
            s_RefillColours = new Color32[kRefillVertices];
            System.Array.Copy(s_Refill.vertices.items, s_RefillVertices, kRefillVertices);
            System.Array.Copy(s_Refill.uvs.items, s_RefillUvs, kRefillVertices);
            System.Array.Copy(s_Refill.colours.items, s_RefillColours, kRefillVertices);
            return s_Refill.GetMesh();
        }

        // The panel refills the batch from its widgets' geometry and uploads it.
        public static bool Refill()
        {
            return s_RefillPanel.RefillBatch(s_Refill);
        }

        // The same geometry copied into the batch's lists as bytes, then the same upload.
        public static bool PeerRefill()
        {
            System.Array.Copy(s_RefillVertices, s_Refill.vertices.items, kRefillVertices);
            System.Array.Copy(s_RefillUvs, s_Refill.uvs.items, kRefillVertices);
            System.Array.Copy(s_RefillColours, s_Refill.colours.items, kRefillVertices);
            Restore(s_Refill, kRefillVertices);
            s_Refill.UploadGeometry(kRefillWidgets);
            return true;
        }

        static void Restore(UIDrawBatch batch, int vertices)
        {
            batch.vertices.count = vertices;
            batch.uvs.count = vertices;
            batch.colours.count = vertices;
        }

        public static void RestoreUpload()
        {
            Restore(s_Upload, kUploadVertices);
        }

        public static void Upload()
        {
            s_Upload.UploadGeometry(1);
        }
    }
}
