using System;
using VexelEngine;

namespace BindingTests
{
    public static class Lights
    {
        // What the clamping setters leave: intensity 12 and -1, range -3, spot angle 0,
        // cookie size -1, then shadow softness 20.
        public static string SetOutOfRange(Light light)
        {
            light.intensity = 12;
            string text = light.intensity.ToString();
            light.intensity = -1;
            text += " " + light.intensity;
            light.range = -3;
            light.spotAngle = 0;
            light.cookieSize = -1;
            light.shadowSoftness = 20;
            return text + " " + light.range + " " + light.spotAngle + " " + light.cookieSize + " " +
                   light.shadowSoftness;
        }

        public static string SetRenderMode(Light light, int mode)
        {
            return Outcomes.Of(() => light.renderMode = mode);
        }

        public static string Find(int type, int layer)
        {
            Light[] lights = Light.GetLights(type, layer);
            string text = lights.Length.ToString();
            foreach (Light light in lights)
                text += " " + light.range;
            return text;
        }

        public static string ColorAndLegacy(Light light)
        {
            light.color = new Color(0.25f, 0.5f, 0.75f, 1.0f);
            light.legacyFloatA = 3;
            light.legacyFlag = false;
            return light.color.g + " " + light.legacyFloatA + " " + light.legacyFloatB + " " + light.legacyFlag;
        }

        public static string ProbePositions(LightProbeGroup group)
        {
            Vector3[] first = group.probePositions;
            group.probePositions = new Vector3[3];
            Vector3[] second = group.probePositions;
            return first.Length + " " + second.Length + " " + ReferenceEquals(first, second);
        }
    }
}
