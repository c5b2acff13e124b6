using System.Collections.Generic;
using Rig;
using RigTesting;

namespace RigBenchmarks
{
    // Animations on the frame rig's 60 bones: 150 curve tracks (a rotation and a move per
    // bone, a scale on every other bone) of 40 keys, every interval a bezier. Every value
    // follows from the indices, so the native transcription builds the same data. Passes run
    // kFrames frames at 60 per second, looping through the 1.95 s animation.
    public static class AnimationLoops
    {
        public const int kFrames = 1000;
        public const int TrackCount = 150;
        public const int KeyCount = 40;
        public const float KeyStep = 0.05f;
        public const float FrameTime = 1 / 60f;
        // Frames in one pose cycle: the times run past the duration and wrap.
        public const int CycleFrames = 240;
        // Long enough that the crossfade never ends in a benchmark run.
        public const float LongFade = 100000;

        static readonly FrameRig s_PoseRig = new FrameRig();
        static readonly Animation s_Walk = Build("walk", 0);
        static int s_Frame;

        static readonly FrameRig s_StateRig = new FrameRig();
        static readonly Animation s_Run = Build("run", 1);
        static AnimationState s_State;

        // Variant 0 and 1 differ in every key value and curve.
        public static Animation Build(string name, int variant)
        {
            List<IKeyTrack> tracks = new List<IKeyTrack>(TrackCount);
            for (int t = 0; t < TrackCount; ++t)
            {
                int bone = t < 120 ? t % FrameRig.BoneCount : (t - 120) * 2;
                CurveKeyTrack curves;
                if (t < 60)
                {
                    RotateKeyTrack rotate = new RotateKeyTrack(KeyCount);
                    rotate.boneIndex = bone;
                    for (int k = 0; k < KeyCount; ++k)
                        rotate.SetKey(k, k * KeyStep, (t * 13 + k * 29 + variant * 7) % 90 - 45);
                    curves = rotate;
                }
                else
                {
                    MoveKeyTrack move = t < 120 ? new MoveKeyTrack(KeyCount) : new ScaleKeyTrack(KeyCount);
                    move.boneIndex = bone;
                    for (int k = 0; k < KeyCount; ++k)
                    {
                        if (t < 120)
                            move.SetKey(k, k * KeyStep, (t + k + variant) % 9 - 4, (t * 3 + k) % 7 - 3);
                        else
                            move.SetKey(k, k * KeyStep, 1 + ((t + k + variant) % 5) * 0.05f,
                                        1 - ((t + 2 * k) % 4) * 0.05f);
                    }
                    curves = move;
                }
                for (int k = 0; k < KeyCount - 1; ++k)
                    curves.MakeBezier(k, 0.1f + ((k + variant) % 4) * 0.1f, (t % 3) * 0.1f, 0.9f - (k % 3) * 0.1f,
                                      1 - (t % 4) * 0.1f);
                tracks.Add(curves);
            }
            return new Animation(name, tracks, (KeyCount - 1) * KeyStep);
        }

        public static float PoseTime(int frame)
        {
            return (frame % CycleFrames) * FrameTime;
        }

        public static double Poses()
        {
            SkelInstance skeleton = s_PoseRig.skeleton;
            for (int i = 0; i < kFrames; ++i)
            {
                int frame = s_Frame++;
                s_Walk.Pose(skeleton, PoseTime(frame - 1), PoseTime(frame), true, null);
            }
            return skeleton.bones[0].angle;
        }

        // The bones' local pose after frames poses of a new rig, for the native comparison.
        public static double PoseChecksum(int frames)
        {
            FrameRig rig = new FrameRig();
            Animation walk = Build("walk", 0);
            for (int frame = 0; frame < frames; ++frame)
                walk.Pose(rig.skeleton, PoseTime(frame - 1), PoseTime(frame), true, null);
            double sum = 0;
            foreach (SkelBone bone in rig.skeleton.bones)
                sum += (double)bone.angle + bone.offsetX + bone.offsetY + bone.scaleX + bone.scaleY;
            return sum;
        }

        // trackCount looping tracks, walk and run in turn, without a crossfade; with
        // crossfade, one track fading from walk to run for the whole run.
        public static void StartState(int trackCount, bool crossfade)
        {
            CrossfadeTable table = new CrossfadeTable(s_StateRig.skeleton.setup);
            table.SetFade(s_Walk, s_Run, LongFade);
            s_State = new AnimationState(table);
            s_StateRig.skeleton.ResetToSetup();
            if (crossfade)
            {
                s_State.SetAnimationClip(0, s_Walk, true);
                s_State.Advance(0.5f);
                s_State.PoseSkeleton(s_StateRig.skeleton);
                s_State.SetAnimationClip(0, s_Run, true);
                return;
            }
            for (int i = 0; i < trackCount; ++i)
                s_State.SetAnimationClip(i, i % 2 == 0 ? s_Walk : s_Run, true);
        }

        public static double StateFrames()
        {
            AnimationState state = s_State;
            SkelInstance skeleton = s_StateRig.skeleton;
            for (int i = 0; i < kFrames; ++i)
            {
                state.Advance(FrameTime);
                state.PoseSkeleton(skeleton);
            }
            return skeleton.bones[0].angle;
        }
    }
}
