using RigTesting;

namespace RigBenchmarks
{
    // The skeletal-animation runtime's frame on the frame rig, kFrames times per pass.
    public static class RigFrameLoops
    {
        public const int kFrames = 1000;

        static readonly FrameRig s_Rig = new FrameRig();

        public static double Frames()
        {
            for (int i = 0; i < kFrames; ++i)
                s_Rig.Frame();
            return s_Rig.hitBounds.maxX;
        }

        // The checksum of one frame of a new rig, for the comparison with the native peer.
        public static double FirstFrameChecksum()
        {
            FrameRig rig = new FrameRig();
            rig.Frame();
            return rig.Checksum();
        }
    }
}
