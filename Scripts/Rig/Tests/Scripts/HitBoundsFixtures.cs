using System.Collections.Generic;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class HitBoundsFixtures
    {
        static HitPolygon UnitSquare()
        {
            HitPolygon polygon = new HitPolygon();
            float[] square = {0, 0, 1, 0, 1, 1, 0, 1};
            square.CopyTo(polygon.coords, 0);
            polygon.coordCount = square.Length;
            return polygon;
        }

        public static double[] Polygons()
        {
            Begin();
            SkelHitBounds bounds = new SkelHitBounds();
            HitPolygon square = UnitSquare();
            Add(new HitPolygon().coords.Length, new HitPolygon().coordCount);
            Add(bounds.PolygonContains(square, 0.5f, 0.5f));
            Add(bounds.PolygonContains(square, 1.5f, 0.5f));
            Add(bounds.PolygonContains(square, 0, 0.5f));
            Add(bounds.PolygonContains(square, 1, 0.5f));
            // Only whole pairs count.
            square.coords[8] = 5;
            square.coordCount = 9;
            Add(bounds.PolygonContains(square, 0.5f, 0.5f));
            Add(bounds.PolygonCrossesSegment(square, 0.5f, 0.5f, 0.5f, 5));
            square.coordCount = 1;
            Add(bounds.PolygonCrossesSegment(square, -1, 0.5f, 2, 0.5f));
            square.coordCount = 8;
            // An end on the right edge crosses; a segment wholly inside crosses no edge.
            Add(bounds.PolygonCrossesSegment(square, 1, 0.5f, 2, 0.5f));
            Add(bounds.PolygonCrossesSegment(square, 0.2f, 0.2f, 0.8f, 0.8f));
            Add(bounds.PolygonCrossesSegment(square, 2, 0, 3, 1));
            return End();
        }

        // Slots s0 and s2 show the unit square, s1 a quad, s3 the square (-1, -1) to (3, 3);
        // the skeleton stands at (100, 0).
        public static double[] Refreshes()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null);
            for (int i = 0; i < 4; ++i)
                SkeletonFactory.AddSlot(setup, "s" + i, root);
            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.originX = 100;
            skeleton.RefreshWorldTransforms();
            HitPolygonAttachment square = SkeletonFactory.Polygon("square", 0, 0, 1, 0, 1, 1, 0, 1);
            HitPolygonAttachment wide = SkeletonFactory.Polygon("wide", -1, -1, 3, -1, 3, 3, -1, 3);
            skeleton.slots[0].shownAttachment = square;
            skeleton.slots[1].shownAttachment = SkeletonFactory.Quad("quad", 10, 10);
            skeleton.slots[2].shownAttachment = square;
            skeleton.slots[3].shownAttachment = wide;

            SkelHitBounds bounds = new SkelHitBounds();
            bounds.Refresh(skeleton, true);
            Add(bounds.hitAttachments.Count, bounds.hitPolygons.Count);
            Add(bounds.hitAttachments[0] == square && bounds.hitAttachments[1] == square &&
                bounds.hitAttachments[2] == wide);
            Add(bounds.PolygonOf(square) == bounds.hitPolygons[0]);
            Add(bounds.PolygonOf(SkeletonFactory.Polygon("other")) == null);
            Add(bounds.hitPolygons[2].coordCount);
            Add(bounds.hitPolygons[0].coords[0], bounds.hitPolygons[0].coords[1]);
            Add(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, bounds.Width, bounds.Height);

            // The first polygon in slot order answers.
            Add(bounds.HitAt(100.5f, 0.5f) == square);
            Add(bounds.HitAt(102, 2) == wide);
            Add(bounds.HitAt(105, 5) == null);
            Add(bounds.HitBySegment(95, 0.5f, 100.5f, 0.5f) == square);
            Add(bounds.HitBySegment(102, 2, 102, 5) == wide);
            Add(bounds.HitBySegment(110, 10, 111, 11) == null);

            // Box edges belong to the box; boxes that share an edge do not overlap.
            Add(bounds.BoxContains(103, 3));
            Add(bounds.BoxContains(103.01f, 0));
            SkelHitBounds beside = new SkelHitBounds();
            beside.minX = 103;
            beside.maxX = 110;
            beside.minY = -1;
            beside.maxY = 3;
            Add(bounds.BoxOverlaps(beside));
            beside.minX = 102.5f;
            Add(bounds.BoxOverlaps(beside));
            // Segments: both ends left of the box, across it, a point inside it, vertical
            // and horizontal through it.
            Add(bounds.BoxCrossesSegment(90, 0, 98, 1));
            Add(bounds.BoxCrossesSegment(90, -5, 110, 5));
            Add(bounds.BoxCrossesSegment(101, 1, 101, 1));
            Add(bounds.BoxCrossesSegment(101, -5, 101, 5));
            Add(bounds.BoxCrossesSegment(90, 1, 110, 1));

            // Refreshes reuse the polygons, and their arrays while they are long enough.
            List<HitPolygon> first = new List<HitPolygon>(bounds.hitPolygons);
            List<float[]> arrays = first.ConvertAll(polygon => polygon.coords);
            skeleton.slots[3].shownAttachment = null;
            bounds.Refresh(skeleton, false);
            skeleton.slots[3].shownAttachment = wide;
            bounds.Refresh(skeleton, false);
            bool reused = bounds.hitPolygons.Count == 3;
            foreach (HitPolygon polygon in bounds.hitPolygons)
                reused &= first.Contains(polygon) && arrays.Contains(polygon.coords);
            Add(reused);
            // A polygon that needs more room gets an array of exactly its length; without the
            // box computation the box keeps its values.
            skeleton.slots[3].shownAttachment = SkeletonFactory.Polygon("long", new float[20]);
            bounds.Refresh(skeleton, false);
            Add(bounds.hitPolygons[2].coords.Length, bounds.minX, bounds.maxX);
            bounds.Refresh(skeleton, true);
            Add(bounds.minX, bounds.maxX);
            return End();
        }

        public static double[] NoPolygons()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkeletonFactory.AddSlot(setup, "s", SkeletonFactory.AddBone(setup, "root", null));
            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.slots[0].shownAttachment = SkeletonFactory.Quad("quad", 10, 10);
            skeleton.RefreshWorldTransforms();
            SkelHitBounds bounds = new SkelHitBounds();
            bounds.Refresh(skeleton, true);
            Add(bounds.hitAttachments.Count, bounds.hitPolygons.Count);
            Add(bounds.HitAt(0, 0) == null && bounds.HitBySegment(-1, -1, 1, 1) == null);
            Add(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, bounds.Width, bounds.Height);
            Add(bounds.BoxContains(0, 0));
            return End();
        }
    }
}
