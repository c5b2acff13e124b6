namespace Rig
{
    // The per-interval curves of a key track. Interval i (key i to key i + 1) has a record of
    // 19 floats at i * 19: its kind (0 linear, 1 stepped, anything else bezier), then for a
    // bezier nine samples (x, y) at parameters 0.1 ... 0.9; (0, 0) and (1, 1) are implied.
    //
    // Every curve track follows one interval rule: before the first key it writes nothing;
    // at or past the last key it writes the last key's values; otherwise it interpolates from
    // the previous key to the next by CurvePercent of the previous key's interval.
    public abstract class CurveKeyTrack : IKeyTrack
    {
        const int kRecord = 19;
        const float kLinear = 0;
        const float kStepped = 1;
        const float kBezier = 2;

        // A new array is all zeros: every interval starts linear.
        public float[] curveData;

        protected CurveKeyTrack(int keyCount)
        {
            curveData = new float[(keyCount - 1) * kRecord];
        }

        public int KeyCount { get { return curveData.Length / kRecord + 1; } }

        public abstract void Pose(SkelInstance skeleton, float lastTime, float time,
                                  System.Collections.Generic.List<Event> firedEvents, float alpha);

        public void MakeLinear(int keyIndex)
        {
            curveData[keyIndex * kRecord] = kLinear;
        }

        public void MakeStepped(int keyIndex)
        {
            curveData[keyIndex * kRecord] = kStepped;
        }

        // Samples the cubic from (0, 0) to (1, 1) with the two control points by forward
        // differences, once, so that a lookup scans at most nine pairs.
        public void MakeBezier(int keyIndex, float cx1, float cy1, float cx2, float cy2)
        {
            float s1 = 0.1f;
            float s2 = s1 * s1;
            float s3 = s2 * s1;
            float p1 = 3 * s1;
            float p2 = 3 * s2;
            float p4 = 6 * s2;
            float p5 = 6 * s3;
            float t1x = -cx1 * 2 + cx2;
            float t1y = -cy1 * 2 + cy2;
            float t2x = (cx1 - cx2) * 3 + 1;
            float t2y = (cy1 - cy2) * 3 + 1;
            float dfx = cx1 * p1 + t1x * p2 + t2x * s3;
            float dfy = cy1 * p1 + t1y * p2 + t2y * s3;
            float ddfx = t1x * p4 + t2x * p5;
            float ddfy = t1y * p4 + t2y * p5;
            float dddfx = t2x * p5;
            float dddfy = t2y * p5;

            float[] data = curveData;
            int i = keyIndex * kRecord;
            data[i] = kBezier;
            i++;
            float x = dfx, y = dfy;
            for (int end = i + kRecord - 1; i < end; i += 2)
            {
                data[i] = x;
                data[i + 1] = y;
                dfx += ddfx;
                dfy += ddfy;
                ddfx += dddfx;
                ddfy += dddfy;
                x += dfx;
                y += dfy;
            }
        }

        // The eased percent of interval keyIndex: linear passes percent through (also outside
        // 0..1), stepped holds the previous key, a bezier interpolates between its samples.
        public float CurvePercent(int keyIndex, float percent)
        {
            float[] data = curveData;
            int i = keyIndex * kRecord;
            float kind = data[i];
            if (kind == kLinear)
                return percent;
            if (kind == kStepped)
                return 0;
            i++;
            float x = 0;
            for (int start = i, end = i + kRecord - 1; i < end; i += 2)
            {
                x = data[i];
                if (x >= percent)
                {
                    float prevX, prevY;
                    if (i == start)
                    {
                        prevX = 0;
                        prevY = 0;
                    }
                    else
                    {
                        prevX = data[i - 2];
                        prevY = data[i - 1];
                    }
                    return prevY + (data[i + 1] - prevY) * (percent - prevX) / (x - prevX);
                }
            }
            float y = data[i - 1];
            return y + (1 - y) * (percent - x) / (1 - x);
        }

        // The interval rule's percent between the previous key (at next - stride) and the next
        // key, clamped to 0..1 (NaN passes) and eased by the previous key's curve.
        protected float IntervalPercent(float[] keyTimes, int next, int stride, float time)
        {
            float nextTime = keyTimes[next];
            float percent = 1 - (time - nextTime) / (keyTimes[next - stride] - nextTime);
            if (percent < 0)
                percent = 0;
            else if (percent > 1)
                percent = 1;
            return CurvePercent(next / stride - 1, percent);
        }
    }
}
