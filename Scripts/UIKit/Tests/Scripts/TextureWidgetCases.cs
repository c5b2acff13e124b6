using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // A texture widget whose rect flag a case can read and clear.
    public class TestTextureWidget : UITextureWidget
    {
        static Shader s_Shader;

        // The host has no shader assets: a widget without material or shader draws with a
        // stand-in shader object.
        public override Shader GetShader()
        {
            if (material != null || shader != null)
                return base.GetShader();
            if (s_Shader == null)
                s_Shader = Native.NewShader();
            return s_Shader;
        }

        public bool ChangedFlag()
        {
            return m_Changed;
        }

        public void ClearChangedFlag()
        {
            m_Changed = false;
        }
    }

    public static class TextureWidgetCases
    {
        static TestTextureWidget Widget(string name, GameObject parent, int width, int height)
        {
            TestTextureWidget w = KitScene.Object(name, parent, 0, 0).AddComponent<TestTextureWidget>();
            w.width = width;
            w.height = height;
            w.texture = Native.NewTexture();
            return w;
        }

        static void AddRounded(Vector4 v)
        {
            Add(System.Math.Round((double)v.x, 7), System.Math.Round((double)v.y, 7), System.Math.Round((double)v.z, 7),
                System.Math.Round((double)v.w, 7));
        }

        public static double[] Layout()
        {
            Begin();
            Native.SetTextureSize(255, 100);
            TestTextureWidget fit = Widget("Fit", null, 100, 100);
            fit.SetFitAspect(true);
            fit.Update();
            AddRounded(fit.GetDrawArea());

            Native.SetTextureSize(255, 128);
            TestTextureWidget odd = Widget("Odd", null, 510, 256);
            Add(odd.GetDrawingArea());
            odd.mirror = SpriteMirror.MirrorX;
            Add(odd.GetDrawingArea());

            Native.SetTextureSize(101, 64);
            odd.SetUVRect(new Rect(0.25f, 0.25f, 0.5f, 0.5f));
            odd.SnapToPixels();
            Add(odd.width);
            Add(odd.height);
            Native.SetTextureSize(64, 64);
            return End();
        }

        public static double[] Swaps()
        {
            Begin();
            TallyPanel panel = KitScene.Object("SwapPanel", null, 0, 0).AddComponent<TallyPanel>();
            TestTextureWidget alone = Widget("Alone", panel.gameObject, 10, 10);
            Frames.Step(0.02f);
            int rebuilds = panel.rebuilds;
            Texture swapped = Native.NewTexture();
            alone.SetMainTexture(swapped);
            Add(alone.drawBatch != null && alone.drawBatch.GetMainTexture() == swapped);
            Add(alone.panel == panel);
            Add(panel.rebuilds - rebuilds);

            TestTextureWidget second = Widget("Second", panel.gameObject, 10, 10);
            second.texture = swapped;
            second.depth = 1;
            Frames.Step(0.02f);
            Add(alone.drawBatch != null ? alone.drawBatch.GetWidgetCount() : -1);
            alone.ClearChangedFlag();
            alone.SetMainTexture(Native.NewTexture());
            Add(alone.panel == null);
            Add(alone.ChangedFlag());

            // The detaching shader swap drops the own material.
            second.material = Native.NewMaterial();
            second.SetShader(Native.NewShader());
            Add(second.material == null);
            Object.DestroyImmediate(panel.gameObject);
            return End();
        }
    }
}
