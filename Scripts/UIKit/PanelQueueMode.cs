// How a panel gives render queues to its batches: one after another from the previous panel's
// last, from its own starting queue, or its starting queue for all. Stored as a 32-bit integer.
public enum PanelQueueMode
{
    SequentialQueue = 0,
    FromStartQueue = 1,
    FixedQueue = 2,
}
