using System.Collections.Generic;
using VexelEngine;

namespace UIKitTests
{
    // The controls over real box colliders (the kit's own widget colliders, no depth), with the
    // event camera in its 3D widget mode: an orthographic camera of size 320 ten units before
    // the panel, so a widget's units are the 960 x 640 screen's pixels, centred.
    public static class Interaction3DCases
    {
        const int MouseButton0 = 323;

        static UIWidget Boxed(string name, GameObject parent, float x, float y, int width, int height, int depth)
        {
            UIWidget w = KitScene.Widget(name, parent, x, y, width, height);
            w.depth = depth;
            UITools.EnsureWidgetCollider(w.gameObject);
            return w;
        }

        static void Mouse(int state, float x, float y)
        {
            Native.SetMousePosition(x, y);
            Native.SetKeyState(MouseButton0, state);
            Frames.Step(0.05f);
        }

        // A press and release at the screen point, each a frame of its own after a still one.
        static void Click(float x, float y)
        {
            Native.SetMousePosition(x, y);
            Frames.Step(0.05f);
            Mouse(1, x, y);
            Mouse(0, x, y);
        }

        static string HitAt(float x, float y)
        {
            return UICamera.FindHitObject(new Vector2(x, y)) ? UICamera.hoveredObject.name : "none";
        }

        static string Round(float v) { return System.Math.Round((double)v, 3).ToString(); }

        public static string[] Controls()
        {
            Camera cam = KitScene.Camera("Camera3D", -1);
            cam.transform.position = new Vector3(0f, 0f, -10f);
            cam.orthographicSize = 320f;
            cam.gameObject.AddComponent<UICamera>().eventType = 1;
            GameObject panel = KitScene.Panel("Panel", null, 0, 0).gameObject;

            Boxed("Low", panel, 0, 200, 100, 100, 1);
            Boxed("High", panel, 0, 200, 100, 100, 5);

            UIPushButton button = Boxed("Button", panel, -300, 0, 100, 100, 1).gameObject.AddComponent<UIPushButton>();
            int clicks = 0;
            UICallbackEntry.AddToList(button.onClick, delegate { ++clicks; });

            UIWidget toggleWidget = Boxed("Toggle", panel, -100, 0, 100, 100, 1);
            UICheckToggle toggle = toggleWidget.gameObject.AddComponent<UICheckToggle>();
            toggle.stateWidget = KitScene.Widget("Check", toggleWidget.gameObject, 0, 0, 50, 50);

            // Its track spans screen x 580 to 780.
            GameObject sliderObject = KitScene.Object("Slider", panel, 200, 0);
            UIWidget track = Boxed("Track", sliderObject, 0, 0, 200, 20, 1);
            UISliderBar slider = sliderObject.AddComponent<UISliderBar>();
            slider.SetForeground(KitScene.Widget("Fill", sliderObject, 0, 0, 200, 20));
            slider.SetBackground(track);
            slider.SetValue(0.5f);
            Frames.Step(0.05f);
            Frames.Step(0.05f);

            var results = new List<string>();
            results.Add("hits: " + HitAt(180, 320) + " " + HitAt(480, 520) + " " + HitAt(480, 100));

            Click(180, 320);
            results.Add("button clicks: " + clicks);
            button.SetIsEnabled(false);
            Collider buttonBox = button.GetComponent<Collider>();
            results.Add("switched off: box " + buttonBox.enabled + ", enabled " + button.GetIsEnabled() + ", state " +
                        (int)button.state);
            Click(180, 320);
            results.Add("switched off: clicks " + clicks + ", hit " + HitAt(180, 320));
            button.SetIsEnabled(true);
            Click(180, 320);
            results.Add("on again: box " + buttonBox.enabled + ", clicks " + clicks);

            Click(380, 320);
            bool first = toggle.GetValue();
            Click(380, 320);
            results.Add("toggle: " + first + " " + toggle.GetValue());

            Mouse(1, 730, 320);
            Mouse(0, 730, 320);
            results.Add("slider press: " + Round(slider.GetValue()));
            slider.SetAlpha(0f);
            Collider trackBox = track.GetComponent<Collider>();
            Mouse(1, 630, 320);
            Mouse(0, 630, 320);
            results.Add("hidden: box " + trackBox.enabled + ", value " + Round(slider.GetValue()));
            slider.SetAlpha(1f);
            Mouse(1, 630, 320);
            Mouse(0, 630, 320);
            results.Add("shown: box " + trackBox.enabled + ", value " + Round(slider.GetValue()));
            return results.ToArray();
        }
    }
}
