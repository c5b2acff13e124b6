using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class GeometryFixtures
    {
        // Roots "flat" at (2, 3), angle 0, and "turned" at (10, 20), angle 90, in an instance
        // at (10, 20); slot i hangs on bone i.
        static SkelInstance TwoBones()
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup flat = SkeletonFactory.AddBone(setup, "flat", null, 2, 3);
            SkelBoneSetup turned = SkeletonFactory.AddBone(setup, "turned", null, 10, 20, 90);
            SkeletonFactory.AddSlot(setup, "onFlat", flat);
            SkeletonFactory.AddSlot(setup, "onTurned", turned);
            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.originX = 10;
            skeleton.originY = 20;
            skeleton.RefreshWorldTransforms();
            return skeleton;
        }

        public static double[] Quads()
        {
            Begin();
            QuadAttachment quad = new QuadAttachment("q");
            Add(quad.cornerOffsets);
            quad.SetCornerUVs(0, 0, 1, 1, false);
            Add(quad.cornerUVs);
            quad.SetCornerUVs(0, 0, 1, 1, true);
            Add(quad.cornerUVs);
            Add(quad.scaleX, quad.scaleY, quad.tintR, quad.tintG, quad.tintB, quad.tintA);

            Add(SkeletonFactory.Quad("whole", 100, 50).cornerOffsets);
            QuadAttachment trimmed = SkeletonFactory.Quad("trimmed", 100, 50);
            trimmed.pieceWidth = 80;
            trimmed.pieceHeight = 40;
            trimmed.pieceOffsetX = 10;
            trimmed.pieceOffsetY = 5;
            trimmed.RefreshCornerOffsets();
            Add(trimmed.cornerOffsets);
            // Scaled (2, 0.5), turned 90 degrees about its centre at (5, -3).
            QuadAttachment turned = SkeletonFactory.Quad("turned", 20, 10, 5, -3, 90);
            turned.scaleX = 2;
            turned.scaleY = 0.5f;
            turned.RefreshCornerOffsets();
            Add(turned.cornerOffsets);

            // The whole quad on the turned bone, into an array longer than eight.
            float[] output = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
            SkelInstance skeleton = TwoBones();
            SkeletonFactory.Quad("whole", 100, 50).FillWorldVertices(skeleton.bones[1], output);
            Add(output);
            return End();
        }

        public static double[] Meshes()
        {
            Begin();
            SkelInstance skeleton = TwoBones();
            SkelSlot onFlat = skeleton.slots[0];
            MeshedAttachment mesh = SkeletonFactory.Mesh("mesh", 0, 0, 1, 0, 0, 1);
            float[] output = new float[6];
            mesh.FillWorldVertices(onFlat, output);
            Add(output);
            // A deform replaces the positions only when it is complete.
            onFlat.deformVertices = new float[] {5, 5, 6, 5, 5, 6};
            onFlat.deformCount = 5;
            mesh.FillWorldVertices(onFlat, output);
            Add(output);
            onFlat.deformCount = 6;
            mesh.FillWorldVertices(onFlat, output);
            Add(output);

            // Vertex 0: (2, 3) on flat at 0.25 and (-1, 4) on turned at 0.75; vertex 1: (0, 0)
            // on turned at 1.
            WeightedMeshAttachment weighted = SkeletonFactory.WeightedMesh(
                "weighted", new float[] {0, 2, 3, 0.25f, 1, -1, 4, 0.75f}, new float[] {1, 0, 0, 1});
            Add(weighted.boneRefs.Length, weighted.boneWeights.Length);
            onFlat.deformCount = 0;
            output = new float[4];
            weighted.FillWorldVertices(onFlat, output);
            Add(output);
            // Any deform count switches the weighted deform on: offsets per (vertex, bone), in
            // that bone's space.
            onFlat.deformVertices = new float[] {0, 0, 0, 0, 1, 0};
            onFlat.deformCount = 1;
            weighted.FillWorldVertices(onFlat, output);
            Add(output);
            return End();
        }

        public static double[] MeshUVs()
        {
            Begin();
            MeshedAttachment mesh = new MeshedAttachment("mesh");
            Add(mesh.meshUVs == null && mesh.meshVertices == null && mesh.pieceUVs == null);
            mesh.pieceU = 0.25f;
            mesh.pieceV = 0.5f;
            mesh.pieceU2 = 0.75f;
            mesh.pieceV2 = 1;
            mesh.pieceUVs = new float[] {0, 0, 1, 1, 0.5f, 0.25f};
            mesh.RefreshMeshUVs();
            float[] first = mesh.meshUVs;
            Add(first);
            mesh.pieceRotated = true;
            mesh.RefreshMeshUVs();
            Add(mesh.meshUVs == first);
            Add(mesh.meshUVs);
            mesh.pieceUVs = new float[] {0, 0};
            mesh.RefreshMeshUVs();
            Add(mesh.meshUVs.Length);

            WeightedMeshAttachment weighted = new WeightedMeshAttachment("weighted");
            weighted.pieceU2 = weighted.pieceV2 = 0.5f;
            weighted.pieceUVs = new float[] {1, 0.5f};
            weighted.RefreshMeshUVs();
            Add(weighted.meshUVs);
            return End();
        }
    }
}
