using System;
using VexelEngine;

namespace BindingTests
{
    public static class Lines
    {
        // Points, widths, colours and space set from a script; a bad count and index are logged by
        // the renderer and raise nothing.
        public static string Draw(LineRenderer line)
        {
            line.useWorldSpace = false;
            line.SetVertexCount(3);
            line.SetPosition(0, new Vector3(1, 2, 3));
            line.SetPosition(2, new Vector3(-4, 5, 6));
            line.SetWidth(0.25f, 2);
            line.SetColors(new Color(1, 0, 0, 1), new Color(0, 0, 1, 0.5f));
            string outcome = Outcomes.Of(() => line.SetPosition(3, Vector3.one)) + "|" +
                             Outcomes.Of(() => line.SetVertexCount(-1));
            return line.useWorldSpace + " " + outcome;
        }

        public static string Points(LineRenderer line)
        {
            line.SetVertexCount(3);
            line.SetPosition(0, new Vector3(1, 2, 3));
            line.SetPosition(2, new Vector3(-4, 5, 6));
            return "3";
        }

        // Each call on a renderer that is not a live line: the outcomes separated by "|".
        public static string Touch(LineRenderer line)
        {
            return Outcomes.Of(() => line.useWorldSpace = true) + "|" + Outcomes.Of(() => line.SetWidth(1, 1)) + "|" +
                   Outcomes.Of(() => line.SetColors(Color.white, Color.white)) + "|" +
                   Outcomes.Of(() => line.SetVertexCount(2)) + "|" +
                   Outcomes.Of(() => line.SetPosition(0, Vector3.zero));
        }
    }

    public static class Trails
    {
        // Lifetime, widths and autodestruct written and read back.
        public static string Settings(TrailRenderer trail)
        {
            trail.time = 2.5f;
            trail.startWidth = 3;
            trail.endWidth = 0.5f;
            trail.autodestruct = true;
            return trail.time + " " + trail.startWidth + " " + trail.endWidth + " " + trail.autodestruct;
        }

        public static string Touch(TrailRenderer trail)
        {
            return Outcomes.Of(() => trail.time = 1) + "|" + Outcomes.Of(() => { float width = trail.startWidth; }) + "|" +
                   Outcomes.Of(() => trail.autodestruct = true);
        }
    }
}
