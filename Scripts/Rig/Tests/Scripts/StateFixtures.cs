using System;
using System.Collections.Generic;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class StateFixtures
    {
        // Logs every pose of its animation: "A@0.5", "A<0.3" for a crossfade source (posed
        // without an event list).
        sealed class PoseLog : IKeyTrack
        {
            readonly string m_Name;
            readonly List<string> m_Log;

            public PoseLog(string name, List<string> log)
            {
                m_Name = name;
                m_Log = log;
            }

            public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
            {
                m_Log.Add(m_Name + (firedEvents == null ? "<" : "@") + time.ToString("0.###"));
            }
        }

        // Animations A, B, C (1 s each, each logging its poses; A has an event "evt" at 0.5)
        // of one setup, a state on its table and a notice recorder on the state.
        sealed class Stage
        {
            public readonly SkelSetup setup = new SkelSetup();
            public readonly List<string> poses = new List<string>();
            public readonly Animation a, b, c;
            public readonly CrossfadeTable table;
            public readonly AnimationState state;
            public readonly NoticeRecorder notices = new NoticeRecorder();
            public readonly SkelInstance skeleton;
            public readonly List<string> frames = new List<string>();

            public Stage()
            {
                SkeletonFactory.AddBone(setup, "root", null);
                EventKeyTrack events = new EventKeyTrack(1);
                events.SetKey(0, 0.5f, new Event(new EventSetup("evt")));
                a = Add("A", events);
                b = Add("B");
                c = Add("C");
                table = new CrossfadeTable(setup);
                state = new AnimationState(table);
                notices.Listen(state);
                skeleton = new SkelInstance(setup);
            }

            Animation Add(string name, params IKeyTrack[] more)
            {
                List<IKeyTrack> tracks = new List<IKeyTrack> {new PoseLog(name, poses)};
                tracks.AddRange(more);
                Animation animation = new Animation(name, tracks, 1);
                setup.animations.Add(animation);
                return animation;
            }

            // One frame; its line lists the notices of Advance, then the poses and the notices
            // of PoseSkeleton.
            public void Frame(float delta)
            {
                state.Advance(delta);
                string advanced = notices.Take();
                state.PoseSkeleton(skeleton);
                string posed = string.Join(" ", poses.ToArray());
                poses.Clear();
                frames.Add(advanced + " / " + (posed.Length == 0 ? "-" : posed) + " / " + notices.Take());
            }

            public void Note(string text)
            {
                frames.Add(text);
            }
        }

        public static string[] Sequences()
        {
            List<string> all = new List<string>();

            Stage looping = new Stage();
            looping.notices.Listen(looping.state.SetAnimationClip(0, looping.b, true));
            looping.notices.Take();
            for (int i = 0; i < 3; ++i)
                looping.Frame(0.4f);
            all.Add("looping: " + string.Join(" ; ", looping.frames.ToArray()));

            Stage once = new Stage();
            once.notices.Listen(once.state.SetAnimationClip(0, once.a, false));
            once.Note(once.notices.Take());
            once.Frame(0.9f);
            once.Frame(0.15f);
            once.Frame(0.1f);
            once.Note(once.state.CurrentEntry(0) == null ? "empty" : "still playing");
            all.Add("once: " + string.Join(" ; ", once.frames.ToArray()));

            Stage queued = new Stage();
            queued.table.SetFade(queued.a, queued.b, 0.2f);
            queued.state.SetAnimationClip(0, queued.a, false);
            PlayingTrack next = queued.state.QueueAnimationClip(0, queued.b, false, 0);
            queued.notices.Take();
            queued.Note("delay " + next.startDelay.ToString("0.###"));
            for (int i = 0; i < 4; ++i)
                queued.Frame(0.3f);
            queued.Note("B at " + next.trackTime.ToString("0.###"));
            queued.Frame(0.1f);
            queued.Frame(0.2f);
            all.Add("queued: " + string.Join(" ; ", queued.frames.ToArray()));

            Stage empty = new Stage();
            PlayingTrack first = empty.state.QueueAnimationClip(1, empty.b, true, -0.5f);
            PlayingTrack later = empty.state.QueueAnimationClip(1, empty.c, true, 0.25f);
            empty.table.defaultFade = 0.2f;
            PlayingTrack early = empty.state.QueueAnimationClip(1, empty.a, true, -0.1f);
            empty.Note((empty.state.CurrentEntry(1) == first ? "current" : "not current") + " " + empty.notices.Take() +
                       " " + first.startDelay + " " + later.startDelay + " " + early.startDelay.ToString("0.###") +
                       " " + empty.state);
            all.Add("empty track: " + string.Join(" ; ", empty.frames.ToArray()));

            foreach (float share in new[] {0.3f, 0.6f})
            {
                Stage fades = new Stage();
                fades.table.SetFade(fades.a, fades.b, 1);
                fades.table.SetFade(fades.b, fades.c, 1);
                fades.state.SetAnimationClip(0, fades.a, true);
                fades.Frame(0.1f);
                fades.state.SetAnimationClip(0, fades.b, true);
                fades.Frame(share);
                fades.state.SetAnimationClip(0, fades.c, true);
                fades.notices.Take();
                fades.Frame(0.1f);
                all.Add("set C at " + share + ": " + fades.frames[fades.frames.Count - 1]);
            }

            Stage named = new Stage();
            named.state.SetAnimationByName(0, "A", true);
            ArgumentException missing = Raised<ArgumentException>(() => named.state.SetAnimationByName(0, "nope", true));
            all.Add("missing: " + (missing != null && missing.Message == RigMessages.AnimationNotFound + "nope") + " " +
                    named.state + " " +
                    (Raised<ArgumentException>(() => named.state.QueueAnimationByName(0, "nope", true, 0)) != null) +
                    " " + named.state);

            Stage restart = new Stage();
            restart.table.SetFade(restart.a, restart.a, 0.25f);
            restart.table.SetFade(restart.a, restart.b, -1);
            restart.state.SetAnimationClip(0, restart.a, true);
            restart.Frame(0.5f);
            restart.state.SetAnimationClip(0, restart.a, true);
            restart.Frame(0.1f);
            restart.state.SetAnimationClip(0, restart.b, true);
            restart.Frame(0.1f);
            all.Add("restart: " + string.Join(" ; ", restart.frames.ToArray()));

            // An entry of no length completes one pass; a looping one never completes.
            Stage zero = new Stage();
            zero.c.duration = 0;
            zero.state.SetAnimationClip(0, zero.c, false);
            zero.state.SetAnimationClip(1, zero.c, true);
            zero.notices.Take();
            zero.Frame(0.5f);
            zero.Frame(0.5f);
            all.Add("no length: " + string.Join(" ; ", zero.frames.ToArray()));

            // A pass listener that sets a new entry keeps it: the queued entry does not take
            // over in the same step.
            Stage replaced = new Stage();
            replaced.state.SetAnimationClip(0, replaced.a, true).PassCompleted +=
                (state, track, count) => state.SetAnimationClip(track, replaced.c, true);
            replaced.state.QueueAnimationClip(0, replaced.b, true, 0.5f);
            replaced.notices.Take();
            replaced.Frame(0.6f);
            replaced.Frame(0.6f);
            replaced.Frame(0.1f);
            all.Add("set from a pass: " + string.Join(" ; ", replaced.frames.ToArray()));

            return all.ToArray();
        }

        // A crossfade with weight 0.5: the alpha grows to the weight and the fade then ends,
        // without a jump; no pose of the source follows.
        public static double[] WeightedFade()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkeletonFactory.AddBone(setup, "root", null);
            RotateKeyTrack zero = new RotateKeyTrack(1), right = new RotateKeyTrack(1);
            right.SetKey(0, 0, 90);
            Animation a = new Animation("A", new List<IKeyTrack> {zero}, 1);
            Animation b = new Animation("B", new List<IKeyTrack> {right}, 1);
            setup.animations.Add(a);
            setup.animations.Add(b);
            CrossfadeTable table = new CrossfadeTable(setup);
            table.SetFade(a, b, 1);
            AnimationState state = new AnimationState(table);
            SkelInstance skeleton = new SkelInstance(setup);
            state.SetAnimationClip(0, a, true);
            state.SetAnimationClip(0, b, true).weight = 0.5f;
            zero.SetKey(0, 0, 30);
            foreach (float delta in new[] {0.5f, 0.5f, 0.5f, 1})
            {
                skeleton.ResetBonesToSetup();
                state.Advance(delta);
                state.PoseSkeleton(skeleton);
                Add(skeleton.bones[0].angle);
            }
            return End();
        }

        public static double[] Crossfades()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            Animation a = new Animation("A", new List<IKeyTrack>(), 1), b = new Animation("B", new List<IKeyTrack>(), 1);
            setup.animations.Add(a);
            setup.animations.Add(b);
            CrossfadeTable table = new CrossfadeTable(setup);
            Add(table.defaultFade);
            table.defaultFade = 0.1f;
            table.SetFade(b, a, 0.3f);
            Add(table.FadeFor(a, b), table.FadeFor(b, a), table.FadeFor(a, a));
            table.SetFadeByName("A", "B", 0.2f);
            table.SetFade(a, b, 0.5f);
            Add(table.FadeFor(a, b));
            table.SetFade(a, a, -1);
            Add(table.FadeFor(a, a));
            Add(RaisesWith<ArgumentException>(() => table.SetFadeByName("A", "missing", 2), RigMessages.AnimationNotFound + "missing"));
            Add(RaisesWith<ArgumentException>(() => table.SetFadeByName("gone", "missing", 2), RigMessages.AnimationNotFound + "gone"));
            Add(RaisesNull(() => table.SetFade(null, a, 1), "from"));
            Add(RaisesNull(() => table.SetFade(a, null, 1), "to"));
            Add(table.FadeFor(a, b), table.FadeFor(null, null));
            Add(table.skeletonSetup == setup);
            Add(RaisesNull(() => new AnimationState(null), "crossfadeTable"));
            AnimationState state = new AnimationState(table);
            Add(state.ToString() == "<none>");
            state.SetAnimationClip(2, a, true);
            state.SetAnimationClip(0, b, true);
            Add(state.ToString() == "B, A");
            state.ClearTrack(7);
            state.ClearTrack(1);
            Add(state.CurrentEntry(9) == null);
            state.ClearAllTracks();
            Add(state.ToString() == "<none>");
            return End();
        }

        static int s_Events;

        static void CountEvent(AnimationState state, int track, Event fired)
        {
            ++s_Events;
        }

        // 10,000 frames of two tracks, one crossfading, with an event track into a listener
        // that allocates nothing.
        public static double[] SteadyFrames()
        {
            Begin();
            SkelSetup setup = SkeletonFactory.Chain(3, 10);
            RotateKeyTrack turn = new RotateKeyTrack(3);
            turn.SetKey(0, 0, 0);
            turn.SetKey(1, 0.5f, 90);
            turn.SetKey(2, 1, 0);
            turn.MakeBezier(0, 0.25f, 0, 0.75f, 1);
            EventKeyTrack events = new EventKeyTrack(2);
            events.SetKey(0, 0.25f, new Event(null));
            events.SetKey(1, 0.75f, new Event(null));
            Animation walk = new Animation("walk", new List<IKeyTrack> {turn, events}, 1);
            Animation run = new Animation("run", new List<IKeyTrack> {turn}, 1);
            setup.animations.Add(walk);
            setup.animations.Add(run);
            CrossfadeTable table = new CrossfadeTable(setup);
            table.SetFade(run, walk, 1000);
            AnimationState state = new AnimationState(table);
            state.EventFired += CountEvent;
            SkelInstance skeleton = new SkelInstance(setup);
            state.SetAnimationClip(0, run, true);
            state.SetAnimationClip(0, walk, true);
            state.SetAnimationClip(1, run, true).weight = 0.5f;
            for (int i = 0; i < 100; ++i)
            {
                state.Advance(1 / 60f);
                state.PoseSkeleton(skeleton);
            }
            s_Events = 0;
            int collections = GC.CollectionCount(0);
            long allocated = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < 10000; ++i)
            {
                state.Advance(1 / 60f);
                state.PoseSkeleton(skeleton);
            }
            Add(GC.GetAllocatedBytesForCurrentThread() - allocated);
            Add(GC.CollectionCount(0) - collections);
            Add(s_Events > 300);
            return End();
        }
    }
}
