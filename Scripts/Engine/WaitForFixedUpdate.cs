namespace VexelEngine
{
    // Resume after the next fixed time step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }
}
