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
            InternalStaticBatchingUtility.CombineRoot(staticBatchRoot, false);
        }
    }
}
