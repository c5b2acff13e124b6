using System;
using VexelEngine;

namespace BindingTests
{
    public static class Cameras
    {
        public static string Hdr(Camera camera)
        {
            return camera.hdr ? "true" : "false";
        }

        // An array of allCamerasCount less `shortBy` entries.
        public static string FillAll(int shortBy)
        {
            Camera[] cameras = new Camera[Camera.allCamerasCount - shortBy];
            int count = 0;
            string outcome = Outcomes.Of(() => count = Camera.GetAllCameras(cameras));
            return outcome + " " + count + " " + (cameras.Length > 0 && cameras[0] != null ? "filled" : "empty");
        }

        public static string FillNull()
        {
            return Outcomes.Of(() => Camera.GetAllCameras(null));
        }

        public static bool AllCamerasAre(Camera first, Camera second)
        {
            Camera[] cameras = Camera.allCameras;
            return cameras.Length == 2 && ReferenceEquals(cameras[0], first) && ReferenceEquals(cameras[1], second);
        }

        // A negative length passes null.
        public static string SetDistances(Camera camera, int length)
        {
            return Outcomes.Of(() => camera.layerCullDistances = length < 0 ? null : new float[length]);
        }

        public static float SumOfDistances(Camera camera)
        {
            float sum = 0;
            foreach (float distance in camera.layerCullDistances)
                sum += distance;
            return sum;
        }

        public static string UseDestroyed(Camera camera)
        {
            return Outcomes.Of(() => camera.fieldOfView = 10);
        }

        public static string SetFiveBuffers(Camera camera)
        {
            return Outcomes.Of(() => camera.SetTargetBuffers(new RenderBuffer[5], new RenderBuffer()));
        }

        public static bool RenderToNullCubemap(Camera camera)
        {
            return camera.RenderToCubemap((RenderTexture)null);
        }

        public static bool RenderToCubemap(Camera camera, Cubemap cubemap)
        {
            return camera.RenderToCubemap(cubemap);
        }

        // The largest difference between the oblique matrix of the camera's own near plane and
        // its projection.
        public static float ObliqueError(Camera camera)
        {
            Matrix4x4 oblique = camera.CalculateObliqueMatrix(new Vector4(0, 0, -1, -camera.nearClipPlane));
            Matrix4x4 projection = camera.projectionMatrix;
            float error = 0;
            for (int i = 0; i < 16; ++i)
                error = Math.Max(error, Math.Abs(oblique[i] - projection[i]));
            // Matrices pass by reference both ways.
            camera.projectionMatrix = oblique;
            return error;
        }

        public static bool MainIs(Camera expected)
        {
            return ReferenceEquals(Camera.main, expected);
        }

        public static float FieldOfView(Camera camera)
        {
            return camera.fieldOfView;
        }
    }
}
