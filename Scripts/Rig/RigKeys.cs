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
    // | skeleton file root           | info, bones, reaches, slots, sets, events,     |
    // |                              | motions                                        |
    // | header                       | stamp, revision, width, height                 |
    // | bone                         | parent, name, length, x, y, turn, sx, sy,      |
    // |                              | mirrorX, mirrorY, takesScale, takesTurn        |
    // | reach constraint             | name, bones, target, bendUp, blend             |
    // | slot                         | name, bone, tint, show, addBlend               |
    // | attachment entry             | name, kind, image, points, tris, texcoords,    |
    // |                              | hullSize, outline, tint, width, height and the |
    // |                              | bone words x, y, sx, sy, turn                  |
    // | attachment kinds             | the AttachmentKind member names                |
    // | default attachment set       | base                                           |
    // | event values                 | intValue, floatValue, textValue                |
    // | motion sections              | slots, bones, reaches, morph, drawing (else    |
    // |                              | order), events                                 |
    // | track kinds                  | tint, show, turns, moves, scales, mirrorX,     |
    // |                              | mirrorY                                        |
    // | key values                   | t, degrees, x, y, name, blend, bendUp, points, |
    // |                              | from, shifts, slot, ease, the event values     |
    // | the stepped ease             | hold                                           |
    //
    // The atlas's one-way repeat words are the skeleton file's axis keys. A word used in
    // several places is one constant.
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

        public const string Header = "info";
        public const string Bones = "bones";
        public const string Reaches = "reaches";
        public const string Slots = "slots";
        public const string Sets = "sets";
        public const string Events = "events";
        public const string Motions = "motions";

        public const string HeaderStamp = "stamp";
        public const string HeaderRevision = "revision";
        public const string Width = "width";
        public const string Height = "height";

        public const string Parent = "parent";
        public const string Name = "name";
        public const string Length = "length";
        public const string Turn = "turn";
        public const string ScaleX = "sx";
        public const string ScaleY = "sy";
        public const string MirrorX = "mirrorX";
        public const string MirrorY = "mirrorY";
        public const string TakesScale = "takesScale";
        public const string TakesTurn = "takesTurn";

        public const string Target = "target";
        public const string BendUp = "bendUp";
        public const string Blend = "blend";

        public const string Bone = "bone";
        public const string Tint = "tint";
        public const string Show = "show";
        public const string AddBlend = "addBlend";

        public const string Kind = "kind";
        public const string Image = "image";
        public const string Points = "points";
        public const string Tris = "tris";
        public const string TexCoords = "texcoords";
        public const string HullSize = "hullSize";
        public const string Outline = "outline";
        public const string DefaultSet = "base";

        public const string IntValue = "intValue";
        public const string FloatValue = "floatValue";
        public const string TextValue = "textValue";

        public const string Morph = "morph";
        public const string Drawing = "drawing";
        public const string DrawingOther = "order";
        public const string Turns = "turns";
        public const string Moves = "moves";
        public const string Scales = "scales";
        public const string Time = "t";
        public const string Degrees = "degrees";
        public const string From = "from";
        public const string Shifts = "shifts";
        public const string Slot = "slot";
        public const string Ease = "ease";
        public const string Hold = "hold";
    }
}
