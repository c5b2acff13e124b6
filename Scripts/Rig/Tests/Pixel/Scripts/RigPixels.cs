using System.Runtime.CompilerServices;
using VexelEngine;

namespace RigPixelTests
{
    // The host's own calls.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern TextAsset NewTextAsset(string name, string text);
    }

    // Skeletons read from skeleton and atlas texts over page textures made here, placed on the
    // 64 x 64 surface the host's camera shows one unit a pixel, (0, 0) at the bottom left.
    // Each scene is drawn by the host after two frames of the script points.
    public static class RigPixels
    {
        // Vertex colour times texture, premultiplied blending, both faces, no depth writes: the
        // page material the skeleton renderer's premultiplied vertex colours are made for.
        const string PageShader =
            "Shader \"Rig Pixels/Page\" {\n" +
            "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
            "SubShader { Tags { \"Queue\"=\"Transparent\" }\n" +
            "Pass { Blend One OneMinusSrcAlpha Cull Off ZWrite Off\n" +
            "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n" +
            "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n" +
            "in lowp vec4 _glesColor;\nin highp vec4 _glesMultiTexCoord0;\nout lowp vec4 colour;\n" +
            "out highp vec2 uv;\n" +
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; colour = _glesColor; " +
            "uv = _glesMultiTexCoord0.xy; }\n" +
            "#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D _MainTex;\nin lowp vec4 colour;\n" +
            "in highp vec2 uv;\nout lowp vec4 _glesFragColor;\n" +
            "void main() { _glesFragColor = texture(_MainTex, uv) * colour; }\n#endif\" } }\n" +
            "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" SetTexture 0 [_MainTex] 2D 0 } } } }\n" +
            "Fallback Off }";

        static readonly Color32 Red = new Color32(255, 0, 0, 255);
        static readonly Color32 Green = new Color32(0, 255, 0, 255);
        static readonly Color32 Blue = new Color32(0, 0, 255, 255);
        static readonly Color32 White = new Color32(255, 255, 255, 255);

        // A point-filtered page texture named after its image, texels bottom row first.
        static Material PageMaterial(string image, int width, int height, params Color32[] texels)
        {
            Texture2D texture = new Texture2D(width, height, TextureFormat.RGBA32, false);
            texture.name = image;
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.SetPixels32(texels);
            texture.Apply();
            Material material = new Material(PageShader);
            material.name = "page " + image;
            material.mainTexture = texture;
            return material;
        }

        // Four texels: red bottom left, green bottom right, blue top left, white top right.
        static Material Quadrants(string image)
        {
            return PageMaterial(image, 2, 2, Red, Green, Blue, White);
        }

        static string Page(string image, int width, int height, string pieces)
        {
            return image + ".png\nsize: " + width + ", " + height +
                   "\nformat: Rgba8\nfilter: Nearest, Nearest\nrepeat: none\n" + pieces;
        }

        static string Piece(string name, bool rotated, int x, int y, int width, int height)
        {
            return name + "\n  rotate: " + (rotated ? "true" : "false") + "\n  xy: " + x + ", " + y +
                   "\n  size: " + width + ", " + height + "\n  orig: " + width + ", " + height +
                   "\n  offset: 0, 0\n  index: -1\n";
        }

        // A skeleton object at (32, 32) read from the texts (single quotes for double ones).
        static SkeletonRenderer Skeleton(string name, string atlasText, Material[] pages, string skeletonText)
        {
            RigAtlasAsset atlas = ScriptableObject.CreateInstance<RigAtlasAsset>();
            atlas.name = name + " atlas";
            atlas.atlasText = Native.NewTextAsset(name + " atlas text", atlasText);
            atlas.pageMaterials = pages;
            RigSkeletonAsset asset = ScriptableObject.CreateInstance<RigSkeletonAsset>();
            asset.name = name;
            asset.atlasAsset = atlas;
            asset.skeletonText = Native.NewTextAsset(name + " text", skeletonText.Replace('\'', '"'));

            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = new Vector3(32, 32, 0);
            gameObject.AddComponent<MeshFilter>();
            gameObject.AddComponent<MeshRenderer>();
            SkeletonRenderer renderer = gameObject.AddComponent<SkeletonRenderer>();
            renderer.setupAsset = asset;
            renderer.Initialize();
            // A bare renderer poses nothing: the setup pose is placed once.
            renderer.skeletonInstance.RefreshWorldTransforms();
            return renderer;
        }

        // One bone; slots given as JSON objects, then the base set's entries.
        static string SkeletonText(string slots, string set)
        {
            return "{'bones':[{'name':'root'}],'slots':[" + slots + "],'sets':{'base':{" + set + "}}}";
        }

        // A red quad over (14..38, 20..44) and an additive green one over (26..50, 20..44),
        // drawn in that order from one white page.
        public static void RedUnderAdditiveGreen()
        {
            Skeleton("pair", Page("white", 1, 1, Piece("w", false, 0, 0, 1, 1)),
                     new[] { PageMaterial("white", 1, 1, White) },
                     SkeletonText("{'name':'red','bone':'root','show':'w','tint':'ff0000ff'}," +
                                      "{'name':'green','bone':'root','show':'w','tint':'00ff00ff','addBlend':true}",
                                  "'red':{'w':{'x':-6,'width':24,'height':24}}," +
                                      "'green':{'w':{'x':6,'width':24,'height':24}}"));
        }

        // The quadrant page holding one piece turned in it: the quad over (16..48, 16..48)
        // shows the image as it was before it was turned.
        public static void RotatedPiece()
        {
            Skeleton("turned", Page("quadrants", 2, 2, Piece("q", true, 0, 0, 2, 2)),
                     new[] { Quadrants("quadrants") },
                     SkeletonText("{'name':'s','bone':'root','show':'q'}", "'s':{'q':{'width':32,'height':32}}"));
        }

        static SkeletonRenderer s_Mirrored;

        // The quadrant page unturned on a quad over (36..52, 24..40); mirrored in x (SetMirror),
        // the skeleton draws it over (12..28, 24..40) with its columns swapped.
        public static void Mirrored()
        {
            s_Mirrored = Skeleton("mirrored", Page("quadrants", 2, 2, Piece("q", false, 0, 0, 2, 2)),
                                  new[] { Quadrants("quadrants") },
                                  SkeletonText("{'name':'s','bone':'root','show':'q'}",
                                               "'s':{'q':{'x':12,'width':16,'height':16}}"));
        }

        public static void SetMirror(bool mirror)
        {
            s_Mirrored.skeletonInstance.mirrorX = mirror;
            s_Mirrored.skeletonInstance.RefreshWorldTransforms();
        }

        // Two pages, a red one and a green one, each giving one quad: (8..24) and (40..56)
        // across, (24..40) up.
        public static void TwoPages()
        {
            Skeleton("pages", Page("redpage", 1, 1, Piece("r", false, 0, 0, 1, 1)) +
                                  "\n" + Page("greenpage", 1, 1, Piece("g", false, 0, 0, 1, 1)),
                     new[] { PageMaterial("redpage", 1, 1, Red), PageMaterial("greenpage", 1, 1, Green) },
                     SkeletonText("{'name':'a','bone':'root','show':'r'},{'name':'b','bone':'root','show':'g'}",
                                  "'a':{'r':{'x':-16,'width':16,'height':16}}," +
                                      "'b':{'g':{'x':16,'width':16,'height':16}}"));
        }

        // A red quad over (16..48, 16..48) in a slot of alpha one half.
        public static void HalfAlpha()
        {
            Skeleton("half", Page("white", 1, 1, Piece("w", false, 0, 0, 1, 1)),
                     new[] { PageMaterial("white", 1, 1, White) },
                     SkeletonText("{'name':'s','bone':'root','show':'w','tint':'ff000080'}",
                                  "'s':{'w':{'width':32,'height':32,'tint':'ffffffff'}}"));
        }

        // Three additive quads over one another (16..48, 16..48), red, green and blue at 0.4,
        // each in a submesh of its own (three pages), drawn only by three part renderers of
        // the skeleton, whose own renderer is off.
        public static void ThreeParts()
        {
            string atlas = Page("p0", 1, 1, Piece("a", false, 0, 0, 1, 1)) + "\n" +
                           Page("p1", 1, 1, Piece("b", false, 0, 0, 1, 1)) + "\n" +
                           Page("p2", 1, 1, Piece("c", false, 0, 0, 1, 1));
            Material[] pages = { PageMaterial("p0", 1, 1, White), PageMaterial("p1", 1, 1, White),
                                 PageMaterial("p2", 1, 1, White) };
            SkeletonRenderer skeleton = Skeleton(
                "parts", atlas, pages,
                SkeletonText("{'name':'r','bone':'root','show':'a','tint':'660000ff','addBlend':true}," +
                                 "{'name':'g','bone':'root','show':'b','tint':'006600ff','addBlend':true}," +
                                 "{'name':'b','bone':'root','show':'c','tint':'000066ff','addBlend':true}",
                             "'r':{'a':{'width':32,'height':32}},'g':{'b':{'width':32,'height':32}}," +
                                 "'b':{'c':{'width':32,'height':32}}"));
            skeleton.GetComponent<Renderer>().enabled = false;
            for (int i = 0; i < 3; ++i)
            {
                GameObject part = new GameObject("part " + i);
                part.transform.parent = skeleton.transform;
                part.transform.localPosition = Vector3.zero;
                part.AddComponent<MeshFilter>();
                part.AddComponent<MeshRenderer>();
                SkeletonPartRenderer partRenderer = part.AddComponent<SkeletonPartRenderer>();
                partRenderer.submeshIndex = i;
                partRenderer.sortOrder = 10 * i;
            }
        }
    }
}
