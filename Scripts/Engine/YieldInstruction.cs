namespace VexelEngine
{
    public class YieldInstruction { }
    public sealed class WaitForSeconds : YieldInstruction { }
    public sealed class WaitForFixedUpdate : YieldInstruction { }
    public sealed class WaitForEndOfFrame : YieldInstruction { }
    public sealed class Coroutine : YieldInstruction { }
}
