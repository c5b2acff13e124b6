namespace Rig
{
    // Every word the runtime reads from or writes to text, chosen once:
    //
    // | use                          | words                                          |
    // |------------------------------|------------------------------------------------|
    // | JSON keywords                | true, false, null                              |
    // | skeleton file axis keys      | x, y                                           |
    // | atlas repeat words           | x (across), y (down), xy (both)                |
    // | atlas pixel formats          | the PagePixelFormat member names               |
    // | atlas filters                | the PageFilter member names                    |
    // | atlas booleans               | true, false in any letter case                 |
    //
    // The atlas's one-way repeat words are the skeleton file's axis keys.
    public static class RigKeys
    {
        public const string JsonTrue = "true";
        public const string JsonFalse = "false";
        public const string JsonNull = "null";
        // Objects and arrays nested deeper than this stop the read.
        public const int JsonMaxDepth = 512;

        public const string X = "x";
        public const string Y = "y";

        public const string RepeatAcross = X;
        public const string RepeatDown = Y;
        public const string RepeatBoth = "xy";
    }
}
