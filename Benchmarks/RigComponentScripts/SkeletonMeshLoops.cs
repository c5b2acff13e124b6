using System;
using System.Runtime.CompilerServices;
using Rig;
using RigTesting;
using VexelEngine;

namespace RigBenchmarks
{
    public static class SkeletonMeshNative
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern TextAsset NewTextAsset(string name, string text);
    }

    // BuildFrameMesh of a posed skeleton: 25 bones under a root, 250 quads (1,000 vertices) in
    // three runs of one material each, so three submeshes. The native peer rebuilds the same
    // geometry from the values Describe hands it.
    public static class SkeletonMeshLoops
    {
        public const int BoneCount = 25;
        public const int QuadCount = 250;
        public const int FramesPerPass = 100;

        static SkeletonRenderer s_Renderer;

        static Material PageMaterial(string textureName)
        {
            Material material = new Material(
                "Shader \"Rig/Page\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
                "SubShader { Pass { Blend One OneMinusSrcAlpha Cull Off ZWrite Off } } }");
            Texture2D texture = new Texture2D(4, 4);
            texture.name = textureName;
            material.mainTexture = texture;
            return material;
        }

        static SkeletonRenderer Renderer()
        {
            if (s_Renderer != null)
                return s_Renderer;
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null);
            SkelBoneSetup[] bones = new SkelBoneSetup[BoneCount];
            for (int i = 0; i < BoneCount; ++i)
                bones[i] = SkeletonFactory.AddBone(setup, "b" + i, root, i * 0.5f, i * 0.25f, i * 7.5f);
            for (int i = 0; i < QuadCount; ++i)
                SkeletonFactory.AddSlot(setup, "s" + i, bones[i % BoneCount]);
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);

            string atlas = "page.png\nsize: 4, 4\nformat: Rgba8\nfilter: Linear, Linear\nrepeat: none\n" +
                           "p\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n";
            RigAtlasAsset atlasAsset = ScriptableObject.CreateInstance<RigAtlasAsset>();
            atlasAsset.atlasText = SkeletonMeshNative.NewTextAsset("atlas", atlas);
            atlasAsset.pageMaterials = new Material[] { PageMaterial("page") };
            RigSkeletonAsset asset = ScriptableObject.CreateInstance<RigSkeletonAsset>();
            asset.atlasAsset = atlasAsset;
            asset.skeletonText = SkeletonMeshNative.NewTextAsset("skeleton", "{}");
            asset.setupCache = setup;
            asset.crossfadeCache = new CrossfadeTable(setup);

            GameObject holder = new GameObject("skeleton");
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            SkeletonRenderer renderer = holder.AddComponent<SkeletonRenderer>();
            renderer.setupAsset = asset;
            renderer.depthStep = 0.001f;
            renderer.Initialize();
            Material[] materials = { PageMaterial("a"), PageMaterial("b"), PageMaterial("c") };
            SkelInstance skeleton = renderer.skeletonInstance;
            for (int i = 0; i < QuadCount; ++i)
            {
                QuadAttachment quad = SkeletonFactory.Quad("q" + i, 1 + (i % 5) * 0.25f, 1, i % 7, i % 3);
                AtlasPageInfo page = new AtlasPageInfo();
                page.pageHandle = materials[i * 3 / QuadCount];
                AtlasPieceInfo piece = new AtlasPieceInfo();
                piece.page = page;
                quad.drawHandle = piece;
                float[] uv = quad.cornerUVs;
                for (int c = 0; c < 8; ++c)
                    uv[c] = ((i + c) % 9) / 8f;
                quad.tintR = 0.5f + (i % 2) * 0.5f;
                skeleton.slots[i].shownAttachment = quad;
                skeleton.slots[i].tintA = 0.75f;
            }
            skeleton.RefreshWorldTransforms();
            renderer.BuildFrameMesh();
            s_Renderer = renderer;
            return renderer;
        }

        // Per bone: world a, b, c, d, x, y; per quad: its bone, eight corner world offsets taken
        // from the bone-space corners, eight corner texture coordinates and the four colour factors
        // (slot times attachment). The peer gets the same numbers the renderer reads.
        public static float[] Describe()
        {
            SkeletonRenderer renderer = Renderer();
            SkelInstance skeleton = renderer.skeletonInstance;
            float[] values = new float[BoneCount * 6 + QuadCount * 21];
            int at = 0;
            for (int i = 0; i < BoneCount; ++i)
            {
                SkelBone bone = skeleton.bones[i + 1];
                values[at++] = bone.worldA;
                values[at++] = bone.worldB;
                values[at++] = bone.worldC;
                values[at++] = bone.worldD;
                values[at++] = bone.worldX + skeleton.originX;
                values[at++] = bone.worldY + skeleton.originY;
            }
            float[] identity = new float[8];
            for (int i = 0; i < QuadCount; ++i)
            {
                SkelSlot slot = skeleton.slots[i];
                QuadAttachment quad = (QuadAttachment)slot.shownAttachment;
                values[at++] = i % BoneCount;
                // The bone-space corners, recovered through a bone with the identity frame.
                SkelBone rootBone = skeleton.bones[0];
                quad.FillWorldVertices(rootBone, identity);
                for (int c = 0; c < 8; ++c)
                    values[at++] = identity[c] - (c % 2 == 0 ? rootBone.worldX + skeleton.originX
                                                             : rootBone.worldY + skeleton.originY);
                for (int c = 0; c < 8; ++c)
                    values[at++] = quad.cornerUVs[c];
                values[at++] = slot.tintR * quad.tintR;
                values[at++] = slot.tintG * quad.tintG;
                values[at++] = slot.tintB * quad.tintB;
                values[at++] = slot.tintA * quad.tintA;
            }
            return values;
        }

        public static void BuildFrames()
        {
            SkeletonRenderer renderer = Renderer();
            for (int i = 0; i < FramesPerPass; ++i)
                renderer.BuildFrameMesh();
        }

        // What the last mesh holds, to compare with the peer's: vertex count, submesh count and
        // the sum of the x coordinates.
        public static double[] Summary()
        {
            Mesh mesh = Renderer().targetFilter.sharedMesh;
            Vector3[] vertices = mesh.vertices;
            double sum = 0;
            for (int i = 0; i < vertices.Length; ++i)
                sum += vertices[i].x;
            return new double[] { mesh.vertexCount, mesh.subMeshCount, sum };
        }

        public static long AllocatedBytesPerPass()
        {
            SkeletonRenderer renderer = Renderer();
            renderer.BuildFrameMesh();
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < FramesPerPass; ++i)
                renderer.BuildFrameMesh();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
