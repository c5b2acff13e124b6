// When a rect applies its anchors: once after each enable, every Update, or once after start.
// Stored as a 32-bit integer in the rect's serialized fields.
public enum AnchorRefreshMode
{
    WhenEnabled,
    EveryUpdate,
    AtStart,
}
