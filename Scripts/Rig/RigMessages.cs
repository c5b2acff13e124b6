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

        // JSON text: nesting past RigKeys.JsonMaxDepth (no name follows); a \u escape with a
        // character that is no hex digit (the character follows) or cut off by the end.
        public const string JsonTooDeep = "JSON text nests too deeply";
        public const string JsonEscapeNotHex = "JSON escape has a character that is no hex digit: ";
        public const string JsonEscapeCutOff = "JSON escape cut off by the end of the text";
        // JsonMap.Add of a key the map has.
        public const string JsonKeyPresent = "JSON map has the key: ";

        // Text atlas: a field line without a colon (the line follows); the text ends inside
        // a page or piece record (its first line follows); a word that is no boolean, pixel
        // format or filter (the word follows); a page name that is rooted or climbs out of
        // the image folder; a failed read of an atlas file (the path follows).
        public const string AtlasLineWithoutColon = "Atlas line has no colon: ";
        public const string AtlasRecordCutOff = "Atlas text ends inside the record: ";
        public const string AtlasWordUnknown = "Atlas word is not known: ";
        // A number field that is no whole decimal number in the int range: the text found,
        // then AtlasInRecord and the record's first line.
        public const string AtlasNumberBad = "Atlas number is not a whole number: ";
        public const string AtlasInRecord = ", in the record: ";
        public const string AtlasPageOutsideFolder = "Atlas page lies outside the image folder: ";
        public const string AtlasFileUnreadable = "Atlas file could not be read: ";

        // Atlas attachment factory: no piece has the attachment's path. The path, one kind
        // text, the attachment name and the closing text follow the opening text.
        public const string PieceNotFound = "Atlas piece not found: ";
        public const string PieceNotFoundForQuad = " (quad attachment: ";
        public const string PieceNotFoundForMesh = " (mesh attachment: ";
        public const string PieceNotFoundForWeightedMesh = " (weighted mesh attachment: ";
        public const string PieceNotFoundEnd = ")";

        // Skeleton file: the top value is no map; a parent, constraint bone, target or slot
        // bone names no bone listed before (the name follows).
        public const string SkeletonFileInvalid = "Skeleton file holds no map at the top";
        public const string BoneParentMissing = "Bone parent not found: ";
        public const string ReachBoneMissing = "Reach constraint bone not found: ";
        public const string ReachTargetMissing = "Reach constraint target not found: ";
        public const string SlotBoneMissing = "Slot bone not found: ";
        // An attachment entry's kind text names no AttachmentKind member (the text follows).
        public const string AttachmentKindUnknown = "Attachment kind not known: ";
        // A mesh whose data would index outside itself every frame (the attachment's name
        // follows): a weighted bone index outside the bones, a triangle index outside the
        // vertices, texture coordinates and vertices of different counts.
        public const string MeshBoneOutside = "Weighted mesh names a bone outside the skeleton: ";
        public const string MeshTriangleOutside = "Mesh triangle names a vertex outside the mesh: ";
        public const string MeshCountsDiffer = "Mesh texture coordinates and vertices differ in count: ";

        // Motions. A track kind the section lacks: the kind opens, then the slot or bone
        // name stands between the two closing parts.
        public const string SlotTrackUnknown = "Slot track kind not known: ";
        public const string TrackKindFor = " (for: ";
        public const string TrackKindEnd = ")";
        public const string BoneTrackUnknown = "Bone track kind not known: ";
        public const string MotionBoneMissing = "Motion bone not found: ";
        public const string MorphAttachmentMissing = "Morph attachment not found: ";
        public const string DrawingSlotMissing = "Drawing order slot not found: ";
        public const string MotionEventMissing = "Motion event not found: ";
        // A colour text that is not four pairs of hex digits (the text follows).
        public const string ColourTextBad = "Colour text is not four pairs of hex digits: ";
        // A key list without keys (the track kind follows).
        public const string KeyListEmpty = "Key list has no keys: ";
        // A key the file must hold is missing (the key follows); a value of the wrong kind or
        // out of range for its key (a map where a list stands, an ease of three numbers, a
        // morph's offsets past its mesh): the key, ValueFound and what was found follow.
        public const string KeyMissing = "Skeleton file lacks the key: ";
        public const string ValueKindWrong = "Skeleton file value is of the wrong kind for the key: ";
        public const string ValueOutOfRange = "Skeleton file value is out of range for the key: ";
        // A morph of an attachment set the setup lacks, or of an attachment that is no mesh
        // (the name follows).
        public const string MorphSetMissing = "Morph attachment set not found: ";
        public const string MorphAttachmentNoMesh = "Morph attachment is no mesh: ";
        // Drawing order entries out of slot order or twice, or moving a slot outside the
        // slots or onto a taken position (the slot name follows).
        public const string DrawingSlotOutOfOrder = "Drawing order entry out of slot order or repeated: ";
        public const string DrawingSlotMoveBad = "Drawing order moves the slot outside the slots or onto a taken position: ";
        // An angle (bone, quad or key) that is not finite or lies past
        // SkeletonFileLoader.MaxAngle either way: the key, the separator and the number found
        // follow.
        public const string AngleOutOfRange = "Angle is not finite or lies past a million degrees: ";
        public const string ValueFound = ", found: ";

        // The engine components. Assets: an atlas asset without atlas text (A) or without page
        // materials (B), a skeleton asset without atlas asset (C) or without skeleton text (D);
        // each is followed by the asset's name. A failed read of the skeleton text (E) is
        // followed by the asset's name, the separator, the error's message, the separator and
        // its stack trace. A page material without main texture (F) is followed by the
        // material's name; no material for a page (G) by the page name, then (H) and the atlas
        // asset's name. A crossfade row past the end of the parallel lists is followed by its
        // index.
        public const string AtlasTextMissing = "Atlas asset has no atlas text: ";
        public const string AtlasMaterialsMissing = "Atlas asset has no page materials: ";
        public const string SkeletonAtlasMissing = "Skeleton asset has no atlas asset: ";
        public const string SkeletonTextMissing = "Skeleton asset has no skeleton text: ";
        public const string SkeletonTextFailed = "Skeleton text could not be read: ";
        public const string ErrorPartSeparator = "\n";
        public const string PageMaterialWithoutTexture = "Page material has no main texture: ";
        public const string PageMaterialNotFound = "No page material matches the atlas page: ";
        public const string PageMaterialNotFoundInAsset = ", in atlas asset: ";
        public const string CrossfadeRowOutOfRange = "Crossfade row lacks its target or duration: ";
        // The skeleton renderer: the name of its two frame meshes; no skeleton asset to start from.
        public const string FrameMeshName = "Skeleton frame mesh";
        public const string RendererAssetMissing = "Skeleton renderer has no skeleton asset: ";
        // The utility rig: the object its bone objects are spawned under, and the name of its
        // part renderers' objects, followed by the submesh index.
        public const string RigRootName = "Rig root";
        public const string PartRendererPrefix = "Skeleton part ";
        // The scene-view icon over a bone object whose bone is scaled unevenly.
        public const string NonUniformScaleIcon = "RigNonUniformScale.png";
        // A bone tracker or bone object names a bone the skeleton lacks (the name follows).
        public const string TrackedBoneNotFound = "Tracked bone not found: ";
        // A part renderer took the skeleton's mesh (the mesh's text form follows).
        public const string PartRendererSource = "Part renderer draws the mesh: ";
        // The event log sample: a line per event (track index, on-track text, the playing
        // entry, event text, the event, value text, its int value) and per end (ended text,
        // the playing entry).
        public const string EventLogOnTrack = " playing ";
        public const string EventLogEvent = ": event ";
        public const string EventLogValue = ", value ";
        public const string EventLogEnded = "Track ended: ";
    }
}
