using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class PartFixtures
    {
        public static double[] Parts()
        {
            Begin();
            Material[] materials = { RigScene.PageMaterial("one"), RigScene.PageMaterial("two"),
                                     RigScene.PageMaterial("three") };
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null);
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            for (int i = 0; i < 3; ++i)
                SkeletonFactory.AddSlot(setup, "s" + i, root);
            SkeletonRenderer skeleton = RigScene.RendererObject("skeleton").AddComponent<SkeletonRenderer>();
            skeleton.setupAsset = RigScene.CodeSkeleton(setup);
            skeleton.Initialize();
            skeleton.skeletonInstance.RefreshWorldTransforms();
            QuadAttachment[] quads = new QuadAttachment[3];
            for (int i = 0; i < 3; ++i)
            {
                quads[i] = RigScene.Quad("q" + i, materials[i]);
                skeleton.skeletonInstance.slots[i].shownAttachment = quads[i];
            }

            SkeletonPartRenderer[] parts = new SkeletonPartRenderer[3];
            for (int i = 0; i < 3; ++i)
            {
                GameObject child = new GameObject("part " + i);
                child.transform.parent = skeleton.transform;
                child.AddComponent<MeshFilter>();
                child.AddComponent<MeshRenderer>();
                parts[i] = child.AddComponent<SkeletonPartRenderer>();
                parts[i].submeshIndex = i;
                parts[i].sortOrder = 10 * i;
            }
            Native.PumpFrame();
            Native.PumpFrame();
            // Each part draws the skeleton's current mesh with only its own material.
            for (int i = 0; i < 3; ++i)
            {
                Renderer own = parts[i].GetComponent<Renderer>();
                Material[] drawn = own.sharedMaterials;
                bool onlyOwn = drawn.Length == 3;
                for (int j = 0; j < drawn.Length; ++j)
                    onlyOwn &= j == i ? drawn[j] == materials[i] : drawn[j] == null;
                Add(own.enabled && onlyOwn);
            }
            Add(parts[0].GetComponent<MeshFilter>().sharedMesh ==
                skeleton.GetComponent<MeshFilter>().sharedMesh);

            // Down to two submeshes: part 2 goes dark until the third returns.
            skeleton.skeletonInstance.slots[2].shownAttachment = null;
            Native.PumpFrame();
            Native.PumpFrame();
            Add(parts[2].GetComponent<Renderer>().enabled);
            Add(parts[1].GetComponent<Renderer>().enabled);
            skeleton.skeletonInstance.slots[2].shownAttachment = quads[2];
            Native.PumpFrame();
            Native.PumpFrame();
            Add(parts[2].GetComponent<Renderer>().enabled);

            // The sorting order is written every frame.
            Renderer second = parts[1].GetComponent<Renderer>();
            second.sortingOrder = 3;
            Native.PumpFrame();
            Add(second.sortingOrder);
            return End();
        }
    }
}
