using System.Collections;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameBenchmarks
{
    // The stage director in battle with the calls that leave it cut short: a spawned monster
    // is gone at once (so the chain keeps its quickest pace, one spawn every 0.2 s or so), the
    // pointer is over no widget and the ray finds no monster (the 2D physics' work, not the
    // director's).
    public class FrameDirector : StageDirector
    {
        public int spawns;

        public override void Awake() { }

        public override MonsterUnit SpawnMonster(int kind, bool elite)
        {
            ++spawns;
            --aliveCount;
            return null;
        }

        public override bool PointerOverWidget() { return false; }

        public override MonsterUnit MonsterUnderPointer() { return null; }
    }

    // The peer: an empty Update and the director's routine steps with empty bodies: a routine
    // that waits a frame and starts its follower (as the touch routine does), and one that
    // waits as long as the quickest spawn chain and starts its follower.
    public class EmptyDirector : MonoBehaviour
    {
        public void Start()
        {
            StartCoroutine(EveryFrame());
            StartCoroutine(Chain());
        }

        public void Update()
        {
        }

        IEnumerator EveryFrame()
        {
            yield return null;
            StartCoroutine(EveryFrame());
        }

        IEnumerator Chain()
        {
            yield return new WaitForSeconds(Random.Range(0.0f, 0.4f));
            StartCoroutine(Chain());
        }
    }

    // The frame loops of the director benchmark: a pass is 600 engine frames of the script
    // points at 60 frames per second with a touch beginning every sixth frame, either with the
    // director in battle (its Update, the touch routine and its window, the six spawn routines,
    // the chain, the wave timer and the extra spawn) or with the peer.
    public static class DirectorFrameLoops
    {
        public const int Frames = 600;
        public const int TouchEvery = 6;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame(bool touch);

        static GameObject s_Subject;

        public static void Select(bool director)
        {
            if (s_Subject != null)
                Object.DestroyImmediate(s_Subject);
            s_Subject = new GameObject(director ? "director" : "peer");
            if (director)
            {
                FrameDirector frameDirector = s_Subject.AddComponent<FrameDirector>();
                frameDirector.ClaimInstance();
                MonsterWaveAtt wave = new MonsterWaveAtt();
                wave.lastUsedSlot = 3;
                frameDirector.currentWave = wave;
                frameDirector.gameSpeed = 1.0f;
                frameDirector.SetState(1);
            }
            else
            {
                s_Subject.AddComponent<EmptyDirector>();
            }
            Pass();
        }

        public static void Pass()
        {
            // Wave 1 again at each pass, so that however many passes run the wave timer never
            // reaches a boss wave (whose routine stops the chain).
            FrameDirector director = s_Subject.GetComponent<FrameDirector>();
            if (director != null)
                director.waveNumber = 1;
            for (int i = 0; i < Frames; ++i)
                StepFrame(i % TouchEvery == 0);
        }

        // The managed bytes one frame of the selected subject allocates, over a pass (the
        // thread's allocation counter: the heap's size moves only by whole allocation chunks).
        public static double BytesPerFrame()
        {
            long before = System.GC.GetAllocatedBytesForCurrentThread();
            Pass();
            return (double)(System.GC.GetAllocatedBytesForCurrentThread() - before) / Frames;
        }

        public static int Spawns()
        {
            FrameDirector director = s_Subject != null ? s_Subject.GetComponent<FrameDirector>() : null;
            return director != null ? director.spawns : 0;
        }
    }
}
