using System.Collections.Generic;

namespace Rig
{
    // The events of an animation: every key with lastTime < key time <= time is appended to
    // the event list once, in key order; a wrapped window fires the keys up to the end first.
    // Nothing is collected when the list is null. Alpha is ignored.
    public class EventKeyTrack : IKeyTrack
    {
        // The largest int as a float: the end of a window that runs to the end of the keys.
        const float kEndOfTime = 2147483648f;

        public float[] keyTimes;
        public Event[] events;

        public EventKeyTrack(int keyCount)
        {
            keyTimes = new float[keyCount];
            events = new Event[keyCount];
        }

        public int KeyCount { get { return keyTimes.Length; } }

        public void SetKey(int keyIndex, float time, Event fired)
        {
            keyTimes[keyIndex] = time;
            events[keyIndex] = fired;
        }

        public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            if (firedEvents == null)
                return;
            float[] times = keyTimes;
            int count = times.Length;
            if (lastTime > time)
            {
                Pose(skeleton, lastTime, kEndOfTime, firedEvents, alpha);
                lastTime = -1;
            }
            else if (lastTime >= times[count - 1])
            {
                return;
            }
            if (time < times[0])
                return;
            int key;
            if (lastTime < times[0])
            {
                key = 0;
            }
            else
            {
                key = Animation.SeekKey(times, lastTime);
                while (key > 0 && times[key - 1] == times[key])
                    key--;
            }
            for (; key < count && time >= times[key]; ++key)
                firedEvents.Add(events[key]);
        }
    }
}
