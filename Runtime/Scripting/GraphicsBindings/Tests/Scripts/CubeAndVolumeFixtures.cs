using VexelEngine;

namespace BindingTests
{
    public static class CubeAndVolume
    {
        public static string CubeLevelLength(int size, int miplevel)
        {
            return new Cubemap(size, TextureFormat.RGBA32, true).GetPixels(CubemapFace.NegativeY, miplevel).Length
                .ToString();
        }

        public static string VolumeLevelLength(int width, int height, int depth, int miplevel)
        {
            return new Texture3D(width, height, depth, TextureFormat.RGBA32, true).GetPixels(miplevel).Length
                .ToString();
        }

        // kind 0 a cubemap, 1 a volume, 2 a sparse texture.
        public static string Create(int kind, int width, int height, int depth, int format, int mipCount)
        {
            return Outcomes.Of(() =>
            {
                if (kind == 0)
                    new Cubemap(width, (TextureFormat)format, mipCount > 1);
                else if (kind == 1)
                    new Texture3D(width, height, depth, (TextureFormat)format, mipCount > 1);
                else
                    new SparseTexture(width, height, (TextureFormat)format, mipCount);
            });
        }

        // A face painted red, then given too few colours: the face's first pixel before and after.
        public static string ShortCubeSetPixels(int given)
        {
            Cubemap cubemap = new Cubemap(4, TextureFormat.RGBA32, false);
            Color[] red = new Color[16];
            for (int i = 0; i < red.Length; i++)
                red[i] = new Color(1, 0, 0, 1);
            cubemap.SetPixels(red, CubemapFace.PositiveZ);
            string before = cubemap.GetPixel(CubemapFace.PositiveZ, 0, 0).ToString();
            cubemap.SetPixels(new Color[given], CubemapFace.PositiveZ);
            return before + "|" + cubemap.GetPixel(CubemapFace.PositiveZ, 0, 0);
        }

        // Each pixel call of the cubemap in turn, or what it raised.
        public static string CubeCalls(Cubemap cubemap)
        {
            return Outcomes.Of(() => cubemap.GetPixel(CubemapFace.PositiveX, 0, 0)) + "|" +
                   Outcomes.Of(() => cubemap.SetPixel(CubemapFace.PositiveX, 0, 0, Color.red)) + "|" +
                   Outcomes.Of(() => cubemap.GetPixels(CubemapFace.PositiveX)) + "|" +
                   Outcomes.Of(() => cubemap.SetPixels(new Color[16], CubemapFace.PositiveX)) + "|" +
                   Outcomes.Of(() => cubemap.Apply()) + "|" + Outcomes.Of(() => { TextureFormat f = cubemap.format; });
        }

        public static string VolumeCalls(Texture3D texture)
        {
            return Outcomes.Of(() => texture.SetPixels(new Color[4])) + "|" +
                   Outcomes.Of(() => texture.GetPixels()) + "|" + texture.depth;
        }

        public static string Tiles(int width, int height)
        {
            SparseTexture texture = new SparseTexture(width, height, TextureFormat.RGBA32, 1);
            texture.UpdateTile(0, 0, 0, null);
            texture.UpdateTile(1, 0, 0, new Color32[256 * 256]);
            texture.UnloadTile(1, 0, 0);
            return texture.tileWidth + "x" + texture.tileHeight + "|" + texture.isCreated;
        }
    }
}
