namespace Rig
{
    // One entry of an animation state's track: current while it stands in the track, queued
    // while it hangs behind another entry, a fading source while a newer entry crossfades
    // from it. Its listeners hear of this entry only, before the state's listeners.
    public class PlayingTrack
    {
        // Placeholder text form of an entry without an animation.
        internal const string kNoAnimation = "<none>";

        internal PlayingTrack queuedNext;
        internal PlayingTrack fadeFrom;
        internal Animation m_Clip;
        TrackNotice m_Started;
        TrackNotice m_Ended;
        TrackEventNotice m_EventFired;
        TrackPassNotice m_PassCompleted;

        public Animation clip { get { return m_Clip; } }
        public bool looping;
        // For a queued entry: how far the entry before it must have played before this one
        // starts.
        public float startDelay;
        // Keeps growing past the end and across loops.
        public float trackTime;
        // trackTime at the last pose; -1 before the first.
        public float appliedTime = -1;
        public float clipEnd;
        public float speed = 1;
        internal float fadeElapsed;
        internal float fadeDuration;
        public float weight = 1;

        // Changes lock the entry; raising reads the field once, without a lock.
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

        public void RaiseStarted(AnimationState state, int trackIndex)
        {
            TrackNotice listeners = m_Started;
            if (listeners != null)
                listeners(state, trackIndex);
        }

        public void RaiseEnded(AnimationState state, int trackIndex)
        {
            TrackNotice listeners = m_Ended;
            if (listeners != null)
                listeners(state, trackIndex);
        }

        public void RaiseEventFired(AnimationState state, int trackIndex, Event fired)
        {
            TrackEventNotice listeners = m_EventFired;
            if (listeners != null)
                listeners(state, trackIndex, fired);
        }

        public void RaisePassCompleted(AnimationState state, int trackIndex, int passCount)
        {
            TrackPassNotice listeners = m_PassCompleted;
            if (listeners != null)
                listeners(state, trackIndex, passCount);
        }

        public override string ToString()
        {
            return m_Clip != null ? m_Clip.name : kNoAnimation;
        }
    }
}
