using System.Collections.Generic;

namespace Rig
{
    // The order slots are drawn in. The order of the key at or before time is written on
    // every pose; lastTime and alpha are ignored.
    public class DrawOrderKeyTrack : IKeyTrack
    {
        public float[] keyTimes;
        // Per key: draw position -> slot index, or null for the setup order. Shared, never
        // changed here.
        public int[][] drawOrders;

        public DrawOrderKeyTrack(int keyCount)
        {
            keyTimes = new float[keyCount];
            drawOrders = new int[keyCount][];
        }

        public int KeyCount { get { return keyTimes.Length; } }

        public void SetKey(int keyIndex, float time, int[] drawOrder)
        {
            keyTimes[keyIndex] = time;
            drawOrders[keyIndex] = drawOrder;
        }

        public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] times = keyTimes;
            if (time < times[0])
                return;
            int key = time >= times[times.Length - 1] ? times.Length - 1 : Animation.SeekKey(times, time) - 1;
            int[] order = drawOrders[key];
            List<SkelSlot> drawOrder = skeleton.slotDrawOrder;
            List<SkelSlot> slots = skeleton.slots;
            if (order == null)
            {
                drawOrder.Clear();
                drawOrder.AddRange(slots);
                return;
            }
            // Positions past the order's length keep their slots.
            for (int i = 0; i < order.Length; ++i)
                drawOrder[i] = slots[order[i]];
        }
    }
}
