using VexelEngine;

namespace CoreBindingTests
{
    // Gizmos in the player: every call is accepted, the colour and the matrix never change.
    public static class GizmosCases
    {
        public static string[] Results()
        {
            Gizmos.color = Color.red;
            Matrix4x4 moved = Matrix4x4.identity;
            moved.m03 = 5;
            Gizmos.matrix = moved;
            Vector3 p = new Vector3(1, 2, 3);
            Gizmos.DrawLine(p, Vector3.zero);
            Gizmos.DrawRay(p, Vector3.up);
            Gizmos.DrawRay(new Ray(p, Vector3.forward));
            Gizmos.DrawWireSphere(p, 2);
            Gizmos.DrawSphere(p, 2);
            Gizmos.DrawWireCube(p, Vector3.one);
            Gizmos.DrawCube(p, Vector3.one);
            Gizmos.DrawIcon(p, "light.png");
            Gizmos.DrawIcon(p, null, false);
            Gizmos.DrawGUITexture(new Rect(0, 0, 8, 8), null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 8, 8), null, null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 8, 8), null, 1, 2, 3, 4);
            Gizmos.DrawGUITexture(new Rect(0, 0, 8, 8), null, 1, 2, 3, 4, null);
            Gizmos.DrawFrustum(p, 60, 100, 0.3f, 1.5f);
            return new string[] {
                Gizmos.color.ToString(),
                Gizmos.matrix.m03 + " " + Gizmos.matrix.isIdentity,
                (new Gizmos() != null).ToString(),
            };
        }

        // The lines the ray forms ask for: to the origin plus the direction, the ray's
        // direction normalised.
        public static string[] Rays()
        {
            Gizmos.DrawRay(new Vector3(1, 2, 3), Vector3.zero);
            Gizmos.DrawRay(new Vector3(1, 2, 3), new Vector3(4, 5, 6));
            Gizmos.DrawRay(new Ray(new Vector3(1, 0, 0), new Vector3(0, 3, 0)));
            Gizmos.DrawLine(new Vector3(-1, -2, -3), new Vector3(0.5f, 0.25f, 0.125f));
            return new string[0];
        }
    }
}
