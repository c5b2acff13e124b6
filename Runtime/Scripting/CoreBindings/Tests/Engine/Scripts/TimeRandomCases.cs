using System;
using VexelEngine;
using Random = VexelEngine.Random;

namespace EngineObjectTests
{
    // Time and random numbers from scripts.
    public static class TimeRandomCases
    {
        // Exact values, as doubles.
        public static double[] Seeded()
        {
            VexelTesting.CaseResults.Begin();
            Random.seed = 42;
            VexelTesting.CaseResults.Add(Random.seed);
            VexelTesting.CaseResults.Add(Random.value);
            VexelTesting.CaseResults.Add(Random.seed);
            return VexelTesting.CaseResults.End();
        }

        public static string[] Ranges()
        {
            CaseTexts.Begin();
            Random.seed = 7;
            bool equalEnds = true, downInRange = true, upInRange = true, wNonNegative = true, floatInRange = true;
            bool sawTen = false, sawZero = false;
            for (int i = 0; i < 4000; ++i)
            {
                equalEnds &= Random.Range(5, 5) == 5;
                int down = Random.Range(10, 0);
                downInRange &= down >= 1 && down <= 10;
                sawTen |= down == 10;
                int up = Random.Range(0, 10);
                upInRange &= up >= 0 && up < 10;
                sawZero |= up == 0;
                wNonNegative &= Random.rotation.w >= 0;
                float f = Random.Range(2.0f, 1.0f);
                floatInRange &= f >= 1 && f <= 2;
            }
            CaseTexts.Add(equalEnds);
            CaseTexts.Add(downInRange && sawTen);
            CaseTexts.Add(upInRange && sawZero);
            CaseTexts.Add(wNonNegative);
            CaseTexts.Add(floatInRange);
            CaseTexts.Add(Random.insideUnitSphere.magnitude <= 1.0001f);
            CaseTexts.Add(Mathf.Abs(Random.onUnitSphere.magnitude - 1) < 1e-4f);
            CaseTexts.Add(Random.insideUnitCircle.magnitude <= 1.0001f);
            CaseTexts.Add(Mathf.Abs(Quaternion.Dot(Random.rotationUniform, Random.rotationUniform)) <= 1.0001f);
            return CaseTexts.End();
        }

        public static string[] Settings()
        {
            CaseTexts.Begin();
            Time.timeScale = 150;
            CaseTexts.Add(Time.timeScale);
            Time.timeScale = float.NaN;
            CaseTexts.Add(Time.timeScale);
            Time.timeScale = 0;
            CaseTexts.Add(Time.timeScale);
            Time.timeScale = 100;
            CaseTexts.Add(Time.timeScale);
            Time.timeScale = 1;
            Time.fixedDeltaTime = 0;
            CaseTexts.Add(Time.fixedDeltaTime);
            Time.fixedDeltaTime = 20;
            CaseTexts.Add(Time.fixedDeltaTime);
            CaseTexts.Add(Time.maximumDeltaTime);
            Time.fixedDeltaTime = float.NaN;
            CaseTexts.Add(Time.fixedDeltaTime);
            Time.fixedDeltaTime = 0.02f;
            Time.maximumDeltaTime = 0.01f;
            CaseTexts.Add(Time.maximumDeltaTime);
            Time.maximumDeltaTime = float.NaN;
            CaseTexts.Add(Time.maximumDeltaTime);
            Time.maximumDeltaTime = 0.25f;
            Time.captureFramerate = 10;
            CaseTexts.Add(Time.captureFramerate);
            return CaseTexts.End();
        }

        // After frames at a capture frame rate of 10.
        public static string[] AfterFrames()
        {
            CaseTexts.Begin();
            CaseTexts.Add(Probe.FixedDeltaTimeSeen);
            CaseTexts.Add(Probe.DeltaTimeInFixedStep);
            CaseTexts.Add(Time.deltaTime);
            CaseTexts.Add(Time.frameCount > 0);
            CaseTexts.Add(Time.time >= Time.fixedTime - 0.02f);
            CaseTexts.Add(Time.realtimeSinceStartup > 0);
            float velocity = 0, explicitVelocity = 0;
            float damped = Mathf.SmoothDamp(0, 1, ref velocity, 0.3f);
            float explicitDamped = Mathf.SmoothDamp(0, 1, ref explicitVelocity, 0.3f, Mathf.Infinity, Time.deltaTime);
            CaseTexts.Add(damped == explicitDamped && velocity == explicitVelocity && damped > 0);
            velocity = 0;
            explicitVelocity = 0;
            CaseTexts.Add(Mathf.SmoothDampAngle(350, 10, ref velocity, 0.3f, 100) ==
                          Mathf.SmoothDampAngle(350, 10, ref explicitVelocity, 0.3f, 100, Time.deltaTime));
            Vector3 v = Vector3.zero, explicitV = Vector3.zero;
            CaseTexts.Add(Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref v, 0.3f) ==
                          Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref explicitV, 0.3f, Mathf.Infinity,
                                             Time.deltaTime));
            return CaseTexts.End();
        }
    }
}
