using System;
using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class RendererFixtures
    {
        static readonly Material s_First = RigScene.PageMaterial("first");
        static readonly Material s_Second = RigScene.PageMaterial("second");

        // A renderer over a root bone with one slot per name; configure runs before Initialize.
        static SkeletonRenderer Make(string[] slotNames, Action<SkeletonRenderer> configure = null)
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null);
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            foreach (string slotName in slotNames)
                SkeletonFactory.AddSlot(setup, slotName, root);
            SkeletonRenderer renderer = RigScene.RendererObject("rig").AddComponent<SkeletonRenderer>();
            if (configure != null)
                configure(renderer);
            renderer.setupAsset = RigScene.CodeSkeleton(setup);
            renderer.Initialize();
            renderer.skeletonInstance.RefreshWorldTransforms();
            return renderer;
        }

        static void Show(SkeletonRenderer renderer, int slot, Attachment attachment)
        {
            renderer.skeletonInstance.slots[slot].shownAttachment = attachment;
        }

        static Mesh Drawn(SkeletonRenderer renderer)
        {
            return renderer.GetComponent<MeshFilter>().sharedMesh;
        }

        static void AddTriangles(Mesh mesh, int submesh)
        {
            foreach (int index in mesh.GetTriangles(submesh))
                Add(index);
        }

        // Submeshes, their triangle lists and the materials.
        public static double[] Layout()
        {
            Begin();
            // Two quads of one material, the second at (4, 0).
            SkeletonRenderer one = Make(new[] { "a", "b" });
            Show(one, 0, RigScene.Quad("q0", s_First));
            Show(one, 1, RigScene.Quad("q1", s_First, 2, 2, 4, 0));
            // Two materials.
            SkeletonRenderer two = Make(new[] { "a", "b" });
            Show(two, 0, RigScene.Quad("q0", s_First));
            Show(two, 1, RigScene.Quad("q1", s_Second));
            // An asterisk slot after one of the same material, and one as the first slot.
            SkeletonRenderer split = Make(new[] { "a", "*b" });
            Show(split, 0, RigScene.Quad("q0", s_First));
            Show(split, 1, RigScene.Quad("q1", s_First));
            SkeletonRenderer first = Make(new[] { "*a", "b" });
            Show(first, 0, RigScene.Quad("q0", s_First));
            Show(first, 1, RigScene.Quad("q1", s_First));
            // Nothing to draw.
            SkeletonRenderer empty = Make(new[] { "a" });
            Native.PumpFrame();

            Mesh mesh = Drawn(one);
            Add(mesh.subMeshCount);
            AddTriangles(mesh, 0);
            Vector3[] vertices = mesh.vertices;
            Add(vertices.Length);
            Add(vertices[0]);
            Add(vertices[1]);
            Add(vertices[2]);
            Add(vertices[3]);
            Add(vertices[4]);
            Vector2[] uv = mesh.uv;
            Add(uv[0]);
            Add(uv[1]);
            Add(uv[2]);
            Add(uv[3]);
            Material[] materials = one.GetComponent<Renderer>().sharedMaterials;
            Add(materials.Length == 1 && materials[0] == s_First);

            mesh = Drawn(two);
            Add(mesh.subMeshCount);
            AddTriangles(mesh, 0);
            AddTriangles(mesh, 1);
            materials = two.GetComponent<Renderer>().sharedMaterials;
            Add(materials.Length == 2 && materials[0] == s_First && materials[1] == s_Second);

            mesh = Drawn(split);
            Add(mesh.subMeshCount);
            AddTriangles(mesh, 1);

            mesh = Drawn(first);
            Add(mesh.subMeshCount);
            Add(mesh.GetTriangles(0).Length);
            Add(mesh.GetTriangles(1).Length);
            materials = first.GetComponent<Renderer>().sharedMaterials;
            Add(materials.Length == 2 && materials[0] == null && materials[1] == s_First);

            mesh = Drawn(empty);
            Add(mesh.subMeshCount);
            Add(mesh.GetTriangles(0).Length);
            Add(empty.GetComponent<Renderer>().sharedMaterials.Length);
            return End();
        }

        static Color32 FirstColour(SkeletonRenderer renderer)
        {
            return Drawn(renderer).colors32[0];
        }

        // Vertex colours: premultiplied, additive with alpha 0, tints above 1 saturated.
        public static double[] Colours()
        {
            Begin();
            SkeletonRenderer half = Make(new[] { "a" });
            Show(half, 0, RigScene.Quad("q", s_First));
            half.skeletonInstance.slots[0].tintA = 0.5f;

            SkeletonRenderer additive = Make(new[] { "a" });
            additive.skeletonInstance.setup.slotSetups[0].blendsAdditively = true;
            QuadAttachment tinted = RigScene.Quad("q", s_First);
            tinted.tintG = 0.5f;
            Show(additive, 0, tinted);
            additive.skeletonInstance.slots[0].tintA = 0.5f;

            SkeletonRenderer bright = Make(new[] { "a" });
            Show(bright, 0, RigScene.Quad("q", s_First));
            bright.skeletonInstance.slots[0].tintR = 1.2f;
            bright.skeletonInstance.tintB = 0.5f;

            SkeletonRenderer faded = Make(new[] { "a" });
            Show(faded, 0, RigScene.Quad("q", s_First));
            faded.skeletonInstance.tintA = 0.2f;
            Native.PumpFrame();

            Add(FirstColour(half));
            Add(FirstColour(additive));
            Add(FirstColour(bright));
            Add(FirstColour(faded));
            return End();
        }

        // Depth per draw-order position, and a shrinking vertex count.
        public static double[] DepthAndShrink()
        {
            Begin();
            string[] ten = new string[10];
            for (int i = 0; i < ten.Length; ++i)
                ten[i] = "s" + i;
            SkeletonRenderer deep = Make(ten, r => r.depthStep = 0.01f);
            Show(deep, 9, RigScene.Quad("q", s_First));

            SkeletonRenderer shrink = Make(new[] { "a", "b", "c" });
            for (int i = 0; i < 3; ++i)
                Show(shrink, i, RigScene.Quad("q" + i, s_First, 2, 2, 1, 1));
            Native.PumpFrame();
            Add(Drawn(deep).vertices[0].z);

            Show(shrink, 2, null);
            Native.PumpFrame();
            Mesh mesh = Drawn(shrink);
            Vector3[] vertices = mesh.vertices;
            Add(vertices.Length);
            Add(shrink.vertexBuffer.Length);
            Add(vertices[7]);
            Add(vertices[8]);
            Add(vertices[11]);
            Add(mesh.GetTriangles(0).Length);
            int[] triangles = mesh.GetTriangles(0);
            Add(triangles[11], triangles[12], triangles[17]);
            return End();
        }

        // The two meshes in turn, normals only with writeNormals, kept triangles.
        public static double[] Frames()
        {
            Begin();
            SkeletonRenderer renderer = Make(new[] { "a" });
            Show(renderer, 0, RigScene.Quad("q", s_First));
            Native.PumpFrame();
            Add(Drawn(renderer) == renderer.meshB);
            Native.PumpFrame();
            Add(Drawn(renderer) == renderer.meshA);
            Native.PumpFrame();
            Add(Drawn(renderer) == renderer.meshB);
            Add(renderer.meshA.normals.Length);

            SkeletonRenderer normals = Make(new[] { "a", "b" }, r => r.writeNormals = true);
            Show(normals, 0, RigScene.Quad("q", s_First));
            Native.PumpFrame();
            Add(normals.meshA.normals.Length, normals.meshB.normals.Length);
            Add(normals.meshA.normals[3]);
            Add(normals.meshA.vertexCount);
            // Growing to eight vertices writes them again at the new length.
            Show(normals, 1, RigScene.Quad("q2", s_First));
            Native.PumpFrame();
            Add(normals.meshA.normals.Length, normals.meshB.normals.Length);

            // Kept triangles: a quad replaced by a five-vertex mesh of one triangle leaves the
            // list as it was (without keeping it would be 0, 1, 2, 5, 7, 6, 7, 8, 6).
            SkeletonRenderer kept = Make(new[] { "a", "b" }, r => r.keepTriangles = true);
            Show(kept, 0, RigScene.Quad("q0", s_First));
            Show(kept, 1, RigScene.Quad("q1", s_First));
            Native.PumpFrame();
            MeshedAttachment triangle = SkeletonFactory.Mesh("m", 0, 0, 1, 0, 0, 1, 1, 1, 2, 2);
            triangle.meshUVs = new float[] { 0, 0, 1, 0, 0, 1, 1, 1, 0, 0 };
            triangle.triangleIndices = new[] { 0, 1, 2 };
            triangle.drawHandle = ((QuadAttachment)kept.skeletonInstance.slots[0].shownAttachment).drawHandle;
            Show(kept, 0, triangle);
            Native.PumpFrame();
            AddTriangles(Drawn(kept), 0);
            return End();
        }

        sealed class Counter
        {
            public int count;
            public void Count(SkeletonRenderer renderer) { ++count; }
        }

        // Initialize: notices, the old meshes kept and emptied, a missing start skin (the kept
        // meshes destroyed), a missing asset.
        public static double[] Initialization()
        {
            Begin();
            Native.ClearLog();
            SkeletonRenderer renderer = Make(new[] { "a" });
            Counter counter = new Counter();
            renderer.rebuiltHandlers += counter.Count;
            Mesh oldA = renderer.meshA, oldB = renderer.meshB;
            renderer.Initialize();
            Add(counter.count);
            Add(renderer.isReady);
            Native.PumpFrame();
            Add(renderer.meshA == oldA && renderer.meshB == oldB && oldA.vertexCount == 0 && oldB.vertexCount == 0);
            Add(renderer.meshA != null && renderer.meshA.name == RigMessages.FrameMeshName);
            Add((int)renderer.meshA.hideFlags);

            renderer.startSkinName = "missing";
            oldA = renderer.meshA;
            oldB = renderer.meshB;
            Add(Raises<ArgumentException>(() => renderer.Initialize()));
            Add(renderer.isReady);
            Add(counter.count);
            Native.PumpFrame();
            Add(oldA == null && oldB == null && renderer.meshA == null);

            // No asset: silent unless asked to report.
            renderer.setupAsset = null;
            renderer.Initialize();
            Add(renderer.isReady);
            Add(Native.LogCount());
            renderer.reportMissingAsset = true;
            renderer.Initialize();
            Add(Native.LogCount());
            Add(Native.LogLevel(0));
            Add(Native.LogContext(0) == renderer.GetInstanceID());
            return End();
        }
    }
}
