using System;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    public static class Settings
    {
        public static string Atmosphere()
        {
            RenderSettings.fog = true;
            RenderSettings.fogMode = FogMode.ExponentialSquared;
            RenderSettings.fogColor = new Color(0.25f, 0.5f, 0.75f, 1);
            RenderSettings.fogDensity = 0.5f;
            RenderSettings.ambientLight = new Color(0.5f, 0.25f, 0, 1);
            RenderSettings.flareFadeSpeed = 7;
            return RenderSettings.fog + " " + (int)RenderSettings.fogMode + " " + RenderSettings.fogColor.b + " " +
                   RenderSettings.fogDensity + " " + RenderSettings.ambientLight.g + " " +
                   RenderSettings.flareFadeSpeed;
        }

        public static void SetAmbient(float r, float g, float b)
        {
            RenderSettings.ambientLight = new Color(r, g, b, 1);
        }

        public static string Skybox(Material material)
        {
            RenderSettings.skybox = material;
            return RenderSettings.skybox == null ? "null" : ReferenceEquals(RenderSettings.skybox, material).ToString();
        }

        public static string SetLightmapsMode(int mode)
        {
            return Outcomes.Of(() => LightmapSettings.lightmapsMode = (LightmapsMode)mode) + " " +
                   (int)LightmapSettings.lightmapsMode;
        }

        public static string BakedColorSpace()
        {
            ColorSpace before = LightmapSettings.bakedColorSpace;
            LightmapSettings.bakedColorSpace = ColorSpace.Linear;
            return (LightmapSettings.bakedColorSpace == before).ToString();
        }

        public static string SetLightProbes(LightProbes probes)
        {
            LightmapSettings.lightProbes = probes;
            return LightmapSettings.lightProbes == null ? "null" : LightmapSettings.lightProbes.count.ToString();
        }

        // Two entries, (texture, null) and (null, texture), read back.
        public static string Lightmaps(Texture2D texture)
        {
            LightmapData first = new LightmapData();
            first.lightmap = texture;
            LightmapData second = new LightmapData();
            second.indirectLightmap = texture;
            LightmapSettings.lightmaps = new LightmapData[] { first, second };
            LightmapData[] read = LightmapSettings.lightmaps;
            return read.Length + " " + ReferenceEquals(read[0].lightmap, texture) + " " +
                   (read[0].indirectLightmap == null) + " " + ReferenceEquals(read[0].primaryLightmap, texture) + " " +
                   (read[1].lightmap == null) + " " + ReferenceEquals(read[1].indirectLightmap, texture);
        }

        public static string LightmapsWithANull()
        {
            string outcome = Outcomes.Of(() => LightmapSettings.lightmaps = new LightmapData[] { new LightmapData(), null });
            return outcome + " " + LightmapSettings.lightmaps.Length;
        }

        public static string Interpolate(LightProbes probes, int length)
        {
            float[] coefficients = new float[length];
            for (int i = 0; i < length; ++i)
                coefficients[i] = 9;
            string outcome = Outcomes.Of(() => probes.GetInterpolatedLightProbe(Vector3.zero, null, coefficients));
            return outcome + " " + coefficients[0];
        }

        public static string SetCoefficients(LightProbes probes, int length)
        {
            return Outcomes.Of(() => probes.coefficients = new float[length]) + " " + probes.coefficients.Length;
        }

        public static string ProbeCounts(LightProbes probes)
        {
            int total = 0;
            string outcome = Outcomes.Of(() => total = probes.count + probes.cellCount + probes.positions.Length);
            return outcome + " " + total;
        }

        static Plane[] OrthographicPlanes(int count)
        {
            Plane[] six = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            Plane[] planes = new Plane[count];
            for (int i = 0; i < count; ++i)
                planes[i] = six[i % 6];
            return planes;
        }

        // The planes of the (-1..1) cube, `count` of them, plane `rejecting` (-1: none) moved to
        // lie beyond the box, against a box of half size 0.5 at (0, 0, z).
        public static string TestBox(int count, int rejecting, float z)
        {
            Plane[] planes = OrthographicPlanes(count);
            if (rejecting >= 0)
                planes[rejecting] = new Plane(new Vector3(1, 0, 0), -10);
            return GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0, 0, z), Vector3.one)).ToString();
        }

        public static string FrustumPlanes()
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            string text = planes.Length.ToString();
            foreach (Plane plane in planes)
                text += " (" + plane.normal.x + " " + plane.normal.y + " " + plane.normal.z + " " + plane.distance + ")";
            return text;
        }

        public static string ExtractIntoShortArray()
        {
            MethodInfo extract = typeof(GeometryUtility).GetMethod("INTERNAL_CALL_Internal_ExtractPlanes",
                                                                   BindingFlags.NonPublic | BindingFlags.Static);
            Plane[] planes = new Plane[4];
            Plane[] guard = new Plane[4];
            object[] arguments = { planes, Matrix4x4.identity };
            string outcome;
            try
            {
                extract.Invoke(null, arguments);
                outcome = "ok";
            }
            catch (TargetInvocationException exception)
            {
                outcome = exception.InnerException.GetType().Name + " '" + exception.InnerException.Message + "'";
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return outcome + " " + planes[0].distance + " " + guard.Length + " " + guard[0].distance;
        }
    }
}
