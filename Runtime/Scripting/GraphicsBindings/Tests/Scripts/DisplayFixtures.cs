using System;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    public static class Displays
    {
        // "texture:surface" of a buffer.
        static string Words(RenderBuffer buffer)
        {
            BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
            object id = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", flags).GetValue(buffer);
            IntPtr pointer = (IntPtr)typeof(RenderBuffer).GetField("m_BufferPtr", flags).GetValue(buffer);
            return id + ":" + pointer.ToInt64();
        }

        static string Describe(Display display)
        {
            return display.systemWidth + "x" + display.systemHeight + " " + display.renderingWidth + "x" +
                   display.renderingHeight + " " + Words(display.colorBuffer) + " " + Words(display.depthBuffer);
        }

        // Every display of the list, then the main one again after it asked for a resolution
        // and was activated.
        public static string Reads()
        {
            string text = Display.displays.Length.ToString();
            foreach (Display display in Display.displays)
                text += " | " + Describe(display);
            Display.main.SetRenderingResolution(320, 200);
            Display.displays[Display.displays.Length - 1].SetRenderingResolution(64, 48);
            Display.main.Activate();
            return text + " | " + Describe(Display.main);
        }

        // The main display's buffers asked for directly with texture words 7 and 9 passed in.
        public static string MainBuffersOverIDs()
        {
            BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
            FieldInfo id = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", flags);
            object color = new RenderBuffer();
            id.SetValue(color, 7);
            object depth = new RenderBuffer();
            id.SetValue(depth, 9);
            object[] arguments = { typeof(Display).GetField("nativeDisplay", flags).GetValue(Display.main), color, depth };
            typeof(Display).GetMethod("GetRenderingBuffersImpl", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, arguments);
            return Words((RenderBuffer)arguments[1]) + " " + Words((RenderBuffer)arguments[2]);
        }

        // Sizes that cannot be rendered at.
        public static string BadResolutions()
        {
            Display.main.SetRenderingResolution(0, 10);
            Display.main.SetRenderingResolution(10, -1);
            return "done";
        }
    }
}
