using VexelEngine;

namespace GameDataPixels
{
    // The battle scenery's four layers over generated band textures: each layer's texture is
    // transparent but for one band of rows in its own colour, crossed by one black stripe, so
    // that every layer shows alone on its band's rows and its stripe tells how far it scrolled.
    // The textures repeat across and have the data set's power-of-two sizes.
    public static class PixelStripes
    {
        // Front to back: the world y of each band's middle, inside its own layer and clear of
        // the other bands.
        static readonly float[] BandMiddles = { -245f, -135f, 115f, 215f };
        const float BandHalfHeight = 15f;
        static readonly Color32[] BandColours = {
            new Color32(220, 60, 60, 255), new Color32(60, 200, 80, 255), new Color32(60, 90, 220, 255),
            new Color32(230, 200, 40, 255),
        };
        static readonly int[] TextureHeights = { 128, 512, 512, 512 };
        const int TextureWidth = 1024;
        const int StripeTexel = 600;
        const int StripeWidth = 8;

        public static void SetUp() { SetUp(true); }

        // The battle scenery alone, with its own layers unless the bands replace them.
        public static void SetUp(bool bands)
        {
            StageDirector director = StageDirector.GetInstance();
            InterfaceDirector.GetInstance().uiRoot.SetActive(false);
            if (director.cameraRoot != null)
                director.cameraRoot.transform.position = Vector3.zero;
            if (director.character != null)
                director.character.gameObject.SetActive(false);
            SceneryBuilder builder = SceneryBuilder.GetInstance();
            builder.ShowBattleScenery();
            builder.StopAllCoroutines();
            foreach (SceneryDrifterScaled drifter in builder.hangingDrifters)
                drifter.gameObject.SetActive(false);
            GameObject[] layers = { builder.frontLayer, builder.nearLayer, builder.farLayer, builder.backLayer };
            for (int i = 0; bands && i < layers.Length; ++i)
            {
                Material material = layers[i].GetComponent<Renderer>().material;
                material.mainTexture = BandTexture(i, layers[i].transform);
                material.SetTextureOffset("_MainTex", Vector2.zero);
                layers[i].GetComponent<TextureScroller>().offset = 0f;
                Color32 c = BandColours[i];
                Debug.Log("Stripe band " + i + ": y " + PixelSceneBoot.Number(BandMiddles[i]) + " colour " + c.r + " " +
                          c.g + " " + c.b);
            }
        }

        // The rows whose centres fall inside the band take its colour; the rest is clear.
        static Texture2D BandTexture(int layer, Transform quad)
        {
            int height = TextureHeights[layer];
            float bottom = quad.position.y - quad.localScale.y / 2f;
            Color32[] texels = new Color32[TextureWidth * height];
            for (int row = 0; row < height; ++row)
            {
                float y = bottom + (row + 0.5f) * quad.localScale.y / height;
                if (Mathf.Abs(y - BandMiddles[layer]) > BandHalfHeight)
                    continue;
                for (int x = 0; x < TextureWidth; ++x)
                {
                    bool stripe = x >= StripeTexel && x < StripeTexel + StripeWidth;
                    texels[row * TextureWidth + x] = stripe ? new Color32(0, 0, 0, 255) : BandColours[layer];
                }
            }
            Texture2D texture = new Texture2D(TextureWidth, height, TextureFormat.RGBA32, false);
            texture.wrapMode = TextureWrapMode.Repeat;
            texture.SetPixels32(texels);
            texture.Apply();
            return texture;
        }
    }
}
