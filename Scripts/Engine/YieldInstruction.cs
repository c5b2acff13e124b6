// What a coroutine yields to say when it resumes. The engine reads the first field of each
// kind directly, right after the object header, so those fields stay first.
namespace VexelEngine
{
    public class YieldInstruction
    {
    }
}
