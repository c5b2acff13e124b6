using VexelEngine;

namespace GameBenchmarks
{
    // A behaviour whose Update does nothing: the peer of the battle screens.
    public class EmptyUpdate : MonoBehaviour
    {
        public void Update()
        {
        }
    }

    // The battle's HUD, skill bar and status panel in battle (marker and gold counter running,
    // the combo rising then falling) against as many empty Updates, each pass 600 frames. Runs
    // after the effects' rows: its set-up puts their objects and the monsters to sleep.
    public static class BattleScreenLoops
    {
        const int Frames = 600;
        static GameObject s_Screens;
        static GameObject s_Empty;
        static StageDirector s_Director;
        static int s_Frame;

        static GameObject Child(GameObject parent, string name, System.Type type)
        {
            GameObject child = type != null ? new GameObject(name, type) : new GameObject(name);
            child.transform.parent = parent.transform;
            return child;
        }

        static void Setup()
        {
            foreach (string name in new[] {"ui root", "plain"})
            {
                GameObject found = GameObject.Find(name);
                if (found != null)
                    found.SetActive(false);
            }
            foreach (MonsterUnit monster in Object.FindObjectsOfType<MonsterUnit>())
                monster.gameObject.SetActive(false);
            s_Director = StageDirector.Instance;
            s_Screens = new GameObject("battle screens", typeof(UIPanel));

            GameObject hud = Child(s_Screens, "hud", null);
            Child(hud, BattleHudPanel.LevelIconName, typeof(UIAtlasSprite));
            GameObject gauge = Child(hud, BattleHudPanel.ComboGaugeName, null);
            Child(gauge, "ComboFill", typeof(UIAtlasSprite));
            Child(hud, BattleHudPanel.LevelLabelName, typeof(UITextLabel));
            hud.AddComponent<BattleHudPanel>();

            GameObject skills = Child(s_Screens, "skills", null);
            Child(skills, SkillButtonBar.SkillFillName, typeof(UIAtlasSprite));
            Child(skills, SkillButtonBar.SkillButtonName, typeof(UIPushButton));
            skills.AddComponent<SkillButtonBar>();

            GameObject status = Child(s_Screens, "status", null);
            GameObject kills = Child(status, "Kills", null);
            Child(kills, BattleStatusPanel.KillLabelName, typeof(UITextLabel));
            Child(status, BattleStatusPanel.GoldLabelName, typeof(UITextLabel));
            Child(status, BattleStatusPanel.WaveMarkerName, typeof(UIAtlasSprite));
            Child(status, BattleStatusPanel.SectionSpriteName, typeof(UIAtlasSprite));
            status.AddComponent<BattleStatusPanel>();

            s_Empty = new GameObject("empty");
            for (int i = 0; i < 3; ++i)
                Child(s_Empty, "empty", typeof(EmptyUpdate));
            ScreenEffectLoops.StepFrame();
            BattleStatusPanel.instance.ShowWave(1);
        }

        public static void Select(bool screens)
        {
            if (s_Screens == null)
                Setup();
            s_Screens.SetActive(screens);
            s_Empty.SetActive(!screens);
            // Putting the panel to sleep stopped its routines.
            if (screens)
                BattleStatusPanel.instance.SetTitleMode(false);
            ScreenEffectLoops.StepFrame();
        }

        public static void Pass()
        {
            for (int i = 0; i < Frames; ++i)
            {
                ++s_Frame;
                s_Director.touchActivity = (s_Frame / 300) % 2 == 0 ? 1 : 0;
                s_Director.gold += 7;
                ScreenEffectLoops.StepFrame();
            }
        }
    }
}
