using System;
using System.Collections.Generic;
using Rig;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class AnimationFixtures
    {
        // walk moves root from x 5 to 10 over one second; idle is empty.
        const string kSkeleton = "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}]," +
                                 "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}}," +
                                 "'motions':{'walk':{'bones':{'root':{'moves':[{'t':0,'x':5},{'t':1,'x':10}]}}}," +
                                 "'idle':{}}}";

        static RigSkeletonAsset MakeAsset()
        {
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            return RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), kSkeleton);
        }

        static SkeletonAnimation Make(string preset)
        {
            SkeletonAnimation animation = RigScene.RendererObject("animated").AddComponent<SkeletonAnimation>();
            animation.currentAnimationName = preset;
            animation.setupAsset = MakeAsset();
            animation.Initialize();
            return animation;
        }

        public static double[] CurrentAnimation()
        {
            Begin();
            // A preset name: posed at time 0 after Initialize.
            SkeletonAnimation preset = Make("walk");
            Add(preset.CurrentAnimation == "walk");
            Add(preset.skeletonInstance.bones[0].offsetX);
            Add(preset.animationState.CurrentEntry(0).appliedTime);

            // The same name does not restart, even once the track has ended.
            // The step past the end completes the pass; the next one clears the track.
            preset.AdvanceState(2);
            preset.AdvanceState(0);
            Add(preset.CurrentAnimation == null);
            preset.CurrentAnimation = "walk";
            Add(preset.CurrentAnimation == null);

            // An empty name clears track 0.
            preset.CurrentAnimation = "idle";
            Add(preset.CurrentAnimation == "idle");
            preset.CurrentAnimation = "";
            Add(preset.CurrentAnimation == null);

            // Written before a successful Initialize: kept, and started by Initialize.
            SkeletonAnimation early = RigScene.RendererObject("early").AddComponent<SkeletonAnimation>();
            early.CurrentAnimation = "walk";
            Add(early.currentAnimationName == "walk" && early.animationState == null);
            early.setupAsset = MakeAsset();
            early.Initialize();
            Add(early.CurrentAnimation == "walk");

            // A start set the skeleton lacks: Initialize raises once, and the component stays
            // not ready, so its frames do nothing rather than fail.
            SkeletonAnimation unset = RigScene.RendererObject("unset").AddComponent<SkeletonAnimation>();
            unset.currentAnimationName = "walk";
            unset.startSkinName = "absent";
            unset.setupAsset = MakeAsset();
            Add(RaisesWith<ArgumentException>(() => unset.Initialize(), RigMessages.AttachmentSetNotFound + "absent"));
            Add(!unset.isReady && unset.skeletonInstance == null && unset.animationState == null);
            unset.Update();
            unset.LateUpdate();
            Add(unset.meshA == null);
            return End();
        }

        public static double[] Stepping()
        {
            Begin();
            SkeletonAnimation animation = Make("walk");
            animation.playbackSpeed = 2;
            float clock = animation.skeletonInstance.clock;
            animation.AdvanceState(0.016f);
            Add(animation.animationState.CurrentEntry(0).trackTime);
            Add(animation.skeletonInstance.clock - clock);

            // Handler order, and what each sees of the world pose.
            List<string> calls = new List<string>();
            animation.localPoseHandlers += a =>
            {
                calls.Add("local");
                a.skeletonInstance.bones[0].offsetX = 7;
            };
            animation.worldPoseHandlers += a =>
            {
                calls.Add("world " + a.skeletonInstance.bones[0].worldX);
                a.skeletonInstance.bones[0].offsetX = 9;
            };
            animation.frameDoneHandlers += a => calls.Add("done " + a.skeletonInstance.bones[0].worldX);
            animation.AdvanceState(0.016f);
            Add(string.Join(",", calls.ToArray()) == "local,world 7,done 9");

            // Without world handlers the frame-done handler sees the one refresh after the local pose.
            calls.Clear();
            animation.worldPoseHandlers = null;
            animation.AdvanceState(0.016f);
            Add(string.Join(",", calls.ToArray()) == "local,done 7");

            // Update advances by the frame time times the speed.
            float before = animation.animationState.CurrentEntry(0).trackTime;
            Native.PumpFrame();
            float step = animation.animationState.CurrentEntry(0).trackTime - before;
            Add(Time.deltaTime > 0 && Mathf.Abs(step - Time.deltaTime * 2) < 1e-5f);
            return End();
        }
    }
}
