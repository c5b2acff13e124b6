using System;
using System.Collections.Generic;

namespace Rig
{
    // A named list of key tracks with a duration; the setup data keeps its animations and
    // finds them by name. Posing writes the local pose of an instance and keeps no state, so
    // one animation serves any number of instances.
    public class Animation
    {
        readonly string m_Name;

        // Posed in list order.
        public List<IKeyTrack> keyTracks;
        public string name { get { return m_Name; } }
        // Seconds: the greatest last-key time of the tracks.
        public float duration;

        public Animation(string name, List<IKeyTrack> keyTracks, float duration)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            if (keyTracks == null)
                throw new ArgumentNullException("keyTracks");
            m_Name = name;
            this.keyTracks = keyTracks;
            this.duration = duration;
        }

        // Every track at full weight.
        public void Pose(SkelInstance skeleton, float lastTime, float time, bool loop, List<Event> firedEvents)
        {
            PoseMixed(skeleton, lastTime, time, loop, firedEvents, 1);
        }

        // A looping pose wraps both times into the duration; the remainder keeps the sign of
        // the dividend, so the -1 of an entry never posed stays -1.
        public void PoseMixed(SkelInstance skeleton, float lastTime, float time, bool loop, List<Event> firedEvents,
                              float alpha)
        {
            if (skeleton == null)
                throw new ArgumentNullException("skeleton");
            if (loop && duration != 0)
            {
                time = time % duration;
                lastTime = lastTime % duration;
            }
            List<IKeyTrack> tracks = keyTracks;
            int count = tracks.Count;
            for (int i = 0; i < count; ++i)
                tracks[i].Pose(skeleton, lastTime, time, firedEvents, alpha);
        }

        // The array index of the first key time (every stride-th value) greater than target.
        // The caller has ruled out fewer than two keys, a target before the first key and one
        // at or past the last, so the answer is always a key after the first.
        public static int SeekKeyStride(float[] values, float target, int stride)
        {
            int low = 0;
            int high = values.Length / stride - 2;
            if (high == 0)
                return stride;
            int current = (int)((uint)high >> 1);
            while (true)
            {
                if (values[(current + 1) * stride] <= target)
                    low = current + 1;
                else
                    high = current;
                if (low == high)
                    return (low + 1) * stride;
                current = (int)((uint)(low + high) >> 1);
            }
        }

        // SeekKeyStride over plain key times.
        public static int SeekKey(float[] values, float target)
        {
            int low = 0;
            int high = values.Length - 2;
            if (high == 0)
                return 1;
            int current = (int)((uint)high >> 1);
            while (true)
            {
                if (values[current + 1] <= target)
                    low = current + 1;
                else
                    high = current;
                if (low == high)
                    return low + 1;
                current = (int)((uint)(low + high) >> 1);
            }
        }

        // The linear search SeekKeyStride stands for; -1 when no key time exceeds target.
        public static int ScanKey(float[] values, float target, int stride)
        {
            for (int i = 0; i <= values.Length - stride; i += stride)
            {
                if (values[i] > target)
                    return i;
            }
            return -1;
        }
    }
}
