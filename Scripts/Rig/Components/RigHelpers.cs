using Rig;
using VexelEngine;

// Setters for scripts that colour slots and attachments or move bones with engine values. The
// components never call them; a byte colour is divided by 255 per channel.
public static class RigHelpers
{
    public static void SetTint(SkelSlot slot, Color colour)
    {
        slot.tintR = colour.r;
        slot.tintG = colour.g;
        slot.tintB = colour.b;
        slot.tintA = colour.a;
    }

    public static void SetTint(SkelSlot slot, Color32 colour)
    {
        slot.tintR = colour.r / 255f;
        slot.tintG = colour.g / 255f;
        slot.tintB = colour.b / 255f;
        slot.tintA = colour.a / 255f;
    }

    public static void SetTint(QuadAttachment attachment, Color colour) { Tint(attachment, colour); }
    public static void SetTint(QuadAttachment attachment, Color32 colour) { Tint(attachment, colour); }
    public static void SetTint(MeshedAttachment attachment, Color colour) { Tint(attachment, colour); }
    public static void SetTint(MeshedAttachment attachment, Color32 colour) { Tint(attachment, colour); }
    public static void SetTint(WeightedMeshAttachment attachment, Color colour) { Tint(attachment, colour); }
    public static void SetTint(WeightedMeshAttachment attachment, Color32 colour) { Tint(attachment, colour); }

    public static void SetLocalOffset(SkelBone bone, Vector2 offset)
    {
        bone.offsetX = offset.x;
        bone.offsetY = offset.y;
    }

    // The z component is ignored: bones live in the skeleton's plane.
    public static void SetLocalOffset(SkelBone bone, Vector3 offset)
    {
        bone.offsetX = offset.x;
        bone.offsetY = offset.y;
    }

    static void Tint(TexturedAttachment attachment, Color colour)
    {
        attachment.tintR = colour.r;
        attachment.tintG = colour.g;
        attachment.tintB = colour.b;
        attachment.tintA = colour.a;
    }

    static void Tint(TexturedAttachment attachment, Color32 colour)
    {
        attachment.tintR = colour.r / 255f;
        attachment.tintG = colour.g / 255f;
        attachment.tintB = colour.b / 255f;
        attachment.tintA = colour.a / 255f;
    }
}
