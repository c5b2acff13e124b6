using VexelEngine;

namespace BindingTests
{
    // The projector, the camera's own skybox, the lens flare and the LOD group as scripts see
    // them: what is set reads back, and a `this` that names no live component raises.
    public static class CameraComponents
    {
        public static string Projectors(Projector projector, Material destroyed)
        {
            projector.nearClipPlane = 0.5f;
            projector.farClipPlane = 50;
            projector.fieldOfView = 45;
            projector.aspectRatio = 2;
            projector.orthographic = true;
            projector.orthographicSize = 3;
            projector.ignoreLayers = 6;
            projector.material = destroyed;
            return projector.nearClipPlane + " " + projector.farClipPlane + " " + projector.fieldOfView + " " +
                   projector.aspectRatio + " " + projector.orthographic + " " + projector.orthographicSize + " " +
                   projector.ignoreLayers + " " + (projector.material == null);
        }

        public static string Skyboxes(Skybox skybox, Material live, Material destroyed)
        {
            skybox.material = live;
            string text = (skybox.material == live).ToString();
            skybox.material = destroyed;
            return text;
        }

        public static string Flares(LensFlare lensFlare)
        {
            lensFlare.brightness = 2;
            lensFlare.fadeSpeed = 5;
            lensFlare.color = new Color(1, 0.5f, 0.25f, 1);
            return lensFlare.brightness + " " + lensFlare.fadeSpeed + " " + lensFlare.color;
        }

        // Each class's calls on `this`, one outcome per class.
        public static string Touch(Projector projector, Skybox skybox, LensFlare lensFlare, LODGroup group)
        {
            return Outcomes.Of(() => { projector.fieldOfView = projector.fieldOfView + 1; }) + "|" +
                   Outcomes.Of(() => { skybox.material = skybox.material; }) + "|" +
                   Outcomes.Of(() => { lensFlare.brightness = lensFlare.brightness; }) + "|" +
                   Outcomes.Of(() => { group.SetLODS(null); });
        }

        // One level per height, each listing the renderer and a null one.
        public static string SetLODs(LODGroup group, float[] heights, Renderer renderer)
        {
            LOD[] lods = null;
            if (heights != null)
            {
                lods = new LOD[heights.Length];
                for (int i = 0; i < heights.Length; ++i)
                    lods[i] = new LOD(heights[i], new Renderer[] { renderer, null });
            }
            return Outcomes.Of(() => group.SetLODS(lods)) + " " + group.lodCount;
        }

        public static string GroupFields(LODGroup group)
        {
            group.localReferencePoint = new Vector3(1, 2, 3);
            group.size = 4;
            group.enabled = false;
            string text = group.localReferencePoint + " " + group.size + " " + group.enabled;
            group.enabled = true;
            return text + " " + group.enabled;
        }

        public static void ForceLOD(LODGroup group, int index)
        {
            group.ForceLOD(index);
        }

        public static void RecalculateBounds(LODGroup group)
        {
            group.RecalculateBounds();
        }
    }
}
