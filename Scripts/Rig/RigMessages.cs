namespace Rig
{
    // Every fixed text the runtime raises. A general error (RigException) or an argument error
    // is one of these followed by the offending name; tests compare against the constants.
    // Argument-null errors carry the runtime's own text and the argument's name.
    public static class RigMessages
    {
        // UseAttachmentSet(name): no attachment set of the setup has the name.
        public const string AttachmentSetNotFound = "Attachment set not found: ";
        // ShowAttachment: no slot of the instance has the name.
        public const string SlotNotFound = "Slot not found: ";
        // ShowAttachment: the active and the default set have no such attachment for the
        // slot; the attachment name and then the slot name follow the two parts.
        public const string AttachmentNotFound = "Attachment not found: ";
        public const string AttachmentNotFoundForSlot = ", for slot: ";
        // An animation state or a crossfade table was given a name the setup's animations
        // lack.
        public const string AnimationNotFound = "Animation not found: ";
    }
}
