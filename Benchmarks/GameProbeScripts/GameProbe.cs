using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.CompilerServices;
using Stopwatch = System.Diagnostics.Stopwatch;
using VexelEngine;

namespace PlayerTests
{
    // The counters of the test player the benchmark runs the bundle in.
    public static class Native
    {
        // The device's draw calls so far in this frame.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int DrawCalls();
        // The process's labelled (engine) allocations so far, and all its heap allocations.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long EngineAllocations();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long AllAllocations();
        // The process's resident memory in bytes.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long ResidentBytes();
        // The engine's allocated bytes and the managed heap's size.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long EngineBytes();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long ManagedHeapBytes();
    }
}

namespace GameBenchmarks
{
    // The game benchmark's behaviour, first in the game's main scene: at the title it times
    // the stage director's start-up (from the first instance to the title, with the balance
    // tables, the interface and the resources already there) against 70 bare copies of the
    // prefabs the start-up pools (ten of each monster kind, of the damage and gold texts and
    // of strike A); once the battle runs, the wall-clock time of each of 600 frames after a
    // settling second, and from the battle's frame 1,410 (steady: its pools grown) the device's
    // draw calls, the engine's and all heap allocations and the managed bytes allocated on the
    // main thread in each of 600 frames, counted at the frame's end. With VEXEL_PROBE_MEMORY_FRAMES=<n> it also reads the process's resident
    // memory after the battle's frame 1,000 and at its frame n. Results are log lines starting
    // with "Probe ".
    public class GameProbe : MonoBehaviour
    {
        public const int MemoryFirstFrame = 1000;
        public const int SettleFrames = 60;
        // The counters' frames start later, where the battle is steady (its pools, mix groups and
        // buffers grown): about refresh 2,000, where the play-through's test counts them.
        public const int CountedFrom = 1410;
        public const int TimedFrames = 600;
        public const int CopiesPerPrefab = 10;
        public const int Tries = 5;

        readonly Stopwatch m_Clock = new Stopwatch();
        readonly double[] m_Frames = new double[TimedFrames];
        int m_BattleFrames = -1;
        // Per timed frame, from one frame's end to the next.
        int m_CountedFrames;
        long m_DrawCalls;
        int m_MaxDrawCalls;
        long m_EngineAllocations;
        long m_AllAllocations;
        long m_ManagedBytes;
        int m_MemoryFrames;
        long m_FirstResident;
        long m_FirstEngine;
        long m_FirstManaged;

        static string Milliseconds(double value) { return value.ToString("F4", CultureInfo.InvariantCulture); }

        // At the title, once the game's own start-up is done (its resources loaded, the
        // tables and the interface up): a second director's start-up, run by hand and taken
        // away again, against 70 bare copies of the same prefabs, each the median of a few
        // tries.
        public void Start()
        {
            string memoryFrames = System.Environment.GetEnvironmentVariable("VEXEL_PROBE_MEMORY_FRAMES");
            if (!string.IsNullOrEmpty(memoryFrames))
                m_MemoryFrames = int.Parse(memoryFrames, CultureInfo.InvariantCulture);
            StageDirector game = StageDirector.GetInstance();
            List<Object> prefabs = new List<Object>();
            for (int kind = 0; kind < 4; ++kind)
                prefabs.Add(game.monsterPrefabs[kind]);
            prefabs.Add(Resources.Load(FloatingTextEffect.PrefabPath));
            prefabs.Add(Resources.Load(ZoomTextEffect.PrefabPath));
            prefabs.Add(game.strikePrefabA);

            double[] startUps = new double[Tries];
            double[] copies = new double[Tries];
            int pooled = 0;
            for (int i = 0; i < Tries; ++i)
            {
                pooled = TimeStartUp(out startUps[i]);
                copies[i] = TimeBareCopies(prefabs);
            }
            Debug.Log("Probe start-up " + Milliseconds(Median(startUps)) + " ms pooled " + pooled + " bare " +
                      prefabs.Count * CopiesPerPrefab + " copies " + Milliseconds(Median(copies)) + " ms");
        }

        static double Median(double[] values)
        {
            double[] sorted = (double[])values.Clone();
            System.Array.Sort(sorted);
            return sorted[sorted.Length / 2];
        }

        // The pooled objects the start-up made.
        static int TimeStartUp(out double milliseconds)
        {
            StageDirector director = new GameObject("ProbeDirector").AddComponent<StageDirector>();
            Stopwatch clock = Stopwatch.StartNew();
            director.Initialize();
            milliseconds = clock.Elapsed.TotalMilliseconds;
            int pooled = director.monsters.Count + director.floatingTexts.Count + director.goldTexts.Count +
                         director.strikePoolA.Count;
            foreach (MonsterUnit monster in director.monsters)
                DestroyMonster(monster.gameObject);
            foreach (FloatingTextEffect text in director.floatingTexts)
                Object.DestroyImmediate(text.gameObject);
            foreach (ZoomTextEffect text in director.goldTexts)
                Object.DestroyImmediate(text.gameObject);
            foreach (StrikeFlipbookA strike in director.strikePoolA)
                Object.DestroyImmediate(strike.gameObject);
            if (director.character != null)
                Object.DestroyImmediate(director.character.gameObject);
            Object.DestroyImmediate(director.gameObject);
            return pooled;
        }

        static double TimeBareCopies(List<Object> prefabs)
        {
            List<Object> copies = new List<Object>(prefabs.Count * CopiesPerPrefab);
            Stopwatch clock = Stopwatch.StartNew();
            foreach (Object prefab in prefabs)
                for (int i = 0; i < CopiesPerPrefab; ++i)
                    copies.Add(Object.Instantiate(prefab));
            double milliseconds = clock.Elapsed.TotalMilliseconds;
            foreach (Object copy in copies)
                DestroyMonster(copy as GameObject);
            return milliseconds;
        }

        // A monster's gauge lives in the interface's layer: it goes with it.
        static void DestroyMonster(GameObject copy)
        {
            if (copy == null)
                return;
            MonsterUnit monster = copy.GetComponent<MonsterUnit>();
            if (monster != null && monster.gauge != null)
                Object.DestroyImmediate(monster.gauge.gameObject);
            Object.DestroyImmediate(copy);
        }

        public void LateUpdate()
        {
            StageDirector director = StageDirector.GetInstance();
            if (m_BattleFrames < 0)
            {
                if (director.state != 1)
                    return;
                m_BattleFrames = 0;
            }
            if (m_MemoryFrames > 0)
                CountMemory(director);
            if (m_BattleFrames == CountedFrom)
                StartCoroutine(CountFrames());
            if (m_BattleFrames >= SettleFrames + TimedFrames)
            {
                ++m_BattleFrames;
                return;
            }
            if (m_BattleFrames >= SettleFrames)
                m_Frames[m_BattleFrames - SettleFrames] = m_Clock.Elapsed.TotalMilliseconds;
            m_Clock.Reset();
            m_Clock.Start();
            if (++m_BattleFrames == SettleFrames + TimedFrames)
                Report();
        }

        // Battle frames counted from the battle's start (m_BattleFrames, this frame's number).
        void CountMemory(StageDirector director)
        {
            if (m_BattleFrames == MemoryFirstFrame)
            {
                m_FirstResident = PlayerTests.Native.ResidentBytes();
                m_FirstEngine = PlayerTests.Native.EngineBytes();
                m_FirstManaged = PlayerTests.Native.ManagedHeapBytes();
            }
            // The trend between, on standard error through the log: every 2,000 frames.
            if (m_BattleFrames > MemoryFirstFrame && m_BattleFrames % 2000 == 0)
                Debug.Log("Probe memory at " + m_BattleFrames + " resident " + PlayerTests.Native.ResidentBytes() +
                          " engine " + PlayerTests.Native.EngineBytes() + " managed " +
                          PlayerTests.Native.ManagedHeapBytes() + " wave " + director.waveNumber);
            if (m_BattleFrames != m_MemoryFrames)
                return;
            Debug.Log("Probe memory frames " + m_MemoryFrames + " after " + MemoryFirstFrame + " " + m_FirstResident +
                      " end " + PlayerTests.Native.ResidentBytes() + " engine " + m_FirstEngine + " " +
                      PlayerTests.Native.EngineBytes() + " managed " + m_FirstManaged + " " +
                      PlayerTests.Native.ManagedHeapBytes() + " state " + director.state + " wave " +
                      director.waveNumber + " monsters " + director.monsters.Count);
        }

        IEnumerator CountFrames()
        {
            WaitForEndOfFrame end = new WaitForEndOfFrame();
            yield return end;
            long engine = PlayerTests.Native.EngineAllocations();
            long all = PlayerTests.Native.AllAllocations();
            long managed = System.GC.GetAllocatedBytesForCurrentThread();
            while (m_CountedFrames < TimedFrames)
            {
                yield return end;
                int draws = PlayerTests.Native.DrawCalls();
                long engineNow = PlayerTests.Native.EngineAllocations();
                long allNow = PlayerTests.Native.AllAllocations();
                long managedNow = System.GC.GetAllocatedBytesForCurrentThread();
                m_DrawCalls += draws;
                m_MaxDrawCalls = Mathf.Max(m_MaxDrawCalls, draws);
                m_EngineAllocations += engineNow - engine;
                m_AllAllocations += allNow - all;
                m_ManagedBytes += managedNow - managed;
                engine = engineNow;
                all = allNow;
                managed = managedNow;
                ++m_CountedFrames;
            }
            double frames = m_CountedFrames;
            Debug.Log("Probe counters frames " + m_CountedFrames + " draw_calls " + Milliseconds(m_DrawCalls / frames) +
                      " max " + m_MaxDrawCalls + " allocations " + Milliseconds(m_EngineAllocations / frames) +
                      " heap " + Milliseconds(m_AllAllocations / frames) + " managed_bytes " +
                      Milliseconds(m_ManagedBytes / frames));
        }

        void Report()
        {
            double[] sorted = (double[])m_Frames.Clone();
            System.Array.Sort(sorted);
            double sum = 0;
            foreach (double frame in sorted)
                sum += frame;
            Debug.Log("Probe battle frames " + TimedFrames + " mean " + Milliseconds(sum / TimedFrames) + " ms p99 " +
                      Milliseconds(sorted[(TimedFrames * 99) / 100]) + " ms max " +
                      Milliseconds(sorted[TimedFrames - 1]) + " ms");
        }
    }
}
