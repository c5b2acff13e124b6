using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameBenchmarks
{
    // The interface director of the benchmark: the effects' prefabs built in code.
    public class BenchInterfaceDirector : InterfaceDirector
    {
        public override GameObject LoadPrefab(string path, GameObject parent)
        {
            GameObject made = new GameObject(path);
            made.transform.parent = parent ? parent.transform : null;
            if (path == TargetGaugeEffect.PrefabPath)
            {
                made.AddComponent<UIWidget>();
                foreach (string bar in new[] { TargetGaugeEffect.TrailBarName, TargetGaugeEffect.HealthBarName })
                {
                    GameObject child = new GameObject(bar);
                    child.transform.parent = made.transform;
                    child.AddComponent<UIAtlasSprite>();
                }
                made.AddComponent<TargetGaugeEffect>();
            }
            else
            {
                made.AddComponent<UITextLabel>();
                if (path == FloatingTextEffect.PrefabPath)
                    made.AddComponent<FloatingTextEffect>();
                else
                    made.AddComponent<ZoomTextEffect>();
            }
            return made;
        }
    }

    // The same transforms moved the same way, without widgets: a rise, a pop and a follow.
    public class PlainMover : MonoBehaviour
    {
        public int kind;
        public Vector3 point;
        public float value;
        public Transform followed;

        public void Update()
        {
            float d = Time.deltaTime;
            if (kind == 0)
            {
                point.y += d * 500;
                transform.localPosition = point;
                value -= d * 500;
                if (value < 0)
                {
                    value = 255;
                    point = Vector3.zero;
                }
            }
            else if (kind == 1)
            {
                float s = transform.localScale.x + d * 10;
                if (s > 1.5f)
                    s = 1;
                transform.localScale = new Vector3(s, s, 1);
                Vector3 p = transform.localPosition;
                transform.localPosition = new Vector3(p.x, p.y > 330 ? 265 : p.y + d * 300, 0);
            }
            else
            {
                Vector3 p = followed.position;
                transform.localPosition = new Vector3(p.x, p.y + 10, p.z);
            }
        }
    }

    // 10 damage texts, 10 gold-gain texts and 45 monster gauges animating (texts shown again
    // as they end, each gauge hit every second, staggered), against plain movers of the same
    // transforms. A pass is 600 engine frames.
    public static class ScreenEffectLoops
    {
        public const int TextCount = 10;
        public const int GaugeCount = 45;
        public const int Frames = 600;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        static FloatingTextEffect[] s_Floating;
        static ZoomTextEffect[] s_Zoom;
        static MonsterUnit[] s_Monsters;
        static GameObject s_Plain;
        static GameObject s_Effects;
        static bool s_Selected;
        static int s_Frame;

        public static void Setup()
        {
            StageDirector director = new GameObject("director").AddComponent<StageDirector>();
            director.ClaimInstance();
            director.gameSpeed = 0;
            // Only its instance is needed: its Update reads input, which this host never made,
            // and would log an exception every frame of both passes.
            director.enabled = false;
            BenchInterfaceDirector ui = new GameObject("interface").AddComponent<BenchInterfaceDirector>();
            ui.ClaimInstance();
            ui.uiRoot = new GameObject("ui root");
            s_Effects = ui.uiRoot;
            ui.popupLayer = GameUiTools.CreateChild("popup", ui.uiRoot);
            ui.topLayer = GameUiTools.CreateChild("top", ui.uiRoot);
            // Each layer has its panel, as in the game.
            ui.popupLayer.AddComponent<UIPanel>();
            ui.topLayer.AddComponent<UIPanel>();
            s_Floating = new FloatingTextEffect[TextCount];
            s_Zoom = new ZoomTextEffect[TextCount];
            for (int i = 0; i < TextCount; ++i)
            {
                s_Floating[i] = FloatingTextEffect.Create();
                s_Zoom[i] = ZoomTextEffect.Create();
            }
            s_Monsters = new MonsterUnit[GaugeCount];
            for (int i = 0; i < GaugeCount; ++i)
            {
                s_Monsters[i] = new GameObject("monster").AddComponent<MonsterUnit>();
                s_Monsters[i].Spawn(new MonsterAtt(1000000, 9), false);
            }
            s_Plain = new GameObject("plain");
            for (int i = 0; i < 2 * TextCount + GaugeCount; ++i)
            {
                PlainMover mover = new GameObject("mover").AddComponent<PlainMover>();
                mover.transform.parent = s_Plain.transform;
                mover.kind = i < TextCount ? 0 : i < 2 * TextCount ? 1 : 2;
                mover.followed = s_Monsters[i % GaugeCount].transform;
            }
        }

        public static void Select(bool effects)
        {
            s_Selected = effects;
            // The monsters stay active in both: they are what the gauges and movers follow.
            s_Effects.SetActive(effects);
            s_Plain.SetActive(!effects);
            StepFrame();
        }

        static void Feed()
        {
            ++s_Frame;
            for (int i = 0; i < TextCount; ++i)
            {
                if (!s_Floating[i].gameObject.activeSelf)
                {
                    s_Floating[i].gameObject.SetActive(true);
                    s_Floating[i].Show(new Vector3(i * 10, 0, 0), s_Frame, (i & 1) == 0);
                }
                if (!s_Zoom[i].gameObject.activeSelf)
                {
                    s_Zoom[i].gameObject.SetActive(true);
                    s_Zoom[i].Show(s_Frame);
                }
            }
            for (int i = 0; i < GaugeCount; ++i)
                if ((s_Frame + i) % 60 == 0)
                {
                    MonsterUnit monster = s_Monsters[i];
                    monster.health -= 1;
                    monster.gauge.Refresh();
                }
        }

        public static void Pass()
        {
            for (int i = 0; i < Frames; ++i)
            {
                if (s_Selected)
                    Feed();
                StepFrame();
            }
        }
    }
}
