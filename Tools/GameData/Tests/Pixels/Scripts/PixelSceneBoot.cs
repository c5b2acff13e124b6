using System;
using System.Globalization;
using VexelEngine;

namespace GameDataPixels
{
    // The pixel bundle's one extra behaviour, in the game's main scene: what VEXEL_PIXEL_SCENE
    // asks for.
    // "home": the interface hidden, the home scenery alone.
    // "levels": the character at level 98 and three stages unlocked, for the menus the input
    // script opens.
    // "combo": the battle's combo held at 150 with a touch held, so that the HUD's own frame
    // shows it.
    // "hold": in the battle, the first walking monster held at x = 300, the others taken away
    // and no more spawned; after 30 frames its bounds' centre (world units) and skin are logged.
    // "gauge": the same monster held at (200, -130) over no scenery, its gauge refreshed every
    // frame as after a hit, so it stays up; after 30 frames its place and height are logged.
    // "stripes": the battle scenery alone at game speed 1, its four layers showing generated
    // band textures; each band's world y and colour are logged as it is set up. "scenery": the
    // same with the game's own layers.
    // "status", "options", "options-music", "options-effects", "options-vibration",
    // "dialog-notice", "dialog-choice": one screen alone over no scenery: the status panel's
    // title layout, the options pop-up with the named row off, the confirm dialog in its two
    // modes.
    // "dialog": in the battle, the field emptied and the leave dialog opened at frame 900; from
    // frame 931 a monster held under the dialog's middle (its gauge inside the dialog) and
    // damage texts shown every frame inside the dialog and beside it.
    // "title-pooled" and "title-new": at the title, at frame 60, a pooled monster or a new copy
    // of the monster prefab spawned and held 300 units right of the camera; after 30 frames held
    // its bounds' centre, the camera's x and its skin are logged.
    public class PixelSceneBoot : MonoBehaviour
    {
        public const string SceneVariable = "VEXEL_PIXEL_SCENE";
        public const float HeldCombo = 150f;

        public const float HeldX = 300f;
        public const int HeldFrames = 30;
        public static readonly Vector3 GaugeMonsterPlace = new Vector3(200f, -130f, 0f);

        // The frame whose LateUpdate sets up the scenes that wait for the start-up to settle.
        public const int SetUpFrame = 5;

        string scene;
        MonsterUnit held;
        int heldFrames;
        bool setUp;

        public void Start()
        {
            scene = Environment.GetEnvironmentVariable(SceneVariable) ?? "";
            if (scene == "home")
                InterfaceDirector.GetInstance().uiRoot.SetActive(false);
            else if (scene == "levels")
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
            {
                // Without a touch the HUD would lower the combo before showing it.
                BattleHudPanel.instance.combo = HeldCombo;
                StageDirector.GetInstance().touchActivity = 1;
            }
            if (scene == "hold" || scene == "gauge")
                Hold();
            if (!setUp && Time.frameCount >= SetUpFrame)
            {
                setUp = true;
                if (scene == "stripes" || scene == "scenery")
                    PixelStripes.SetUp(scene == "stripes");
                else if (PixelScreens.Knows(scene))
                    PixelScreens.SetUp(scene);
            }
            if (scene == "dialog")
                EffectsUnderTheDialog();
            if (scene == "title-pooled" || scene == "title-new")
                PlaceAtTheTitle(scene == "title-new");
        }

        public const int PlaceFrame = 60;

        void PlaceAtTheTitle(bool fresh)
        {
            ++frames;
            StageDirector director = StageDirector.GetInstance();
            if (frames < PlaceFrame)
                return;
            if (held == null)
            {
                if (fresh)
                {
                    GameObject copy = (GameObject)VexelEngine.Object.Instantiate(director.monsterPrefabs[0]);
                    held = copy.GetComponent<MonsterUnit>();
                    held.SetKind(0);
                }
                else
                {
                    held = director.monsters[0];
                    held.gameObject.SetActive(true);
                }
                held.Spawn(GameTables.GetInstance().GetWave(1).GetSlot(held.GetKind()), false);
            }
            float x = director.cameraRoot.transform.position.x + HeldX;
            held.position.x = x;
            Vector3 p = held.transform.position;
            held.transform.position = new Vector3(x, p.y, p.z);
            if (frames != PlaceFrame + HeldFrames)
                return;
            Vector3 centre = held.GetComponentInChildren<Renderer>().bounds.center;
            Debug.Log("Placed monster: " + Number(centre.x) + " " + Number(centre.y) + " camera " +
                      Number(director.cameraRoot.transform.position.x) + " state " + director.state + " kind " +
                      held.GetKind() + " skin " + held.skeletonAnimation.startSkinName);
        }

        public const int DialogFrame = 900;
        public const int EffectsFrame = 931;
        public static readonly Vector3 UnderTheDialog = new Vector3(0f, -60f, 0f);
        public static readonly Vector3 TextInTheDialog = new Vector3(-100f, 40f, 0f);
        public static readonly Vector3 TextBesideTheDialog = new Vector3(300f, -200f, 0f);

        int frames;

        void EffectsUnderTheDialog()
        {
            ++frames;
            StageDirector director = StageDirector.GetInstance();
            if (director.state != 1)
                return;
            if (frames < EffectsFrame)
            {
                director.spawningEnabled = false;
                foreach (MonsterUnit monster in director.monsters)
                    if (monster != null && monster.gameObject.activeSelf)
                        monster.gameObject.SetActive(false);
                if (frames == DialogFrame)
                    BattleStatusPanel.instance.OnLeaveButton();
                return;
            }
            if (held == null)
            {
                held = director.monsters[0];
                held.gameObject.SetActive(true);
                held.Spawn(director.SpawnWave().GetSlot(held.GetKind()), false);
            }
            held.position = UnderTheDialog;
            held.transform.position = UnderTheDialog;
            director.ShowFloatingText(TextInTheDialog, 88, true);
            director.ShowFloatingText(TextBesideTheDialog, 88, true);
        }

        void Hold()
        {
            StageDirector director = StageDirector.GetInstance();
            if (held == null)
            {
                if (director.state != 1)
                    return;
                foreach (MonsterUnit monster in director.monsters)
                    if (held == null && monster != null && monster.gameObject.activeInHierarchy && monster.state == 0)
                        held = monster;
                if (held == null)
                    return;
                director.spawningEnabled = false;
                if (scene == "gauge")
                    SceneryBuilder.GetInstance().battleRoot.SetActive(false);
            }
            // Nothing else walks in front of it, nor does a spawn already on its way.
            foreach (MonsterUnit monster in director.monsters)
                if (monster != null && monster != held && monster.gameObject.activeSelf)
                    monster.gameObject.SetActive(false);
            Vector3 p = held.transform.position;
            held.position.x = scene == "gauge" ? GaugeMonsterPlace.x : HeldX;
            if (scene == "gauge")
                held.position.y = GaugeMonsterPlace.y;
            held.transform.position = new Vector3(held.position.x, scene == "gauge" ? held.position.y : p.y, p.z);
            // The hold comes after the frame's updates, where the gauge followed the monster's
            // walk: it follows the held place again, as a still monster's gauge would be placed.
            if (scene == "gauge" && held.gauge != null)
            {
                held.gauge.Refresh();
                held.gauge.Follow();
            }
            if (++heldFrames != HeldFrames)
                return;
            if (scene == "gauge")
            {
                Vector3 at = held.transform.position;
                Debug.Log("Gauge monster: " + Number(at.x) + " " + Number(at.y) + " height " + Number(held.height));
                return;
            }
            Vector3 centre = held.GetComponentInChildren<Renderer>().bounds.center;
            Debug.Log("Held monster: " + Number(centre.x) + " " + Number(centre.y) + " kind " + held.GetKind() +
                      " skin " + held.skeletonAnimation.startSkinName);
        }

        public static string Number(float value)
        {
            return value.ToString("F1", CultureInfo.InvariantCulture);
        }
    }
}
