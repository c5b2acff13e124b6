namespace VexelEngine
{
    // The angles (degrees) a hinge may turn between.
    public struct JointAngleLimits2D
    {
        float m_LowerAngle;
        float m_UpperAngle;

        public float lowerAngle
        {
            get { return m_LowerAngle; }
            set { m_LowerAngle = value; }
        }

        public float upperAngle
        {
            get { return m_UpperAngle; }
            set { m_UpperAngle = value; }
        }
    }
}
