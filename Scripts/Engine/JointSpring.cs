namespace VexelEngine
{
    // A spring and damper towards a target (degrees for a hinge).
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
