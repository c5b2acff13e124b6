namespace VexelEngine
{
    // When a source or listener measures its velocity for the Doppler effect: Auto picks Fixed
    // under a rigid body and Dynamic otherwise.
    public enum AudioVelocityUpdateMode
    {
        Auto = 0,
        Fixed = 1,
        Dynamic = 2,
    }
}
