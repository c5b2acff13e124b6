using VexelEngine;

namespace GameDataPixels
{
    // One screen alone over no scenery, the opening screen gone: the status panel in its title
    // layout, the options pop-up with one row switched off ("options-<row>", or none), the
    // confirm dialog as a notice (mode 1) or a choice (mode 0).
    public static class PixelScreens
    {
        public static bool Knows(string scene)
        {
            return scene == "status" || scene.StartsWith("options") || scene.StartsWith("dialog-");
        }

        public static void SetUp(string scene)
        {
            StageDirector director = StageDirector.GetInstance();
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            SceneryBuilder builder = SceneryBuilder.GetInstance();
            builder.homeRoot.SetActive(false);
            builder.battleRoot.SetActive(false);
            builder.ShowHomeButtons(false);
            if (director.character != null)
                director.character.gameObject.SetActive(false);
            if (ui.backdrop != null)
                ui.backdrop.gameObject.SetActive(false);

            Component shown = scene == "status" ? ui.statusPanel
                              : scene.StartsWith("options") ? (Component)ui.optionsPanel
                                                             : ui.stagePanel;
            foreach (Component screen in new Component[] { ui.battleHud, ui.skillBar, ui.statusPanel, ui.menuPanelA,
                                                           ui.optionsPanel, ui.menuPanelB, ui.stagePanel })
                if (screen != null)
                    screen.gameObject.SetActive(screen == shown);

            if (scene == "options-music")
                director.ToggleMusic();
            else if (scene == "options-effects")
                director.ToggleEffects();
            else if (scene == "options-vibration")
                director.vibrationOff = true;
            if (scene.StartsWith("options"))
                ui.optionsPanel.Refresh();
            else if (scene == "dialog-notice")
                ui.stagePanel.Show(StageDirectorData.LossText, StageDirectorData.LossAction, StageDirectorData.LossMode);
            else if (scene == "dialog-choice")
                ui.stagePanel.Show(BattleStatusPanel.LeaveMessage, 1, 0);
        }
    }
}
