using System.Collections.Generic;

namespace Rig
{
    // Hit questions about a posed skeleton: which hit polygon attachment contains a point or
    // is crossed by a segment, and whether a point, a segment or another skeleton's bounds
    // touch the box around them all. Results hold from one Refresh, made after the skeleton's
    // RefreshWorldTransforms, to the next; query points are in the polygons' space (with the
    // skeleton position). Polygons are recycled: one taken from a refresh does not stay with
    // its attachment.
    public class SkelHitBounds
    {
        readonly List<HitPolygon> m_PolygonPool = new List<HitPolygon>();

        // Found by the last refresh, in the skeleton's fixed slot order.
        public List<HitPolygonAttachment> hitAttachments = new List<HitPolygonAttachment>();
        // Element i is the world polygon of hitAttachments element i.
        public List<HitPolygon> hitPolygons = new List<HitPolygon>();
        // The box around all polygons, set by ComputeBox.
        public float minX;
        public float minY;
        public float maxX;
        public float maxY;

        public float Width
        {
            get { return maxX - minX; }
        }

        public float Height
        {
            get { return maxY - minY; }
        }

        // Gathers every shown hit polygon attachment in slot order and computes its world
        // polygon. Steady state creates nothing: polygons come back from the pool, and an
        // array is replaced only when its polygon needs more room.
        public void Refresh(SkelInstance skeleton, bool computeBox)
        {
            hitAttachments.Clear();
            m_PolygonPool.AddRange(hitPolygons);
            hitPolygons.Clear();
            List<SkelSlot> slots = skeleton.slots;
            for (int i = 0; i < slots.Count; ++i)
            {
                SkelSlot slot = slots[i];
                HitPolygonAttachment attachment = slot.shownAttachment as HitPolygonAttachment;
                if (attachment == null)
                    continue;
                hitAttachments.Add(attachment);
                HitPolygon polygon;
                int pooled = m_PolygonPool.Count;
                if (pooled > 0)
                {
                    polygon = m_PolygonPool[pooled - 1];
                    m_PolygonPool.RemoveAt(pooled - 1);
                }
                else
                {
                    polygon = new HitPolygon();
                }
                hitPolygons.Add(polygon);
                int count = attachment.polygonVertices.Length;
                polygon.coordCount = count;
                if (polygon.coords.Length < count)
                    polygon.coords = new float[count];
                attachment.FillWorldVertices(slot.bone, polygon.coords);
            }
            if (computeBox)
                ComputeBox();
        }

        // Without polygons the box stays inverted (min above max), so it contains nothing.
        public void ComputeBox()
        {
            float boxMinX = 2147483648f, boxMinY = 2147483648f;
            float boxMaxX = -2147483648f, boxMaxY = -2147483648f;
            for (int i = 0; i < hitPolygons.Count; ++i)
            {
                HitPolygon polygon = hitPolygons[i];
                float[] coords = polygon.coords;
                for (int j = 0; j + 1 < polygon.coordCount; j += 2)
                {
                    float x = coords[j];
                    float y = coords[j + 1];
                    boxMinX = System.Math.Min(boxMinX, x);
                    boxMinY = System.Math.Min(boxMinY, y);
                    boxMaxX = System.Math.Max(boxMaxX, x);
                    boxMaxY = System.Math.Max(boxMaxY, y);
                }
            }
            minX = boxMinX;
            minY = boxMinY;
            maxX = boxMaxX;
            maxY = boxMaxY;
        }

        // Edges included.
        public bool BoxContains(float x, float y)
        {
            return x >= minX && x <= maxX && y >= minY && y <= maxY;
        }

        // A vertical or horizontal segment makes the slope infinite or zero, and the tests
        // then follow floating-point rules.
        public bool BoxCrossesSegment(float x1, float y1, float x2, float y2)
        {
            if ((x1 <= minX && x2 <= minX) || (y1 <= minY && y2 <= minY) || (x1 >= maxX && x2 >= maxX) ||
                (y1 >= maxY && y2 >= maxY))
                return false;
            float slope = (y2 - y1) / (x2 - x1);
            float y = slope * (minX - x1) + y1;
            if (y > minY && y < maxY)
                return true;
            y = slope * (maxX - x1) + y1;
            if (y > minY && y < maxY)
                return true;
            float x = (minY - y1) / slope + x1;
            if (x > minX && x < maxX)
                return true;
            x = (maxY - y1) / slope + x1;
            return x > minX && x < maxX;
        }

        // Touching boxes do not overlap.
        public bool BoxOverlaps(SkelHitBounds other)
        {
            return minX < other.maxX && maxX > other.minX && minY < other.maxY && maxY > other.minY;
        }

        // The even-odd rule over whole pairs: a point on a left edge is outside, on a right
        // edge inside; a horizontal edge never flips.
        public bool PolygonContains(HitPolygon polygon, float x, float y)
        {
            float[] coords = polygon.coords;
            int count = polygon.coordCount & ~1;
            bool inside = false;
            int previous = count - 2;
            for (int i = 0; i < count; i += 2)
            {
                float vx = coords[i];
                float vy = coords[i + 1];
                float px = coords[previous];
                float py = coords[previous + 1];
                if (((vy < y && py >= y) || (py < y && vy >= y)) && vx + (y - vy) / (py - vy) * (px - vx) < x)
                    inside = !inside;
                previous = i;
            }
            return inside;
        }

        // The first hit attachment, in slot order, whose polygon contains the point; or null.
        public HitPolygonAttachment HitAt(float x, float y)
        {
            for (int i = 0; i < hitPolygons.Count; ++i)
            {
                if (PolygonContains(hitPolygons[i], x, y))
                    return hitAttachments[i];
            }
            return null;
        }

        // Whether the crossing point of the segment's line with an edge's line lies on both
        // pieces (ends included). Parallel lines give a zero denominator and no crossing.
        public bool PolygonCrossesSegment(HitPolygon polygon, float x1, float y1, float x2, float y2)
        {
            float[] coords = polygon.coords;
            int count = polygon.coordCount & ~1;
            if (count < 2)
                return false;
            float dx12 = x1 - x2;
            float dy12 = y1 - y2;
            float d1 = x1 * y2 - y1 * x2;
            float x3 = coords[count - 2];
            float y3 = coords[count - 1];
            for (int i = 0; i < count; i += 2)
            {
                float x4 = coords[i];
                float y4 = coords[i + 1];
                float d2 = x3 * y4 - y3 * x4;
                float dx34 = x3 - x4;
                float dy34 = y3 - y4;
                float denominator = dx12 * dy34 - dy12 * dx34;
                float x = (d1 * dx34 - dx12 * d2) / denominator;
                if (Within(x, x3, x4) && Within(x, x1, x2))
                {
                    float y = (d1 * dy34 - dy12 * d2) / denominator;
                    if (Within(y, y3, y4) && Within(y, y1, y2))
                        return true;
                }
                x3 = x4;
                y3 = y4;
            }
            return false;
        }

        // The first hit attachment, in slot order, whose polygon the segment crosses; or null.
        public HitPolygonAttachment HitBySegment(float x1, float y1, float x2, float y2)
        {
            for (int i = 0; i < hitPolygons.Count; ++i)
            {
                if (PolygonCrossesSegment(hitPolygons[i], x1, y1, x2, y2))
                    return hitAttachments[i];
            }
            return null;
        }

        // The polygon of the attachment's first entry, or null.
        public HitPolygon PolygonOf(HitPolygonAttachment attachment)
        {
            for (int i = 0; i < hitAttachments.Count; ++i)
            {
                if (hitAttachments[i] == attachment)
                    return hitPolygons[i];
            }
            return null;
        }

        // value in [min(a, b), max(a, b)].
        static bool Within(float value, float a, float b)
        {
            return a <= b ? value >= a && value <= b : value >= b && value <= a;
        }
    }
}
