using System;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class AllocationFixtures
    {
        const int kRounds = 10000;

        // After a warm-up, steady frames of every per-frame operation allocate nothing: the
        // collector never runs, and the thread's allocated bytes stay as they were.
        public static double[] SteadyFrames()
        {
            Begin();
            FrameRig rig = new FrameRig();
            // The plain mesh kind beside the frame's quads, weighted mesh and hit polygons.
            SkelSlot meshSlot = rig.skeleton.slots[FrameRig.SlotCount - 1];
            MeshedAttachment mesh = SkeletonFactory.Mesh("mesh", 0, 0, 4, 0, 4, 4, 0, 4);
            meshSlot.shownAttachment = mesh;
            float[] meshVertices = new float[8];
            for (int i = 0; i < 100; ++i)
            {
                rig.Frame();
                mesh.FillWorldVertices(meshSlot, meshVertices);
            }

            int collections = GC.CollectionCount(0);
            long allocated = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < kRounds; ++i)
            {
                rig.Frame();
                mesh.FillWorldVertices(meshSlot, meshVertices);
            }
            Add(GC.GetAllocatedBytesForCurrentThread() - allocated);
            Add(GC.CollectionCount(0) - collections);
            Add(rig.hitBounds.hitPolygons.Count);
            return End();
        }
    }
}
