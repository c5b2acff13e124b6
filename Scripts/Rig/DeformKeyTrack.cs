using System.Collections.Generic;

namespace Rig
{
    // The vertex deform of one mesh attachment in one slot: acts only while the slot shows
    // that attachment. The slot's buffer grows to the keys' length and never shrinks.
    public class DeformKeyTrack : CurveKeyTrack
    {
        public float[] keyTimes;
        // Per key: the deform values of the whole attachment, shared and never changed here.
        public float[][] keyVertices;
        public Attachment attachment;
        public int slotIndex;

        public DeformKeyTrack(int keyCount) : base(keyCount)
        {
            keyTimes = new float[keyCount];
            keyVertices = new float[keyCount][];
        }

        public void SetKey(int keyIndex, float time, float[] vertices)
        {
            keyTimes[keyIndex] = time;
            keyVertices[keyIndex] = vertices;
        }

        public override void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents,
                                  float alpha)
        {
            SkelSlot slot = skeleton.slots[slotIndex];
            if (slot.shownAttachment != attachment)
                return;
            float[] times = keyTimes;
            if (time < times[0])
            {
                slot.deformCount = 0;
                return;
            }
            float[][] frames = keyVertices;
            int count = frames[0].Length;
            float[] buffer = slot.deformVertices;
            // A buffer of another length holds nothing to blend from.
            if (buffer.Length != count)
                alpha = 1;
            if (buffer.Length < count)
            {
                buffer = new float[count];
                slot.deformVertices = buffer;
            }
            slot.deformCount = count;

            if (time >= times[times.Length - 1])
            {
                float[] last = frames[times.Length - 1];
                if (alpha < 1)
                {
                    for (int i = 0; i < count; ++i)
                        buffer[i] += (last[i] - buffer[i]) * alpha;
                }
                else
                {
                    System.Array.Copy(last, 0, buffer, 0, count);
                }
                return;
            }

            int next = Animation.SeekKey(times, time);
            float percent = IntervalPercent(times, next, 1, time);
            float[] previous = frames[next - 1];
            float[] following = frames[next];
            if (alpha < 1)
            {
                for (int i = 0; i < count; ++i)
                {
                    double value = (float)(previous[i] + (following[i] - previous[i]) * percent);
                    buffer[i] = (float)(buffer[i] + (value - buffer[i]) * alpha);
                }
            }
            else
            {
                for (int i = 0; i < count; ++i)
                    buffer[i] = previous[i] + (following[i] - previous[i]) * percent;
            }
        }
    }
}
