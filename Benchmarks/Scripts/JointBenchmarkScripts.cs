using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // A live ConfigurableJoint's projection distance set from a script loop; the managed heap
    // growth over the loop is answered.
    public static class JointLoops
    {
        public const int kSets = 20000;
        static ConfigurableJoint s_Joint;

        public static void Setup(ConfigurableJoint joint) { s_Joint = joint; }

        public static long SetProjectionDistance()
        {
            ConfigurableJoint joint = s_Joint;
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < kSets; ++i)
                joint.projectionDistance = 0.1f + (i & 7) * 0.01f;
            return GC.GetTotalMemory(false) - before;
        }
    }
}
