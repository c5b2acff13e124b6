using System.Runtime.CompilerServices;
using Rig;
using VexelEngine;

namespace RigComponentTests
{
    // The host's own calls: the log the script entry recorded, text assets, frames.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LogCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LogLevel(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LogText(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LogContext(int index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearLog();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern TextAsset NewTextAsset(string name, string text);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PumpFrame();
        // A real audio clip of a tenth of a second of silence.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip NewAudioClip();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetFrameRate(int framesPerSecond);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetGameRunning(bool running);
        // Every input axis reads this value.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetAxis(float value);
        // The stand-in 3D ray and sphere casts: a flat ground at y when hasGround, and a record
        // of every probe (fields: kind 0 ray / 1 capsule, origin x y z, direction x y z,
        // distance, layer mask, radius, both capsule ends equal).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetGround(bool hasGround, float y);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearProbes();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ProbeCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float ProbeField(int index, int field);
        // The stand-in 2D ray and circle casts (probe kinds 2 and 3): a hit on the ground
        // collider named here, at the SetGround height.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetGround2D(Collider2D collider);
        // The stand-in 2D body moves, recorded in order (fields: kind 0 MovePosition /
        // 1 MoveRotation / 2 velocity set, body instance ID, value x, value y), and the velocity
        // every body reads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearBodyMoves();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int BodyMoveCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float BodyMoveField(int index, int field);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetBodyVelocity(float x, float y);
        // The stand-in buttons: every button down and up this frame as set.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetButtons(bool down, bool up);
    }

    // Assets and renderer objects the fixtures share.
    public static class RigScene
    {
        // Vertex colour times texture, premultiplied blending, both faces, no depth writes.
        public const string PageShader =
            "Shader \"Rig/Page\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
            "SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Blend One OneMinusSrcAlpha Cull Off ZWrite Off } } }";

        public static Material PageMaterial(string textureName, int width = 4, int height = 4)
        {
            Material material = new Material(PageShader);
            material.name = "material of " + textureName;
            if (textureName != null)
            {
                Texture2D texture = new Texture2D(width, height);
                texture.name = textureName;
                material.mainTexture = texture;
            }
            return material;
        }

        public static string Piece(string name, int x)
        {
            return name + "\n  rotate: false\n  xy: " + x + ", 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n" +
                   "  index: -1\n";
        }

        public static string Page(string image, string sizeLine, params string[] pieces)
        {
            return image + "\n" + sizeLine + "format: Rgba8\nfilter: Linear, Linear\nrepeat: none\n" +
                   string.Concat(pieces);
        }

        public static RigAtlasAsset Atlas(string text, params Material[] materials)
        {
            RigAtlasAsset atlas = ScriptableObject.CreateInstance<RigAtlasAsset>();
            atlas.name = "atlas";
            atlas.atlasText = text == null ? null : Native.NewTextAsset("atlas text", text);
            atlas.pageMaterials = materials;
            return atlas;
        }

        // A skeleton text with single quotes for double ones.
        public static RigSkeletonAsset Skeleton(RigAtlasAsset atlas, string text)
        {
            RigSkeletonAsset asset = ScriptableObject.CreateInstance<RigSkeletonAsset>();
            asset.name = "skeleton";
            asset.atlasAsset = atlas;
            asset.skeletonText = text == null ? null : Native.NewTextAsset("skeleton text", text.Replace('\'', '"'));
            return asset;
        }

        // An asset whose setup data is made in code: a valid one-page atlas, a text that is never
        // read, and the setup data already cached.
        public static RigSkeletonAsset CodeSkeleton(SkelSetup setup)
        {
            RigSkeletonAsset asset =
                Skeleton(Atlas(Page("page.png", "size: 4, 4\n", Piece("p", 0)), PageMaterial("page")), "{}");
            asset.setupCache = setup;
            asset.crossfadeCache = new CrossfadeTable(setup);
            return asset;
        }

        // A quad drawn with material, through an atlas piece of a page of its own.
        public static QuadAttachment Quad(string name, Material material, float width = 2, float height = 2,
                                          float x = 0, float y = 0)
        {
            QuadAttachment quad = RigTesting.SkeletonFactory.Quad(name, width, height, x, y);
            AtlasPageInfo page = new AtlasPageInfo();
            page.pageHandle = material;
            AtlasPieceInfo piece = new AtlasPieceInfo();
            piece.page = page;
            quad.drawHandle = piece;
            return quad;
        }

        public static GameObject RendererObject(string name)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.AddComponent<MeshFilter>();
            gameObject.AddComponent<MeshRenderer>();
            return gameObject;
        }

        public static T Attach<T>(GameObject gameObject, RigSkeletonAsset asset) where T : SkeletonRenderer
        {
            T renderer = gameObject.AddComponent<T>();
            renderer.setupAsset = asset;
            renderer.Initialize();
            return renderer;
        }
    }
}
