using System.Collections.Generic;

namespace Rig
{
    // Which attachment one slot shows. The key at or before time is written unless it lies
    // before lastTime; a key exactly at lastTime is written again. Alpha is ignored.
    public class AttachmentKeyTrack : IKeyTrack
    {
        // The largest int as a float: the end of a window that runs to the end of the keys.
        const float kEndOfTime = 2147483648f;

        public float[] keyTimes;
        // Null shows nothing.
        public string[] attachmentNames;
        public int slotIndex;

        public AttachmentKeyTrack(int keyCount)
        {
            keyTimes = new float[keyCount];
            attachmentNames = new string[keyCount];
        }

        public int KeyCount { get { return keyTimes.Length; } }

        public void SetKey(int keyIndex, float time, string attachmentName)
        {
            keyTimes[keyIndex] = time;
            attachmentNames[keyIndex] = attachmentName;
        }

        public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] times = keyTimes;
            if (time < times[0])
            {
                // The playing time wrapped: keys between lastTime and the end still count.
                if (lastTime > time)
                    Pose(skeleton, lastTime, kEndOfTime, null, 0);
                return;
            }
            if (lastTime > time)
                lastTime = -1;
            int key = time >= times[times.Length - 1] ? times.Length - 1 : Animation.SeekKey(times, time) - 1;
            if (times[key] < lastTime)
                return;
            string name = attachmentNames[key];
            SkelSlot slot = skeleton.slots[slotIndex];
            slot.shownAttachment = name == null ? null : skeleton.LookupAttachment(slotIndex, name);
        }
    }
}
