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
