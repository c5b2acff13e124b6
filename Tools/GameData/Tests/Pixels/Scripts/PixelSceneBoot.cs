using System;
using VexelEngine;

namespace GameDataPixels
{
    // The pixel bundle's one extra behaviour, in the game's main scene: what VEXEL_PIXEL_SCENE
    // asks for. "levels": the character at level 98 and three stages unlocked, for the menus
    // the input script opens. "combo": the battle's combo held at 150.
    public class PixelSceneBoot : MonoBehaviour
    {
        public const string SceneVariable = "VEXEL_PIXEL_SCENE";
        public const float HeldCombo = 150f;

        string scene;

        public void Start()
        {
            scene = Environment.GetEnvironmentVariable(SceneVariable) ?? "";
            if (scene == "levels")
            {
                StageDirector director = StageDirector.GetInstance();
                director.SetCharacterLevel(98);
                director.unlockedStages = 3;
            }
            Debug.Log("Pixel scene: " + scene);
        }

        public void LateUpdate()
        {
            if (scene == "combo" && BattleHudPanel.instance != null)
                BattleHudPanel.instance.combo = HeldCombo;
        }
    }
}
