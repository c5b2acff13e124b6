using System;
using System.Collections.Generic;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class KeyTrackFixtures
    {
        // Records the window each pose hands it.
        sealed class WindowTrack : IKeyTrack
        {
            public readonly List<float> windows = new List<float>();

            public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
            {
                windows.Add(lastTime);
                windows.Add(time);
            }
        }

        // One root bone (setup angle 0, offset (5, 0), scale (2, 1)) with slots s0, s1, s2 and
        // a reach constraint on it.
        static SkelInstance Skeleton()
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 5);
            root.scaleX = 2;
            SkelBoneSetup target = SkeletonFactory.AddBone(setup, "target", null);
            for (int i = 0; i < 3; ++i)
                SkeletonFactory.AddSlot(setup, "s" + i, root);
            SkeletonFactory.AddReach(setup, "reach", target, root);
            AttachmentSet defaults = SkeletonFactory.Set(setup, "default");
            setup.defaultSet = defaults;
            defaults.Put(0, "a", new QuadAttachment("a"));
            return new SkelInstance(setup);
        }

        // Curve storage and lookup.
        public static double[] Curves()
        {
            Begin();
            RotateKeyTrack one = new RotateKeyTrack(1);
            Add(one.curveData.Length, one.KeyCount);
            RotateKeyTrack three = new RotateKeyTrack(3);
            Add(three.curveData.Length, three.KeyCount);
            bool zeros = true;
            foreach (float value in three.curveData)
                zeros &= value == 0;
            Add(zeros);

            three.MakeBezier(0, 0.5f, 0, 0.5f, 1);
            for (int i = 0; i < 19; ++i)
                Add(three.curveData[i]);
            Add(three.CurvePercent(0, 0.5f), three.CurvePercent(0, 0.05f), three.CurvePercent(0, 0.95f));
            Add(three.curveData[19] == 0);

            three.MakeBezier(1, 0, 0, 1, 1);
            Add(three.CurvePercent(1, 0.3f), three.CurvePercent(1, 0.75f), three.CurvePercent(1, 0.95f));
            three.MakeStepped(1);
            Add(three.CurvePercent(1, 0.3f), three.CurvePercent(1, 1));
            three.MakeLinear(1);
            Add(three.CurvePercent(1, 1.5f), three.CurvePercent(1, -0.5f));
            Add(Raised<IndexOutOfRangeException>(() => three.MakeBezier(2, 0.5f, 0, 0.5f, 1)) != null);
            return End();
        }

        // The bisection against fixed key times, and against the linear scan over random
        // ascending arrays.
        public static double[] KeySearch()
        {
            Begin();
            float[] times = {0, 1, 2, 3};
            Add(Animation.SeekKey(times, 0.5f), Animation.SeekKey(times, 1), Animation.SeekKey(times, 1.5f),
                Animation.SeekKey(times, 2.5f));
            Add(Animation.SeekKeyStride(new float[] {0, 9, 1, 9}, 0.99f, 2),
                Animation.SeekKeyStride(new float[] {0, 9, 9, 1, 9, 9}, 0, 3));
            Add(Animation.ScanKey(times, 3, 1));

            Random random = new Random(128);
            int[] strides = {1, 2, 3, 5};
            int mismatches = 0, checks = 0;
            for (int round = 0; round < 400; ++round)
            {
                int stride = strides[round % strides.Length];
                int keys = 2 + random.Next(49);
                float[] values = new float[keys * stride];
                float time = (float)random.NextDouble();
                for (int k = 0; k < keys; ++k)
                {
                    // Now and then two keys share a time.
                    if (k > 0 && random.Next(8) != 0)
                        time += (float)random.NextDouble() + 0.001f;
                    for (int j = 0; j < stride; ++j)
                        values[k * stride + j] = j == 0 ? time : (float)random.NextDouble() * 100;
                }
                float first = values[0], last = values[values.Length - stride];
                if (!(last > first))
                    continue;
                for (int probe = 0; probe < 20; ++probe)
                {
                    float target = probe < keys - 1 ? values[probe * stride]
                                                    : first + (float)random.NextDouble() * (last - first);
                    if (target >= last)
                        continue;
                    int expected = Animation.ScanKey(values, target, stride);
                    ++checks;
                    if (Animation.SeekKeyStride(values, target, stride) != expected)
                        ++mismatches;
                    if (stride == 1 && Animation.SeekKey(values, target) != expected)
                        ++mismatches;
                }
            }
            Add(mismatches);
            Add(checks > 4000);
            return End();
        }

        // The times Pose hands its tracks.
        public static double[] Looping()
        {
            Begin();
            SkelInstance skeleton = Skeleton();
            WindowTrack track = new WindowTrack();
            Animation animation = new Animation("A", new List<IKeyTrack> {track}, 2);
            animation.Pose(skeleton, 4.5f, 5, true, null);
            animation.Pose(skeleton, -1, 0.3f, true, null);
            animation.PoseMixed(skeleton, 4.5f, 5, false, null, 0.5f);
            animation.duration = 0;
            animation.Pose(skeleton, 4.5f, 5, true, null);
            Add(track.windows.ToArray());
            Add(RaisesNull(() => animation.Pose(null, 0, 1, true, null), "skeleton"));
            Add(track.windows.Count);
            return End();
        }

        // The three value tracks of a bone.
        public static double[] BoneValues()
        {
            Begin();
            SkelInstance skeleton = Skeleton();
            SkelBone bone = skeleton.bones[0];
            RotateKeyTrack rotate = new RotateKeyTrack(2);
            rotate.SetKey(0, 0, 170);
            rotate.SetKey(1, 1, -170);
            bone.angle = 0;
            rotate.Pose(skeleton, -1, 0.5f, null, 1);
            Add(bone.angle);

            RotateKeyTrack single = new RotateKeyTrack(2);
            single.SetKey(0, 0, 0);
            single.SetKey(1, 1, 10);
            bone.angle = 350;
            single.Pose(skeleton, -1, 1, null, 1);
            Add(bone.angle);
            single.SetKey(1, 1, 90);
            bone.angle = 0;
            single.Pose(skeleton, -1, 2, null, 0.5f);
            Add(bone.angle);
            foreach (float far in new float[] { 540, -540, 1e10f, -3.4e38f })
            {
                single.SetKey(1, 1, far);
                bone.angle = 0;
                single.Pose(skeleton, -1, 1, null, 1);
                Add(bone.angle);
            }

            MoveKeyTrack move = new MoveKeyTrack(2);
            move.SetKey(0, 0, 0, 0);
            move.SetKey(1, 1, 2, 4);
            move.Pose(skeleton, -1, 1, null, 1);
            Add(bone.offsetX, bone.offsetY);
            move.Pose(skeleton, -1, 0.25f, null, 1);
            Add(bone.offsetX, bone.offsetY);

            ScaleKeyTrack scale = new ScaleKeyTrack(2);
            scale.SetKey(0, 0, 1, 1);
            scale.SetKey(1, 1, 0.5f, 0);
            scale.Pose(skeleton, -1, 1, null, 1);
            Add(bone.scaleX, bone.scaleY);

            // Before the first key nothing is written, whatever alpha is.
            rotate.SetKey(0, 0.5f, 170);
            move.SetKey(0, 0.5f, 0, 0);
            scale.SetKey(0, 0.5f, 1, 1);
            bone.angle = 7;
            bone.offsetX = 7;
            bone.scaleX = 7;
            rotate.Pose(skeleton, -1, 0.25f, null, 1);
            move.Pose(skeleton, -1, 0.25f, null, 0.5f);
            scale.Pose(skeleton, -1, 0.25f, null, 2);
            Add(bone.angle, bone.offsetX, bone.scaleX);
            return End();
        }

        // Flip windows, posed one after another as an entry would be (the flag carries over).
        public static double[] Flips()
        {
            Begin();
            SkelInstance skeleton = Skeleton();
            SkelBone bone = skeleton.bones[0];
            FlipKeyTrackA flip = new FlipKeyTrackA(2);
            flip.SetKey(0, 0, true);
            flip.SetKey(1, 1, false);
            float[] windows = {-1, 0.5f, 0.5f, 0.8f, 0.8f, 1.2f, 1.9f, 0.1f};
            for (int i = 0; i < windows.Length; i += 2)
            {
                // Marks what the pose writes: 2 means nothing was written.
                bool before = bone.mirrorX;
                flip.Pose(skeleton, windows[i], windows[i + 1], null, 1);
                Add(bone.mirrorX == before ? 2 : bone.mirrorX ? 1 : 0);
            }
            // A window starting at a key time does not apply that key again.
            bone.mirrorX = false;
            flip.Pose(skeleton, 0, 0.5f, null, 1);
            Add(bone.mirrorX);

            FlipKeyTrackA late = new FlipKeyTrackA(2);
            late.SetKey(0, 0.5f, true);
            late.SetKey(1, 1.5f, false);
            bone.mirrorX = true;
            late.Pose(skeleton, 1.2f, 0.1f, null, 1);
            Add(bone.mirrorX);
            bone.mirrorX = true;
            late.Pose(skeleton, 1.9f, 0.1f, null, 1);
            Add(bone.mirrorX);

            FlipKeyTrackB vertical = new FlipKeyTrackB(1);
            vertical.SetKey(0, 0, true);
            bone.mirrorX = false;
            bone.mirrorY = false;
            vertical.Pose(skeleton, -1, 0, null, 1);
            Add(bone.mirrorX);
            Add(bone.mirrorY);
            Add(vertical.KeyCount);
            return End();
        }

        // Colour, attachment, event, draw-order, deform and reach tracks.
        public static double[] SlotTracks()
        {
            Begin();
            SkelInstance skeleton = Skeleton();
            SkelSlot slot = skeleton.slots[0];
            TintKeyTrack tint = new TintKeyTrack(1);
            tint.SetKey(0, 0, 0, 0, 0, 0);
            foreach (float alpha in new[] {0.5f, 1, 3, float.NaN})
            {
                slot.tintR = slot.tintG = slot.tintB = slot.tintA = 1;
                tint.Pose(skeleton, -1, 0, null, alpha);
                Add(slot.tintR, slot.tintA);
            }

            AttachmentKeyTrack shown = new AttachmentKeyTrack(2);
            shown.SetKey(0, 0, "a");
            shown.SetKey(1, 1, null);
            Attachment marker = new QuadAttachment("marker");
            float[] windows = {-1, 0.5f, 0.5f, 0.7f, 0.7f, 1};
            for (int i = 0; i < windows.Length; i += 2)
            {
                slot.shownAttachment = marker;
                shown.Pose(skeleton, windows[i], windows[i + 1], null, 1);
                Add(slot.shownAttachment == marker ? 2 : slot.shownAttachment == null ? 0 : 1);
            }
            shown.attachmentNames[0] = "missing";
            shown.Pose(skeleton, -1, 0, null, 1);
            Add(slot.shownAttachment == null);

            EventKeyTrack events = new EventKeyTrack(4);
            Event e0 = new Event(null), e1 = new Event(null), e2 = new Event(null), e3 = new Event(null);
            events.SetKey(0, 0, e0);
            events.SetKey(1, 0.5f, e1);
            events.SetKey(2, 0.5f, e2);
            events.SetKey(3, 1, e3);
            List<Event> fired = new List<Event>();
            events.Pose(skeleton, 0, 0.5f, fired, 1);
            Add(fired.Count == 2 && fired[0] == e1 && fired[1] == e2);
            fired.Clear();
            events.Pose(skeleton, 0.9f, 0.1f, fired, 1);
            Add(fired.Count == 2 && fired[0] == e3 && fired[1] == e0);
            fired.Clear();
            events.Pose(skeleton, 1, 1.5f, fired, 1);
            events.Pose(skeleton, -1, 1, null, 1);
            Add(fired.Count);

            DrawOrderKeyTrack order = new DrawOrderKeyTrack(2);
            order.SetKey(0, 0, new[] {2, 0, 1});
            order.SetKey(1, 1, null);
            order.Pose(skeleton, -1, 0.5f, null, 1);
            List<SkelSlot> drawn = skeleton.slotDrawOrder;
            Add(drawn[0] == skeleton.slots[2] && drawn[1] == skeleton.slots[0] && drawn[2] == skeleton.slots[1]);
            order.Pose(skeleton, -1, 1, null, 1);
            Add(drawn.Count == 3 && drawn[0] == skeleton.slots[0] && drawn[2] == skeleton.slots[2]);

            // Deform: another attachment shown writes nothing, not even the count.
            MeshedAttachment mesh = SkeletonFactory.Mesh("mesh", 0, 0, 4, 0, 4, 4);
            DeformKeyTrack deform = new DeformKeyTrack(2);
            deform.attachment = mesh;
            deform.SetKey(0, 0, new float[] {0, 0, 0, 0});
            deform.SetKey(1, 1, new float[] {4, 8, 12, 16});
            slot.shownAttachment = marker;
            slot.deformCount = 3;
            deform.Pose(skeleton, -1, 0.5f, null, 0.5f);
            Add(slot.deformCount, slot.deformVertices.Length);
            // The first pose into a buffer of another length replaces, whatever alpha is.
            slot.shownAttachment = mesh;
            slot.deformVertices = new float[] {100, 100};
            deform.Pose(skeleton, -1, 0.5f, null, 0.5f);
            Add(slot.deformCount);
            Add(slot.deformVertices);
            // Then it blends.
            deform.Pose(skeleton, -1, 1, null, 0.5f);
            Add(slot.deformVertices);
            deform.Pose(skeleton, -1, -0.5f, null, 1);
            Add(slot.deformCount);

            // Reach: the mix blends, the bend sign jumps to the key.
            ReachConstraint reach = skeleton.reachConstraints[0];
            ReachMixKeyTrack mix = new ReachMixKeyTrack(2);
            mix.SetKey(0, 0, 1, 1);
            mix.SetKey(1, 1, 0, -1);
            reach.mix = 1;
            reach.bendSign = 1;
            mix.Pose(skeleton, -1, 1, null, 0.5f);
            Add(reach.mix, reach.bendSign);
            mix.Pose(skeleton, -1, 0.5f, null, 1);
            Add(reach.mix, reach.bendSign);
            return End();
        }
    }
}
