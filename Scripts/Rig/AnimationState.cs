using System;
using System.Collections.Generic;
using System.Text;

namespace Rig
{
    // Plays animations on a skeleton instance in numbered tracks, each with at most one
    // current entry and a queue behind it. Every frame the host calls Advance, then
    // PoseSkeleton; higher tracks are posed over lower ones.
    //
    // Notices in one frame: in Advance, track by track, a completed pass, then either the
    // hand-over to a queued entry (ended, started) or the end of a finished entry (ended); in
    // PoseSkeleton, track by track, the track's pose and then its events in key order. The
    // entry's listeners hear each notice before the state's. Listeners may call back into the
    // state: the loops re-read the track count on every step.
    public class AnimationState
    {
        const string kTrackSeparator = ", ";

        readonly CrossfadeTable m_CrossfadeTable;
        readonly List<PlayingTrack> m_Tracks = new List<PlayingTrack>();
        // Reused for the events of every track's pose.
        readonly List<Event> m_FiredEvents = new List<Event>();
        TrackNotice m_Started;
        TrackNotice m_Ended;
        TrackEventNotice m_EventFired;
        TrackPassNotice m_PassCompleted;

        public CrossfadeTable crossfadeTable { get { return m_CrossfadeTable; } }
        // Multiplies every frame time.
        public float speed = 1;

        public AnimationState(CrossfadeTable crossfadeTable)
        {
            if (crossfadeTable == null)
                throw new ArgumentNullException("crossfadeTable");
            m_CrossfadeTable = crossfadeTable;
        }

        // Changes lock the state; raising reads the field once, without a lock.
        public event TrackNotice Started
        {
            add { lock (this) m_Started += value; }
            remove { lock (this) m_Started -= value; }
        }

        public event TrackNotice Ended
        {
            add { lock (this) m_Ended += value; }
            remove { lock (this) m_Ended -= value; }
        }

        public event TrackEventNotice EventFired
        {
            add { lock (this) m_EventFired += value; }
            remove { lock (this) m_EventFired -= value; }
        }

        public event TrackPassNotice PassCompleted
        {
            add { lock (this) m_PassCompleted += value; }
            remove { lock (this) m_PassCompleted -= value; }
        }

        public void Advance(float delta)
        {
            delta = delta * speed;
            for (int i = 0; i < m_Tracks.Count; ++i)
            {
                PlayingTrack entry = m_Tracks[i];
                if (entry == null)
                    continue;
                float step = delta * entry.speed;
                float time = entry.trackTime + step;
                float end = entry.clipEnd;
                entry.trackTime = time;
                if (entry.fadeFrom != null)
                {
                    entry.fadeFrom.trackTime += step;
                    entry.fadeElapsed += step;
                }

                // Against the time of the last pose; a NaN comparison is no pass, so a
                // looping entry of no length never completes.
                bool complete = entry.looping ? time % end < entry.appliedTime % end
                                              : entry.appliedTime < end && time >= end;
                if (complete)
                {
                    // An entry of no length completes one pass rather than time / 0 of them.
                    int count = end > 0 ? RigMath.Trunc32(time / end) : 1;
                    entry.RaisePassCompleted(this, i, count);
                    TrackPassNotice passListeners = m_PassCompleted;
                    if (passListeners != null)
                        passListeners(this, i, count);
                    // A listener that set a new entry on this track keeps it for this step.
                    if (i >= m_Tracks.Count || m_Tracks[i] != entry)
                        continue;
                }

                PlayingTrack next = entry.queuedNext;
                if (next != null)
                {
                    next.trackTime = entry.appliedTime - next.startDelay;
                    if (next.trackTime >= 0)
                        MakeCurrent(i, next);
                }
                else if (!entry.looping && entry.appliedTime >= end)
                {
                    ClearTrack(i);
                }
            }
        }

        public void PoseSkeleton(SkelInstance skeleton)
        {
            List<Event> fired = m_FiredEvents;
            for (int i = 0; i < m_Tracks.Count; ++i)
            {
                PlayingTrack entry = m_Tracks[i];
                if (entry == null)
                    continue;
                fired.Clear();
                float time = entry.trackTime;
                if (!entry.looping && time > entry.clipEnd)
                    time = entry.clipEnd;

                PlayingTrack source = entry.fadeFrom;
                if (source == null)
                {
                    if (entry.weight == 1)
                        entry.clip.Pose(skeleton, entry.appliedTime, time, entry.looping, fired);
                    else
                        entry.clip.PoseMixed(skeleton, entry.appliedTime, time, entry.looping, fired, entry.weight);
                }
                else
                {
                    // The old entry at its own time, full weight, no window and no events; the
                    // new one over it by the share of the fade done, times its weight. The
                    // fade ends when that share reaches 1, whatever the weight.
                    float sourceTime = source.trackTime;
                    if (!source.looping && sourceTime > source.clipEnd)
                        sourceTime = source.clipEnd;
                    source.clip.Pose(skeleton, sourceTime, sourceTime, source.looping, null);
                    float ratio = entry.fadeElapsed / entry.fadeDuration;
                    if (ratio >= 1)
                    {
                        ratio = 1;
                        entry.fadeFrom = null;
                    }
                    float alpha = ratio * entry.weight;
                    entry.clip.PoseMixed(skeleton, entry.appliedTime, time, entry.looping, fired, alpha);
                }

                int count = fired.Count;
                for (int e = 0; e < count; ++e)
                {
                    Event firedEvent = fired[e];
                    entry.RaiseEventFired(this, i, firedEvent);
                    TrackEventNotice eventListeners = m_EventFired;
                    if (eventListeners != null)
                        eventListeners(this, i, firedEvent);
                }
                entry.appliedTime = entry.trackTime;
            }
        }

        public PlayingTrack SetAnimationByName(int trackIndex, string name, bool loop)
        {
            return SetAnimationClip(trackIndex, FindAnimation(name), loop);
        }

        public PlayingTrack SetAnimationClip(int trackIndex, Animation animation, bool loop)
        {
            PlayingTrack entry = NewEntry(animation, loop);
            MakeCurrent(trackIndex, entry);
            return entry;
        }

        public PlayingTrack QueueAnimationByName(int trackIndex, string name, bool loop, float delay)
        {
            return QueueAnimationClip(trackIndex, FindAnimation(name), loop, delay);
        }

        // A non-positive delay starts the entry when the one before it ends, early by their
        // crossfade, plus the delay. On an empty track the entry is current at once, without
        // a started notice or a crossfade.
        public PlayingTrack QueueAnimationClip(int trackIndex, Animation animation, bool loop, float delay)
        {
            PlayingTrack entry = NewEntry(animation, loop);
            PlayingTrack last = EnsureTrackSlot(trackIndex);
            if (last != null)
            {
                while (last.queuedNext != null)
                    last = last.queuedNext;
                last.queuedNext = entry;
            }
            else
            {
                m_Tracks[trackIndex] = entry;
            }
            if (delay <= 0)
                delay = last != null ? delay + last.clipEnd - m_CrossfadeTable.FadeFor(last.clip, animation) : 0;
            entry.startDelay = delay;
            return entry;
        }

        public PlayingTrack CurrentEntry(int trackIndex)
        {
            return trackIndex >= m_Tracks.Count ? null : m_Tracks[trackIndex];
        }

        // The entry's queue goes with it.
        public void ClearTrack(int trackIndex)
        {
            if (trackIndex >= m_Tracks.Count)
                return;
            PlayingTrack entry = m_Tracks[trackIndex];
            if (entry == null)
                return;
            RaiseEnded(entry, trackIndex);
            m_Tracks[trackIndex] = null;
        }

        public void ClearAllTracks()
        {
            int count = m_Tracks.Count;
            for (int i = 0; i < count; ++i)
                ClearTrack(i);
            m_Tracks.Clear();
        }

        public override string ToString()
        {
            StringBuilder text = null;
            foreach (PlayingTrack entry in m_Tracks)
            {
                if (entry == null)
                    continue;
                if (text == null)
                    text = new StringBuilder();
                else
                    text.Append(kTrackSeparator);
                text.Append(entry.ToString());
            }
            return text != null ? text.ToString() : PlayingTrack.kNoAnimation;
        }

        // The track's entry, or null after growing the list to hold the track.
        internal PlayingTrack EnsureTrackSlot(int trackIndex)
        {
            if (trackIndex < m_Tracks.Count)
                return m_Tracks[trackIndex];
            while (m_Tracks.Count <= trackIndex)
                m_Tracks.Add(null);
            return null;
        }

        // Replaces the track's entry. The new one crossfades from the old, or from the old
        // one's own source when the old was less than halfway through its crossfade.
        internal void MakeCurrent(int trackIndex, PlayingTrack entry)
        {
            PlayingTrack old = EnsureTrackSlot(trackIndex);
            if (old != null)
            {
                PlayingTrack older = old.fadeFrom;
                old.fadeFrom = null;
                RaiseEnded(old, trackIndex);
                entry.fadeDuration = m_CrossfadeTable.FadeFor(old.clip, entry.clip);
                if (entry.fadeDuration > 0)
                {
                    entry.fadeElapsed = 0;
                    if (older != null && old.fadeElapsed / old.fadeDuration < 0.5f)
                        entry.fadeFrom = older;
                    else
                        entry.fadeFrom = old;
                }
            }
            m_Tracks[trackIndex] = entry;
            entry.RaiseStarted(this, trackIndex);
            TrackNotice listeners = m_Started;
            if (listeners != null)
                listeners(this, trackIndex);
        }

        void RaiseEnded(PlayingTrack entry, int trackIndex)
        {
            entry.RaiseEnded(this, trackIndex);
            TrackNotice listeners = m_Ended;
            if (listeners != null)
                listeners(this, trackIndex);
        }

        Animation FindAnimation(string name)
        {
            Animation animation = m_CrossfadeTable.skeletonSetup.AnimationNamed(name);
            if (animation == null)
                throw new ArgumentException(RigMessages.AnimationNotFound + name);
            return animation;
        }

        // A null animation fails here, before anything changes.
        static PlayingTrack NewEntry(Animation animation, bool loop)
        {
            PlayingTrack entry = new PlayingTrack();
            entry.clipEnd = animation.duration;
            entry.m_Clip = animation;
            entry.looping = loop;
            return entry;
        }
    }
}
