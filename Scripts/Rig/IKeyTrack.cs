using System.Collections.Generic;

namespace Rig
{
    // The keys of one property of one target. Pose writes the value at time (the moment
    // tracks act on the keys passed since lastTime, -1 before the first pose), appends the
    // events it passes to firedEvents unless that is null, and weighs value tracks by alpha.
    public interface IKeyTrack
    {
        void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha);
    }
}
