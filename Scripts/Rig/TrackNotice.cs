namespace Rig
{
    // A track of an animation state started or ended an entry.
    public delegate void TrackNotice(AnimationState state, int trackIndex);
    // A track's pose passed an event key.
    public delegate void TrackEventNotice(AnimationState state, int trackIndex, Event fired);
    // A track's entry completed a pass; passCount counts the whole passes of its time.
    public delegate void TrackPassNotice(AnimationState state, int trackIndex, int passCount);
}
