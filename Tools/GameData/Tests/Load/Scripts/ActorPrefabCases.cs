using System.Collections.Generic;
using Rig;
using VexelEngine;

namespace GameDataTests
{
    // A battle's stage director without the battle: fixed damage, the battle state, and counts
    // of the texts and strikes the actors ask for.
    public class ActorTestDirector : StageDirector
    {
        public int texts;
        public int strikes;

        public override void Initialize() { }
        public override void Update() { }
        public override void SetState(int newState) { state = newState; }
        public override void ShowFloatingText(Vector3 point, int amount, bool highlight) { ++texts; }
        public override void ShowStrikeA(Vector3 point) { ++strikes; }
        public override void ShowGoldGain(long amount) { }
        public override void OnMonsterKilled(long reward) { }
    }

    // Records the trigger notices a monster gets, with the distance from the character's
    // circle centre to the monster's box when the step saw them.
    public class TriggerNoticeRecorder : MonoBehaviour
    {
        public List<string> notices = new List<string>();
        public List<float> enterDistances = new List<float>();
        public CharacterUnit character;

        public float Distance()
        {
            BoxCollider2D box = GetComponent<BoxCollider2D>();
            CircleCollider2D circle = (CircleCollider2D)character.trigger;
            Vector3 c = character.transform.position + new Vector3(circle.center.x, circle.center.y, 0);
            Vector3 p = transform.position;
            Vector3 s = transform.localScale;
            float left = p.x + (box.center.x - box.size.x / 2) * s.x;
            float right = p.x + (box.center.x + box.size.x / 2) * s.x;
            float bottom = p.y + (box.center.y - box.size.y / 2) * s.y;
            float top = p.y + (box.center.y + box.size.y / 2) * s.y;
            float dx = Mathf.Max(left - c.x, 0, c.x - right);
            float dy = Mathf.Max(bottom - c.y, 0, c.y - top);
            return Mathf.Sqrt(dx * dx + dy * dy);
        }

        public void OnTriggerEnter2D(Collider2D other)
        {
            notices.Add("enter");
            enterDistances.Add(Distance());
        }

        public void OnTriggerExit2D(Collider2D other) { notices.Add("exit"); }
    }

    // The actor prefabs of the game's folder, copied as the director copies them: the parts
    // the actors find at start-up, the director's touch ray through a monster's projected
    // centre, and the character's trigger meeting a monster that walks into it.
    public static class ActorPrefabCases
    {
        static readonly string[] s_Monsters = { "Actors/Monster0", "Actors/Monster1", "Actors/Monster2",
                                                "Actors/Monster3", "Actors/Boss" };
        static ActorTestDirector s_Director;
        static Camera s_Camera;
        static MonsterUnit s_Aimed;
        static int s_Next;
        static CharacterUnit s_Character;
        static MonsterUnit s_Walker;
        static TriggerNoticeRecorder s_Recorder;
        static int s_Hits;
        static float s_LastHealth;

        static string Flag(bool value) { return value ? "yes" : "no"; }

        static string Number(float value)
        {
            return value.ToString("0.##", System.Globalization.CultureInfo.InvariantCulture);
        }

        // The director first, so every actor's start-up finds it, and the battle camera of the
        // world: 600 units tall, looking along z from -100.
        public static string[] Start()
        {
            s_Director = new GameObject("StageDirector").AddComponent<ActorTestDirector>();
            s_Director.ClaimInstance();
            s_Director.minDamage = 10;
            s_Director.maxDamage = 11;
            s_Director.state = 1;
            s_Director.waveNumber = 1;
            s_Director.currentStage = 1;
            GameObject cameraObject = new GameObject("Main Camera");
            cameraObject.tag = "MainCamera";
            s_Camera = cameraObject.AddComponent<Camera>();
            s_Camera.orthographic = true;
            s_Camera.orthographicSize = 300;
            cameraObject.transform.position = new Vector3(0, 0, -100);
            return new[] { Flag(Camera.main == s_Camera) };
        }

        static GameObject Copy(string path)
        {
            Object prefab = Resources.Load(path);
            return prefab == null ? null : (GameObject)Object.Instantiate(prefab);
        }

        static string Name(GameObject child) { return child == null ? "null" : child.name; }

        static string Fade(RigActorBase actor, string from, string to)
        {
            SkelSetup setup = actor.skeletonAnimation.setupAsset.GetSetupData(true);
            CrossfadeTable table = actor.skeletonAnimation.setupAsset.GetCrossfadeTable();
            return from + ">" + to + " " + Number(table.FadeFor(setup.AnimationNamed(from), setup.AnimationNamed(to)));
        }

        // One line per actor: its layer, its collider, the children found by name, the
        // skeleton as child 0 and a crossfade of its skeleton asset.
        public static string[] Parts()
        {
            List<string> lines = new List<string>();
            foreach (string path in s_Monsters)
            {
                GameObject copy = Copy(path);
                MonsterUnit monster = copy == null ? null : copy.GetComponent<MonsterUnit>();
                if (monster == null)
                {
                    lines.Add(path + " null");
                    continue;
                }
                BoxCollider2D box = copy.GetComponent<BoxCollider2D>();
                string collider = box == null ? "no box"
                                              : "box " + Number(box.size.x) + "x" + Number(box.size.y) + " at " +
                                                    Number(box.center.x) + "," + Number(box.center.y) + " " +
                                                    Flag(box.enabled && !box.isTrigger);
                lines.Add(copy.name + " " + copy.layer + " " + collider + " " + Name(monster.anchorChild) + " " +
                          Name(monster.groundChild) + " " + copy.transform.GetChild(0).name + " " +
                          Flag(monster.skeletonAnimation != null) + " " + Fade(monster, MonsterUnit.Hit, MonsterUnit.DeathB));
                copy.SetActive(false);
            }
            GameObject characterCopy = Copy("Actors/Character");
            CharacterUnit character = characterCopy == null ? null : characterCopy.GetComponent<CharacterUnit>();
            if (character == null)
            {
                lines.Add("Actors/Character null");
                return lines.ToArray();
            }
            CircleCollider2D circle = character.trigger as CircleCollider2D;
            Rigidbody2D body = characterCopy.GetComponent<Rigidbody2D>();
            string trigger = circle == null ? "no circle"
                                            : "circle " + Number(circle.radius) + " at " + Number(circle.center.x) + "," +
                                                  Number(circle.center.y) + " " + Flag(circle.isTrigger);
            lines.Add(characterCopy.name + " " + characterCopy.layer + " " + trigger + " " +
                      (body == null ? "no body" : "kinematic " + Flag(body.isKinematic)) + " " +
                      Name(character.anchorChild) + " " + Name(character.groundChild) + " " +
                      characterCopy.transform.GetChild(0).name + " " + Flag(character.skeletonAnimation != null) + " " +
                      Flag(character.overlayA != null) + " " + Flag(character.overlayB != null) + " " +
                      Fade(character, CharacterUnit.Run, CharacterUnit.Idle));
            // Skill B's strikes: copies of the burst prefab, each a flip book on a renderer.
            int strikes = 0;
            foreach (GameObject copy in character.burstPool)
                if (copy != null && copy.GetComponent<StrikeFlipbookC>() != null && copy.GetComponent<SpriteRenderer>() != null)
                    ++strikes;
            lines.Add("burst " + Flag(character.burstPool.Length >= CharacterUnit.BurstCount &&
                                      strikes == character.burstPool.Length));
            // The small skill widens the circle and its end narrows it back.
            character.UseSkillA();
            string widened = circle == null ? "null" : Number(circle.radius);
            character.OnTrackEnd(character.skeletonAnimation.animationState, 1);
            lines.Add("skill " + widened + " " + (circle == null ? "null" : Number(circle.radius)));
            Object.Destroy(characterCopy);
            return lines.ToArray();
        }

        // The next monster kind spawned at a walking place on the screen, or beside the
        // character (inside its trigger circle) once the kinds are done; answers the screen
        // point of the box's centre, raised by rise times the height.
        public static string[] Aim(float rise)
        {
            if (s_Aimed != null)
                s_Aimed.gameObject.SetActive(false);
            int kind = s_Next++;
            bool besideCharacter = kind >= s_Monsters.Length;
            if (besideCharacter)
            {
                GameObject characterCopy = Copy("Actors/Character");
                s_Character = characterCopy.GetComponent<CharacterUnit>();
                s_Character.StartBattle();
                kind = 0;
            }
            GameObject copy = Copy(s_Monsters[kind]);
            s_Aimed = copy.GetComponent<MonsterUnit>();
            s_Aimed.SetKind(kind);
            s_Aimed.Spawn(new MonsterAtt(1000, 5), false);
            Vector3 place = besideCharacter ? new Vector3(-250, -130, 0) : new Vector3(100 * kind - 200, -150, 0);
            s_Aimed.position = s_Aimed.Place(place);
            Vector3 centre = s_Aimed.transform.position + new Vector3(0, s_Aimed.height * (0.5f + rise), 0);
            Vector3 screen = s_Camera.WorldToScreenPoint(centre);
            return new[] { Number(screen.x), Number(screen.y) };
        }

        public static string[] AimCentre() { return Aim(0); }
        public static string[] AimAbove() { return Aim(0.55f); }

        // The director's touch ray at the pointer, the touch it gives the monster found, and
        // how many colliders the ray meets.
        public static string[] Touch()
        {
            int texts = s_Director.texts;
            float health = s_Aimed.health;
            MonsterUnit found = s_Director.MonsterUnderPointer();
            if (found != null)
                found.OnTouched();
            // Every collider along the same ray: the first one is the director's pick.
            Ray ray = s_Camera.ScreenPointToRay(Input.mousePosition);
            RaycastHit2D[] all = Physics2D.RaycastAll(new Vector2(ray.origin.x, ray.origin.y),
                                                      new Vector2(ray.direction.x, ray.direction.y), Mathf.Infinity);
            return new[] { s_Aimed.name + " " + (found == null ? "null" : found.name) + " " +
                           Flag(s_Aimed.health < health) + " " + (s_Director.texts - texts) + " " + all.Length };
        }

        // The character standing at its battle place; a monster of kind 0 walking in from the
        // right with its feet at the character's height.
        public static string[] WalkStart()
        {
            GameObject characterCopy = Copy("Actors/Character");
            s_Character = characterCopy.GetComponent<CharacterUnit>();
            s_Character.StartBattle();
            GameObject copy = Copy(s_Monsters[0]);
            s_Walker = copy.GetComponent<MonsterUnit>();
            s_Walker.SetKind(0);
            s_Walker.Spawn(new MonsterAtt(1000000, 5), false);
            s_Walker.position = s_Walker.Place(new Vector3(300, -130, 0));
            s_Walker.transform.position = s_Walker.position;
            s_Recorder = copy.AddComponent<TriggerNoticeRecorder>();
            s_Recorder.character = s_Character;
            s_Hits = 0;
            s_LastHealth = s_Walker.health;
            return new[] { Number(s_Recorder.Distance()) };
        }

        public static string[] WalkSample()
        {
            if (s_Walker.health < s_LastHealth)
            {
                ++s_Hits;
                s_LastHealth = s_Walker.health;
            }
            return new string[0];
        }

        // The game's own start-up (its first level's director): the character it copies and
        // its pools of monsters, each with its touch box on layer 12, waiting inactive.
        public static string[] GameStart()
        {
            StageDirector director = StageDirector.GetInstance();
            CharacterUnit character = director.character;
            CircleCollider2D circle = character == null ? null : character.trigger as CircleCollider2D;
            string hero = character == null ? "null"
                                            : character.name + " " + character.gameObject.layer + " " +
                                                  (circle == null ? "no circle" : Number(circle.radius) + " " + Flag(circle.enabled));
            int boxed = 0;
            foreach (MonsterUnit monster in director.monsters)
                if (monster != null && monster.gameObject.layer == MonsterUnit.MonsterLayer &&
                    monster.GetComponent<BoxCollider2D>() != null && !monster.gameObject.activeSelf)
                    ++boxed;
            return new[] { hero, director.monsters.Count + " " + boxed };
        }

        // The loaded main camera's root at the title's place, as the title leaves it.
        public static string[] CameraRootToTitle()
        {
            Camera main = Camera.main;
            main.transform.parent.position = StageDirectorData.TitlePosition;
            Vector3 atTitle = main.WorldToScreenPoint(main.transform.position);
            return new[] { Number(atTitle.x - main.pixelRect.center.x) };
        }

        // The root back at the origin, as a battle puts it: the camera's own x lands on the
        // middle of its pixels, a point 300 units right of it 300 units' worth further.
        public static string[] CameraAfterRootMoves()
        {
            Camera main = Camera.main;
            main.transform.parent.position = Vector3.zero;
            Vector3 centre = main.WorldToScreenPoint(main.transform.position);
            Vector3 right = main.WorldToScreenPoint(main.transform.position + new Vector3(300, 0, 0));
            float perUnit = main.pixelRect.height / (2 * main.orthographicSize);
            return new[] { Number(main.transform.position.x), Number(centre.x - main.pixelRect.center.x),
                           Number((right.x - centre.x) / perUnit) };
        }

        static int s_SeenState;

        // Stage 1 begun on the game's own director, as the stage select begins it.
        public static string[] BattleStart()
        {
            s_SeenState = -1;
            Random.seed = 7;
            StageDirector.GetInstance().BeginStage(1, false);
            return new string[0];
        }

        public static string[] BattleSample()
        {
            s_SeenState = Mathf.Max(s_SeenState, StageDirector.GetInstance().state);
            return new string[0];
        }

        static MonsterUnit s_Touched;
        static float s_TouchedHealth;

        // The walking monster nearest the field's middle, well right of the character's
        // trigger: the screen point of its box's centre, or nothing when none walks there.
        public static string[] TouchTarget()
        {
            s_Touched = null;
            foreach (MonsterUnit monster in StageDirector.GetInstance().monsters)
            {
                Vector3 p = monster.transform.position;
                if (!monster.gameObject.activeInHierarchy || monster.state != 0 || p.x < 100 || p.x > 400)
                    continue;
                if (s_Touched == null || p.y > s_Touched.transform.position.y)
                    s_Touched = monster;
            }
            if (s_Touched == null)
                return new string[0];
            s_TouchedHealth = s_Touched.health;
            Vector3 centre = s_Touched.transform.position + new Vector3(0, s_Touched.height / 2, 0);
            Vector3 screen = Camera.main.WorldToScreenPoint(centre);
            return new[] { Number(screen.x), Number(screen.y) };
        }

        public static string[] TouchTaken()
        {
            return new[] { "touched " + Flag(s_Touched != null && s_Touched.health < s_TouchedHealth) };
        }

        // The battle state reached, and monsters killed by the character's trigger alone, with
        // their gold.
        public static string[] Battled()
        {
            StageDirector director = StageDirector.GetInstance();
            return new[] { "state " + s_SeenState, "kills " + Flag(director.killCount > 0),
                           "gold " + Flag(director.gold > 0) };
        }

        // The first enter within one frame's walk inside the radius, one hit per enter, and
        // the notices alternating: no enter while the box stays inside.
        public static string[] Walked()
        {
            List<string> notices = s_Recorder.notices;
            bool alternating = true;
            for (int i = 0; i < notices.Count; ++i)
                alternating &= notices[i] == (i % 2 == 0 ? "enter" : "exit");
            float step = MonsterUnit.WalkSpeed * Time.deltaTime;
            float first = s_Recorder.enterDistances.Count > 0 ? s_Recorder.enterDistances[0] : -1;
            int enters = s_Recorder.enterDistances.Count;
            return new[] {
                "enters " + Flag(enters > 0),
                "first within one step " + Flag(first >= 0 && first <= CharacterUnit.TriggerRadius &&
                                                first > CharacterUnit.TriggerRadius - 2 * step),
                "one hit per enter " + Flag(s_Hits == enters),
                "alternating " + Flag(alternating),
            };
        }
    }
}
