using VexelEngine;

namespace VexelBenchmarks
{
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
