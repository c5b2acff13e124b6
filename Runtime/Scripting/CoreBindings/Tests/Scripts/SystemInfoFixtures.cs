using System;
using VexelEngine;
using VexelEngineInternal;

namespace CoreBindingTests
{
    // What SystemInfo answers, in the order of the native test's list.
    public static class SystemInfoCases
    {
        public static string[] Answers()
        {
            object[] answers = {
                SystemInfo.operatingSystem, SystemInfo.processorType, SystemInfo.processorCount,
                SystemInfo.systemMemorySize, SystemInfo.graphicsMemorySize, SystemInfo.graphicsDeviceName,
                SystemInfo.graphicsDeviceVendor, SystemInfo.graphicsDeviceID, SystemInfo.graphicsDeviceVendorID,
                SystemInfo.graphicsDeviceVersion, SystemInfo.graphicsShaderLevel, SystemInfo.graphicsPixelFillrate,
                SystemInfo.supportsShadows, SystemInfo.supportsRenderTextures, SystemInfo.supportsRenderToCubemap,
                SystemInfo.supportsImageEffects, SystemInfo.supports3DTextures, SystemInfo.supportsComputeShaders,
                SystemInfo.supportsInstancing, SystemInfo.supportsSparseTextures,
                SystemInfo.supportedRenderTargetCount, SystemInfo.supportsStencil, SystemInfo.supportsVertexPrograms,
                SystemInfo.npotSupport, SystemInfo.deviceUniqueIdentifier, SystemInfo.deviceName,
                SystemInfo.deviceModel, SystemInfo.supportsAccelerometer, SystemInfo.supportsGyroscope,
                SystemInfo.supportsLocationService, SystemInfo.supportsVibration, SystemInfo.deviceType,
                SystemInfo.maxTextureSize,
            };
            return Array.ConvertAll(answers, answer => answer == null ? "null" : answer.ToString());
        }

        static string Format(int format)
        {
            try
            {
                return SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)format).ToString();
            }
            catch (ArgumentException e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string[] Formats()
        {
            return new string[] { Format(21), Format(-1), Format(20), Format(1), Format(0) };
        }
    }

    public static class ProfilerCases
    {
        public static string[] Answers()
        {
            Profiler.logFile = "profile.log";
            Profiler.enableBinaryLog = true;
            Profiler.enabled = true;
            Profiler.AddFramesFromFile("profile.data");
            Profiler.BeginSample("outer");
            Profiler.BeginSample("inner", null);
            Profiler.EndSample();
            Profiler.EndSample();
            return new string[] {
                Profiler.supported + " " + (Profiler.logFile == null) + " " + Profiler.enableBinaryLog + " " +
                    Profiler.enabled,
                Profiler.usedHeapSize + " " + Profiler.GetRuntimeMemorySize(null) + " " + Profiler.GetMonoHeapSize() +
                    " " + Profiler.GetMonoUsedSize(),
                Profiler.GetTotalReservedMemory().ToString(),
                (Profiler.GetTotalAllocatedMemory() <= Profiler.GetTotalReservedMemory()).ToString(),
                (Profiler.GetTotalUnusedReservedMemory() <= Profiler.GetTotalReservedMemory()).ToString(),
            };
        }

        public static string[] Screenshot()
        {
            try
            {
                Reproduction.CaptureScreenshot();
                return new string[] { "no exception" };
            }
            catch (VexelException e)
            {
                return new string[] { e.Message };
            }
        }
    }
}
