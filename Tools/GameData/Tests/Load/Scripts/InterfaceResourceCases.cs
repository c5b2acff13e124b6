using System.Collections.Generic;
using VexelEngine;

namespace GameDataTests
{
    // The interface's prefabs as the game loads them: each path's object, its layer and the
    // names of its children, and the kit's components the scripts look for.
    public static class InterfaceResourceCases
    {
        static string Describe(string path)
        {
            GameObject found = Resources.Load(path) as GameObject;
            if (found == null)
                return "null";
            string text = found.name + " " + found.layer;
            Transform t = found.transform;
            for (int i = 0; i < t.childCount; ++i)
            {
                GameObject child = t.GetChild(i).gameObject;
                text += " " + child.name;
                if (child.layer != found.layer)
                    text += "(layer " + child.layer + ")";
            }
            return text;
        }

        static string Has<T>(string path) where T : Component
        {
            GameObject found = Resources.Load(path) as GameObject;
            return found == null ? "null" : (found.GetComponentsInChildren<T>(true).Length).ToString();
        }

        // A widget's box in its screen's units: the screens and effects sit at their layers'
        // origins, unscaled.
        static Rect Box(Vector3 centre, float width, float height)
        {
            return new Rect(centre.x - width / 2f, centre.y - height / 2f, width, height);
        }

        static bool Cross(Rect a, Rect b)
        {
            return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
        }

        static Rect Box(UIWidget widget, Transform root)
        {
            return Box(widget.transform.position - root.position, widget.width, widget.height);
        }

        // What the battle's texts would cross: a button under a gold-gain text popped to 1.5 at
        // its origin (it only rises from there), a widget of the top strip under a damage number
        // at its ceiling. Each crossing as "<text> over <object>"; none is expected.
        public static string[] TextsKeepClear()
        {
            var crossings = new List<string>();
            UITextLabel zoom = (Resources.Load("UI/Effects/ZoomText") as GameObject).GetComponent<UITextLabel>();
            Rect gold = Box(ZoomTextEffect.Origin, zoom.width * 1.5f, zoom.height * 1.5f);
            UITextLabel damage = (Resources.Load("UI/Effects/FloatingText") as GameObject).GetComponent<UITextLabel>();
            float damageTop = FloatingTextEffect.TopY + damage.height / 2f;
            foreach (string path in new[] {"UI/Screens/StatusPanel", "UI/Screens/BattleHud", "UI/Screens/SkillBar"})
            {
                Transform root = (Resources.Load(path) as GameObject).transform;
                foreach (UIPushButton button in root.GetComponentsInChildren<UIPushButton>(true))
                {
                    // The title's own button: no gold is won at the title.
                    if (button.name == BattleStatusPanel.TitleButtonName)
                        continue;
                    if (Cross(Box(button.GetComponent<UIWidget>(), root), gold))
                        crossings.Add("gold over " + button.name);
                }
                foreach (UIWidget widget in root.GetComponentsInChildren<UIWidget>(true))
                {
                    Rect box = Box(widget, root);
                    if (box.center.y > 0f && box.yMin < damageTop)
                        crossings.Add("damage over " + widget.name);
                }
            }
            return crossings.ToArray();
        }

        public static string[] Load()
        {
            var texts = new List<string>();
            foreach (string path in new[] {"UI/InterfaceRoot", "UI/Screens/BattleHud", "UI/Screens/SkillBar",
                                           "UI/Screens/StatusPanel", "UI/Screens/UpgradeList",
                                           "UI/Screens/OptionsPanel", "UI/Screens/StageSelect",
                                           "UI/Screens/ConfirmDialog", "UI/Screens/OpeningScreen",
                                           "UI/Effects/FloatingText", "UI/Effects/ZoomText",
                                           "UI/Effects/TargetGauge", "UI/GameAtlas", "UI/LabelFont", "UI/HomeButtons", "UI/Missing"})
                texts.Add(Describe(path));
            texts.Add(Has<UIScreenRoot>("UI/InterfaceRoot"));
            texts.Add(Has<UICamera>("UI/InterfaceRoot"));
            texts.Add(Has<Camera>("UI/InterfaceRoot"));
            texts.Add(Has<UIAtlasSprite>("UI/InterfaceRoot"));
            texts.Add(Has<UITextLabel>("UI/Screens/OpeningScreen"));
            texts.Add(Has<UIAtlasSprite>("UI/Effects/TargetGauge"));
            texts.Add(Has<TargetGaugeEffect>("UI/Effects/TargetGauge"));
            texts.Add(Has<UISpriteAtlas>("UI/GameAtlas"));
            texts.Add(Has<UIBitmapFont>("UI/LabelFont"));
            texts.Add(Has<BoxCollider>("UI/Screens/StageSelect"));
            texts.Add(Has<BoxCollider>("UI/Screens/UpgradeList"));
            texts.Add(Has<BoxCollider>("UI/HomeButtons"));
            return texts.ToArray();
        }
    }
}
