using System.IO;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // UITools' camera, sound, collider, file and clipboard operations in the order of the
    // driver's tables.
    public static class UIToolsEngineCases
    {
        // An orthographic camera of size 1 at the origin on a 960 x 640 screen, then on one
        // of height 0 and with a viewport of height 0; a perspective camera; a reference
        // transform at (1, 0, 0).
        public static double[] CameraSides()
        {
            Camera cam = KitScene.Camera("Ortho", -1);
            Begin();
            Vector3[] sides = UITools.GetCameraSides(cam, 0);
            Add(sides);
            Vector3[] corners = UITools.GetCameraCorners(cam, 0);
            Add(corners);
            Add(sides == corners);
            Add(UITools.GetCameraSidesRelative(cam, KitScene.Object("Reference", null, 1, 0).transform)[0]);
            Add(UITools.GetScreenSize());
            Native.SetScreenSize(960, 0);
            Add(UITools.GetCameraSides(cam, 0)[2]);
            Native.SetScreenSize(960, 640);
            cam.rect = new Rect(0, 0, 1, 0);
            Add(UITools.GetCameraCorners(cam, 0)[2]);
            cam.rect = new Rect(0, 0, 0.5f, 1);
            Add(UITools.GetCameraSides(cam, 0)[2]);

            Camera perspective = KitScene.Camera("Perspective", -1);
            perspective.orthographic = false;
            Vector3[] perspectiveSides = UITools.GetCameraSidesMidDepth(perspective);
            float middle = Mathf.Lerp(perspective.nearClipPlane, perspective.farClipPlane, 0.5f);
            Add(perspectiveSides[0] == perspective.ViewportToWorldPoint(new Vector3(0, 0.5f, middle)));
            Add(perspectiveSides[1] == perspective.ViewportToWorldPoint(new Vector3(0.5f, 1, middle)));
            return End();
        }

        // The interface volume starts unread and the scene has a main camera but no listener.
        public static double[] Sound()
        {
            Camera main = KitScene.Camera("Main", -1);
            main.gameObject.tag = "MainCamera";
            AudioClip clip = Native.NewAudioClip();
            Begin();
            UITools.SetUiVolume(1);
            Add(PlayerPrefs.HasKey(UIKitTexts.UiVolumeKey));
            UITools.SetUiVolume(0.02f);
            Add(PlayerPrefs.GetFloat(UIKitTexts.UiVolumeKey, 1));
            Add(UITools.PlayClipEx(clip, 0.5f, 1) == null);
            Add(Object.FindObjectsOfType(typeof(AudioListener)).Length);
            UITools.SetUiVolume(0.03f);
            Add(UITools.PlayClipEx(null, 1, 1) == null);
            AudioSource source = UITools.PlayClipEx(clip, 0.5f, 1.25f);
            Add(source != null && source.gameObject == main.gameObject);
            Add(source.pitch);
            Add(main.GetComponent<AudioListener>() != null);
            AudioSource again = UITools.PlayClip(clip);
            Add(again == source);
            Add(source.pitch);
            Add(Object.FindObjectsOfType(typeof(AudioListener)).Length);
            Add(Object.FindObjectsOfType(typeof(AudioSource)).Length);
            return End();
        }

        // A 100 x 50 widget drawing its left half; widgets on a layer whose event camera
        // casts 2D rays; an object with a sphere collider.
        public static double[] Colliders()
        {
            Begin();
            UIWidget half = KitScene.Widget("Half", null, 0, 0, 100, 50);
            half.drawArea = new Vector4(0, 0, 0.5f, 1);
            UITools.EnsureWidgetCollider(half.gameObject);
            BoxCollider box = half.GetComponent<BoxCollider>();
            Add(box.center);
            Add(box.size);
            Add(box.isTrigger);
            Add(half.autoResizeCollider);
            half.drawArea = new Vector4(0, 0, 1, 1);
            half.width = 40;
            UITools.ResizeWidgetCollider(half.gameObject);
            Add(box.size);

            Camera cam = KitScene.Camera("Events2D", 1 << 6);
            cam.gameObject.AddComponent<UICamera>().eventType = 2;
            UIWidget flat = KitScene.Widget("Flat", null, 0, 0, 30, 20);
            flat.gameObject.layer = 6;
            flat.pivot = UIPivot.BottomLeft;
            UITools.EnsureWidgetCollider(flat.gameObject);
            BoxCollider2D box2D = flat.GetComponent<BoxCollider2D>();
            Add(box2D != null && flat.GetComponent<BoxCollider>() == null);
            Add(box2D.center);
            Add(box2D.size);
            Add(box2D.isTrigger);

            GameObject round = KitScene.Object("Round", null, 0, 0);
            round.AddComponent("SphereCollider");
            UITools.EnsureWidgetCollider(round);
            Add(round.GetComponent<BoxCollider>() == null && round.GetComponent<BoxCollider2D>() == null);

            GameObject group = KitScene.Object("Group", null, 0, 0);
            KitScene.Widget("Left", group, -20, 0, 10, 10);
            KitScene.Widget("Right", group, 20, 5, 10, 10);
            UITools.EnsureWidgetCollider(group);
            BoxCollider groupBox = group.GetComponent<BoxCollider>();
            Add(groupBox.center);
            Add(groupBox.size);
            UITools.EnsureWidgetCollider(null);
            return End();
        }

        // Files in the persistent data folder, refused names, the web players; the clipboard.
        public static double[] FilesAndValues()
        {
            Begin();
            byte[] bytes = { 1, 2, 3 };
            Add(UITools.CanUseFiles());
            Add(UITools.WriteDataFile("saved.bin", bytes));
            string path = Application.persistentDataPath + "/saved.bin";
            Add(File.Exists(path));
            byte[] read = UITools.ReadDataFile("saved.bin");
            Add(read != null && read.Length == 3 && read[2] == 3);
            Add(UITools.WriteDataFile("saved.bin", null));
            Add(File.Exists(path));
            Add(UITools.WriteDataFile("absent.bin", null));
            Add(UITools.ReadDataFile("saved.bin") == null);
            Add(UITools.WriteDataFile("/tmp/outside.bin", bytes));
            Add(UITools.WriteDataFile("../outside.bin", bytes));
            Add(UITools.ReadDataFile("inner/../../outside.bin") == null);
            Add(File.Exists(Path.Combine(Path.GetDirectoryName(Application.persistentDataPath), "outside.bin")));
            Native.SetPlatform(3);
            Add(UITools.CanUseFiles());
            Add(UITools.WriteDataFile("web.bin", bytes));
            Add(UITools.ReadDataFile("saved.bin") == null);
            Native.SetPlatform(5);
            Add(UITools.CanUseFiles());
            Native.SetPlatform(8);

            UITools.SetClipboardText("copied text");
            Add(UITools.GetClipboardText() == "copied text");
            Add(UITools.RandomRangeInclusive(3, 3));
            bool sawOne = false, sawTwo = false, inRange = true;
            for (int i = 0; i < 200; ++i)
            {
                int value = UITools.RandomRangeInclusive(1, 2);
                sawOne |= value == 1;
                sawTwo |= value == 2;
                inRange &= value == 1 || value == 2;
            }
            Add(sawOne && sawTwo && inRange);
            Add(UITools.PremultiplyColor(new Color(1, 0.5f, 0.2f, 0.5f)));
            Add(UITools.PremultiplyColor(new Color(1, 0.5f, 0.2f, 1)));
            return End();
        }

        public static string Clipboard()
        {
            return UITools.GetClipboardText();
        }
    }
}
