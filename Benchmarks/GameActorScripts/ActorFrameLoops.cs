using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameBenchmarks
{
    public class EmptyActor : MonoBehaviour
    {
        public void Update()
        {
        }
    }

    // The frame loops of the actor benchmark: 45 walking monsters and the character (no
    // skeletons: only the actors' own Update), against as many empty behaviours. One group is
    // active at a time; a pass is 600 engine frames of the script points.
    public static class ActorFrameLoops
    {
        public const int MonsterCount = 45;
        public const int Frames = 600;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        static MonsterUnit[] s_Monsters;
        static GameObject s_Character;
        static GameObject[] s_Empties;

        // The game's kinds and counts: the only table the monsters read.
        const string KindsTable =
            "stages,9\nwaves,216\nbosses,27\nkind,Monster0\nkind,Monster1\nkind,Monster2\nkind,Monster3\nboss,Boss";

        public static void Setup()
        {
            GameTables.TextSource = path => path == GameTables.KindsPath ? KindsTable : null;
            StageDirector director = new GameObject("director").AddComponent<StageDirector>();
            director.ClaimInstance();
            // Standing still, so that nobody leaves the field however many passes run; the
            // walk's arithmetic is the same.
            director.gameSpeed = 0;
            s_Monsters = new MonsterUnit[MonsterCount];
            for (int i = 0; i < MonsterCount; ++i)
            {
                s_Monsters[i] = new GameObject("monster").AddComponent<MonsterUnit>();
                s_Monsters[i].SetKind(i % 4);
                s_Monsters[i].Spawn(new MonsterAtt(100, 9), false);
            }
            s_Character = new GameObject("character");
            s_Character.AddComponent<CharacterUnit>();
            s_Empties = new GameObject[MonsterCount + 1];
            for (int i = 0; i < s_Empties.Length; ++i)
                s_Empties[i] = new GameObject("empty", typeof(EmptyActor));
        }

        public static void Select(bool actors)
        {
            foreach (MonsterUnit monster in s_Monsters)
            {
                monster.gameObject.SetActive(actors);
                monster.position.x = 700;
            }
            s_Character.SetActive(actors);
            foreach (GameObject empty in s_Empties)
                empty.SetActive(!actors);
            StepFrame();
        }

        public static void Pass()
        {
            for (int i = 0; i < Frames; ++i)
                StepFrame();
        }

        // The managed bytes one frame of the actors leaves, over a pass.
        public static double BytesPerFrame()
        {
            Select(true);
            Pass();
            long before = System.GC.GetTotalMemory(false);
            Pass();
            long after = System.GC.GetTotalMemory(false);
            return (double)(after - before) / Frames;
        }
    }
}
