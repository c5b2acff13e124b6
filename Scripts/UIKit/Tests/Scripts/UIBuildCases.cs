using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // UI roots, widgets and atlas sprites built in code.
    public static class UIBuildCases
    {
        static void AddCamera(Camera cam)
        {
            Add((int)cam.clearFlags);
            Add(cam.depth);
            Add(cam.cullingMask);
            Add(cam.orthographic);
            Add(System.Math.Round((double)cam.nearClipPlane, 5));
            Add(cam.farClipPlane);
        }

        static Camera EventCameraOf(UIPanel panel)
        {
            return panel.GetComponentInChildren<UICamera>().GetComponent<Camera>();
        }

        public static double[] Roots()
        {
            Begin();
            int kitLayer = LayerMask.NameToLayer(UIKitTexts.ClassPrefix);
            Add(kitLayer);
            // No cameras: a grey clearing camera at depth 0 with a listener.
            UIPanel flat = UITools.CreateUiRoot(false);
            UIScreenRoot flatRoot = flat.GetComponent<UIScreenRoot>();
            Add(flatRoot != null);
            Add(flat.gameObject.name == UIKitTexts.Root2DName);
            Add(flat.gameObject.layer);
            Add(flatRoot.scalingStyle);
            Camera cam = EventCameraOf(flat);
            AddCamera(cam);
            Add(cam.orthographicSize);
            Add(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            Add(cam.gameObject.name == "Camera");
            Add(cam.GetComponent<AudioListener>() != null);
            Object.DestroyImmediate(flat.gameObject);

            // A game camera clearing with a colour at depth 3, with the scene's listener.
            Camera game = KitScene.Camera("Game", -1);
            game.clearFlags = CameraClearFlags.SolidColor;
            game.depth = 3f;
            game.gameObject.AddComponent<AudioListener>();
            UIPanel deep = UITools.CreateUiRoot(true);
            cam = EventCameraOf(deep);
            AddCamera(cam);
            Add(cam.transform.localPosition);
            Add(deep.GetComponent<UIScreenRoot>().scalingStyle);
            Add(deep.gameObject.name == UIKitTexts.Root3DName);
            Add(cam.GetComponent<AudioListener>() != null);
            Add(game.cullingMask == ~(1 << kitLayer));

            // A 2D request meets only the perspective root: a second root, t left alone.
            GameObject loose = KitScene.Object("Loose", null, 0, 0);
            UIPanel second = UITools.CreateUiRootFor(loose.transform, false, kitLayer);
            Add(second != deep);
            Add(UIScreenRoot.list.Count);
            Add(loose.transform.parent == null);

            // t under the found panel's own object: a second panel on the top object.
            GameObject inside = KitScene.Object("Inside", second.gameObject, 0, 0);
            UIPanel extra = UITools.CreateUiRootFor(inside.transform, false, kitLayer);
            Add(extra != second);
            Add(extra.gameObject == second.gameObject);
            Add(second.GetComponents<UIPanel>().Length);
            Add(inside.transform.parent == second.transform);

            // A foreign tree goes under the panel, at its origin with its layer.
            GameObject tree = KitScene.Object("Tree", null, 40, 50);
            tree.transform.localScale = new Vector3(2f, 2f, 2f);
            GameObject leaf = KitScene.Object("Leaf", tree, 0, 0);
            UIPanel host = UITools.CreateUiRootFor(leaf.transform, true, kitLayer);
            Add(host == deep);
            Add(tree.transform.parent == deep.transform);
            Add(tree.transform.localPosition);
            Add(tree.transform.localScale);
            Add(tree.layer);
            Add(leaf.layer);
            Object.DestroyImmediate(deep.gameObject);
            Object.DestroyImmediate(second.gameObject);
            Object.DestroyImmediate(game.gameObject);
            Object.DestroyImmediate(loose);
            return End();
        }

        public static double[] Widgets()
        {
            Begin();
            GameObject parent = KitScene.Object("Parent", null, 0, 0);
            parent.layer = 8;
            for (int depth = 0; depth < 5; ++depth)
                KitScene.Widget("W" + depth, parent, 0, 0, 10, 10).depth = depth;
            UIWidget widget = UITools.CreateWidget<UIWidget>(parent);
            Add(widget.depth);
            Add(widget.width);
            Add(widget.height);
            Add(widget.gameObject.layer);
            Add(widget.gameObject.name == "Widget");
            Add(widget.transform.parent == parent.transform);

            UISpriteData bordered = AtlasCases.Record("framed", 0, 0, 8, 8);
            bordered.borderLeft = 2;
            UISpriteAtlas atlas = AtlasCases.Atlas("Sheet", bordered, AtlasCases.Record("plain", 8, 0, 8, 8));
            string[] names = { "framed", "plain", "missing" };
            for (int i = 0; i < names.Length; ++i)
            {
                UIAtlasSprite sprite = UITools.CreateAtlasSprite(parent, atlas, names[i]);
                Add((int)sprite.GetDrawMode());
                Add(sprite.GetAtlas() == atlas);
                Add(sprite.GetSpriteName() == names[i]);
            }
            UIAtlasSprite bare = UITools.CreateAtlasSprite(parent, null, "framed");
            Add((int)bare.GetDrawMode());
            Add(bare.GetAtlas() == null);
            Add(bare.GetSpriteName() == "framed");
            Add(bare.depth);
            Object.DestroyImmediate(parent);
            Object.DestroyImmediate(atlas.gameObject);
            return End();
        }
    }
}
