using VexelEngine;

namespace GameBenchmarks
{
    // A builder that draws: the layer shader from its text, layer textures of the data set's
    // sizes (front 1024 x 128, the others 1024 x 512, repeating across) and a sheet of hanging
    // sprites, all made here in place of the game's resources.
    public class FillSceneryBuilder : SceneryBuilder
    {
        public static string shaderText;
        static Shader s_Shader;
        static Material s_SpriteMaterial;

        public static Shader LayerShader()
        {
            if (s_Shader == null)
                s_Shader = new Material(shaderText).shader;
            return s_Shader;
        }

        // The sprites take the layer shader too: the sprite renderer gives it the sprite's texture.
        public static Material SpriteMaterial()
        {
            if (s_SpriteMaterial == null)
                s_SpriteMaterial = new Material(LayerShader());
            return s_SpriteMaterial;
        }

        protected override Object LoadAsset(string path)
        {
            int height = path == SceneryData.FrontLayerTexture ? 128 : 512;
            return FillTextures.Layer(1024, height);
        }

        protected override Sprite[] LoadSprites(string path)
        {
            Texture2D sheet = FillTextures.Layer(256, 128);
            Sprite[] sprites = new Sprite[4];
            for (int i = 0; i < sprites.Length; ++i)
            {
                // 64 x 128 pixels at 100 a unit: scaled by 100, a sprite's pixels are world units.
                sprites[i] = Sprite.Create(sheet, new Rect(64 * i, 0, 64, 128), new Vector2(0.5f, 0.5f), 100f);
                sprites[i].name = "hang " + i;
            }
            return sprites;
        }

        protected override Shader FindShader(string name) { return LayerShader(); }
    }

    public static class FillTextures
    {
        // Opaque below, fading out over the top quarter, as a layer's picture with its sky cut away.
        public static Texture2D Layer(int width, int height)
        {
            Color32[] texels = new Color32[width * height];
            int fade = height * 3 / 4;
            for (int y = 0; y < height; ++y)
            {
                byte alpha = y < fade ? (byte)255 : (byte)(255 * (height - y) / (height - fade));
                for (int x = 0; x < width; ++x)
                    texels[y * width + x] = new Color32((byte)x, (byte)y, 128, alpha);
            }
            Texture2D texture = new Texture2D(width, height, TextureFormat.RGBA32, false);
            texture.wrapMode = TextureWrapMode.Repeat;
            texture.SetPixels32(texels);
            texture.Apply();
            return texture;
        }
    }

    // The battle scenery of the fill benchmark at game speed 1 (a stage director claimed without
    // its start-up): the four scrolled layers and the hanging drifters with their recycling chain,
    // seen by the game's camera with its size fitter.
    public static class SceneryFillLoops
    {
        public static void Setup(string layerShader)
        {
            FillSceneryBuilder.shaderText = layerShader;
            StageDirector director = new GameObject("director").AddComponent<StageDirector>();
            director.ClaimInstance();
            director.gameSpeed = 1;
            GameObject view = new GameObject("camera");
            view.transform.position = new Vector3(0, 0, -10);
            Camera camera = view.AddComponent<Camera>();
            camera.orthographic = true;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.45f, 0.7f, 0.9f, 1f);
            view.AddComponent<CameraSizeFitter>();
            SceneryBuilder builder = new GameObject("scenery").AddComponent<FillSceneryBuilder>();
            builder.ShowBattleScenery();
        }

        // Every drifter's renderer draws with the sprite material, the pool's new ones too.
        public static void GiveSpritesTheirMaterial()
        {
            foreach (SceneryDrifterScaled drifter in SceneryBuilder.GetInstance().hangingDrifters)
            {
                SpriteRenderer renderer = drifter.GetComponent<SpriteRenderer>();
                if (renderer != null && renderer.sharedMaterial == null)
                    renderer.sharedMaterial = FillSceneryBuilder.SpriteMaterial();
            }
        }

        public static int ActiveDrifters()
        {
            int active = 0;
            foreach (SceneryDrifterScaled drifter in SceneryBuilder.GetInstance().hangingDrifters)
                active += drifter.gameObject.activeSelf ? 1 : 0;
            return active;
        }
    }
}
