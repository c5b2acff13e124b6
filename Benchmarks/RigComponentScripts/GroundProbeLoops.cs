using VexelEngine;

namespace RigBenchmarks
{
    // One ground-constraint step beside the bare ray probe it makes, 1,000 of each per call.
    public static class GroundProbeLoops
    {
        public const int StepsPerPass = 1000;

        static UtilityConstraintGround s_Ground;

        static UtilityConstraintGround Ground()
        {
            if (s_Ground != null)
                return s_Ground;
            s_Ground = new GameObject("grounded").AddComponent<UtilityConstraintGround>();
            s_Ground.groundLayers = 1;
            s_Ground.groundLift = 0.5f;
            return s_Ground;
        }

        public static void ConstraintSteps()
        {
            UtilityConstraintGround ground = Ground();
            for (int i = 0; i < StepsPerPass; ++i)
                ground.ApplyConstraint();
        }

        public static void BareRays()
        {
            UtilityConstraintGround ground = Ground();
            Vector3 origin = ground.transform.position + new Vector3(0, 5, 0);
            Vector3 down = new Vector3(0, -1, 0);
            RaycastHit hit;
            for (int i = 0; i < StepsPerPass; ++i)
                Physics.Raycast(origin, down, out hit, 5.5f, 1);
        }
    }
}
