namespace VexelEngine
{
    // A target speed (degrees per second), the force to reach it with, and free spin: the
    // motor drives but never brakes.
    public struct JointMotor
    {
        float m_TargetVelocity;
        float m_Force;
        // One byte of a four-byte slot; the engine reads only that byte.
        bool m_FreeSpin;

        public float targetVelocity
        {
            get { return m_TargetVelocity; }
            set { m_TargetVelocity = value; }
        }

        public float force
        {
            get { return m_Force; }
            set { m_Force = value; }
        }

        public bool freeSpin
        {
            get { return m_FreeSpin; }
            set { m_FreeSpin = value; }
        }
    }
}
