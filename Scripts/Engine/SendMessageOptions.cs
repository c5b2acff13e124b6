namespace VexelEngine
{
    // Accepted by the message calls and not used: a message without a receiver is not
    // reported.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
