using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class TrackerFixtures
    {
        // A renderer whose root bone sits at (3, 4) turned by 30 degrees.
        static SkeletonRenderer MakeSkeleton(string name)
        {
            SkelSetup setup = new SkelSetup();
            SkeletonFactory.AddBone(setup, "root", null, 3, 4, 30);
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            SkeletonRenderer renderer = RigScene.RendererObject(name).AddComponent<SkeletonRenderer>();
            renderer.setupAsset = RigScene.CodeSkeleton(setup);
            renderer.Initialize();
            renderer.skeletonInstance.RefreshWorldTransforms();
            return renderer;
        }

        static BoneTracker MakeTracker(SkeletonRenderer source, Transform parent, string bone)
        {
            GameObject follower = new GameObject("follower");
            if (parent != null)
                follower.transform.parent = parent;
            BoneTracker tracker = follower.AddComponent<BoneTracker>();
            tracker.trackedBoneName = bone;
            tracker.Source = source;
            return tracker;
        }

        static bool Near(float value, float expected)
        {
            return Mathf.Abs(value - expected) < 1e-3f;
        }

        public static double[] Follow()
        {
            Begin();
            Native.ClearLog();
            SkeletonRenderer skeleton = MakeSkeleton("skeleton");
            BoneTracker child = MakeTracker(skeleton, skeleton.transform, "root");
            Native.PumpFrame();
            Add(child.isReady);
            Add(child.transform.localPosition);
            Add(Near(child.transform.localEulerAngles.z, 30));

            skeleton.skeletonInstance.mirrorX = true;
            Native.PumpFrame();
            Add(Near(child.transform.localEulerAngles.z, 330));

            // Elsewhere: through the skeleton object's transform, at (10, 0, 0) turned by 90.
            SkeletonRenderer turned = MakeSkeleton("turned");
            turned.transform.position = new Vector3(10, 0, 0);
            turned.transform.rotation = Quaternion.Euler(0, 0, 90);
            BoneTracker elsewhere = MakeTracker(turned, null, "root");
            Native.PumpFrame();
            Vector3 p = elsewhere.transform.position;
            Add(Near(p.x, 6) && Near(p.y, 3) && Near(p.z, 0));
            Add(Near(elsewhere.transform.eulerAngles.z, 120));

            // An unknown bone: one error per frame, nothing moves.
            BoneTracker lost = MakeTracker(skeleton, skeleton.transform, "nobody");
            lost.transform.localPosition = new Vector3(1, 2, 3);
            Native.ClearLog();
            Native.PumpFrame();
            Native.PumpFrame();
            Add(Native.LogCount());
            Add(Native.LogText(0) == RigMessages.TrackedBoneNotFound + "nobody");
            Add(Native.LogContext(0) == lost.GetInstanceID());
            Add(lost.transform.localPosition);
            return End();
        }
    }
}
