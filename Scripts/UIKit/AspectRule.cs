// Which of a widget's sizes follows the other through its aspect ratio (width / height).
// Stored as a 32-bit integer in the widget's serialized fields.
public enum AspectRule
{
    Free,
    FromWidth,
    FromHeight,
}
