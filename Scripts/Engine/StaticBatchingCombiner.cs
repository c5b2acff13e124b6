namespace VexelEngine
{
    // The entry of static batching below StaticBatchingUtility: combines what lies under a
    // root game object.
    public class StaticBatchingCombiner
    {
        public StaticBatchingCombiner()
        {
        }

        // Every batchable object under the root, static or not.
        public static void CombineRoot(GameObject staticBatchRoot)
        {
            CombineRoot(staticBatchRoot, false);
        }

        // Until the batching pass exists this combines nothing; it keeps its last arguments
        // so that the callers' forwarding can be checked.
        internal static GameObject s_LastRoot;
        internal static bool s_LastCombineOnlyStatic;
        internal static int s_CombineCount;

        public static void CombineRoot(GameObject staticBatchRoot, bool combineOnlyStatic)
        {
            s_LastRoot = staticBatchRoot;
            s_LastCombineOnlyStatic = combineOnlyStatic;
            ++s_CombineCount;
        }
    }
}
