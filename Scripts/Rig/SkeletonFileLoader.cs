using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace Rig
{
    // Builds skeleton setup data from a skeleton file: JSON text (JsonText) whose words are
    // the RigKeys table. The file holds a header, bones (parents first), reach constraints,
    // slots, attachment sets, events and motions, read in that order. Every failure raises
    // into the caller and the half-built setup is dropped. A refusal of the text is a
    // RigException (or, for an unknown attachment kind or colour text, an ArgumentException)
    // with a RigMessages text that names the key and what was found: a missing key, a value of
    // the wrong kind (null included), a value out of range for its key. One loader serves one
    // load at a time, on the caller's thread.
    public class SkeletonFileLoader
    {
        readonly IAttachmentFactory attachmentFactory;

        public float Scale = 1;

        // The largest angle, in degrees either way, a file may give. Far past any real pose and
        // well inside the range where a float still holds a fraction of a degree.
        public const float MaxAngle = 1e6f;

        public SkeletonFileLoader(IAttachmentFactory attachmentFactory)
        {
            if (attachmentFactory == null)
                throw new ArgumentNullException("attachmentFactory");
            this.attachmentFactory = attachmentFactory;
        }

        public SkeletonFileLoader(PageAtlas atlas) : this(new AtlasAttachmentFactory(atlas))
        {
        }

        public SkelSetup LoadFromPath(string path)
        {
            using (StreamReader file = new StreamReader(path, Encoding.UTF8, true))
            {
                SkelSetup data = LoadFromReader(file);
                data.name = Path.GetFileNameWithoutExtension(path);
                return data;
            }
        }

        // The source is closed once its JSON is read, before the setup is built.
        public SkelSetup LoadFromReader(TextReader source)
        {
            if (source == null)
                throw new ArgumentNullException("source");
            SkelSetup data = new SkelSetup();
            JsonMap root = JsonText.ReadValue(source) as JsonMap;
            if (root == null)
                throw new RigException(RigMessages.SkeletonFileInvalid);

            object value;
            if (root.TryGetValue(RigKeys.Header, out value))
            {
                JsonMap header = As<JsonMap>(RigKeys.Header, value);
                data.headerTextB = TextOrNullAt(header, RigKeys.HeaderStamp);
                data.headerTextA = TextOrNullAt(header, RigKeys.HeaderRevision);
                data.width = FloatOr(header, RigKeys.Width, 0);
                data.height = FloatOr(header, RigKeys.Height, 0);
            }

            foreach (object entry in ListAt(root, RigKeys.Bones))
                data.boneSetups.Add(ReadBone(data, As<JsonMap>(RigKeys.Bones, entry)));

            if (root.TryGetValue(RigKeys.Reaches, out value))
                foreach (object entry in As<List<object>>(RigKeys.Reaches, value))
                    data.reachSetups.Add(ReadReach(data, As<JsonMap>(RigKeys.Reaches, entry)));

            if (root.TryGetValue(RigKeys.Slots, out value))
                foreach (object entry in As<List<object>>(RigKeys.Slots, value))
                    data.slotSetups.Add(ReadSlot(data, As<JsonMap>(RigKeys.Slots, entry)));

            if (root.TryGetValue(RigKeys.Sets, out value))
                foreach (KeyValuePair<string, object> setEntry in As<JsonMap>(RigKeys.Sets, value))
                {
                    AttachmentSet set = new AttachmentSet(setEntry.Key);
                    foreach (KeyValuePair<string, object> slotEntry in As<JsonMap>(setEntry.Key, setEntry.Value))
                    {
                        // A slot no slot setup has files its attachments under -1.
                        int slotIndex = data.SlotSetupIndexOf(slotEntry.Key);
                        foreach (KeyValuePair<string, object> attachmentEntry in As<JsonMap>(slotEntry.Key, slotEntry.Value))
                        {
                            Attachment attachment = ReadAttachmentEntry(
                                set, attachmentEntry.Key, As<JsonMap>(attachmentEntry.Key, attachmentEntry.Value));
                            if (attachment == null)
                                continue;
                            CheckBoneRefs(attachment as WeightedMeshAttachment, data.boneSetups.Count);
                            set.Put(slotIndex, attachmentEntry.Key, attachment);
                        }
                    }
                    data.attachmentSets.Add(set);
                    if (set.name == RigKeys.DefaultSet)
                        data.defaultSet = set;
                }

            if (root.TryGetValue(RigKeys.Events, out value))
                foreach (KeyValuePair<string, object> eventEntry in As<JsonMap>(RigKeys.Events, value))
                {
                    JsonMap map = As<JsonMap>(eventEntry.Key, eventEntry.Value);
                    EventSetup setup = new EventSetup(eventEntry.Key);
                    setup.intValue = IntOr(map, RigKeys.IntValue, 0);
                    setup.floatValue = FloatOr(map, RigKeys.FloatValue, 0);
                    setup.textValue = TextOr(map, RigKeys.TextValue, null);
                    data.eventSetups.Add(setup);
                }

            if (root.TryGetValue(RigKeys.Motions, out value))
                foreach (KeyValuePair<string, object> motion in As<JsonMap>(RigKeys.Motions, value))
                    ReadAnimation(motion.Key, As<JsonMap>(motion.Key, motion.Value), data);

            data.boneSetups.TrimExcess();
            data.slotSetups.TrimExcess();
            data.attachmentSets.TrimExcess();
            data.animations.TrimExcess();
            return data;
        }

        SkelBoneSetup ReadBone(SkelSetup data, JsonMap map)
        {
            SkelBoneSetup parent = null;
            object parentName;
            if (map.TryGetValue(RigKeys.Parent, out parentName))
            {
                parent = data.BoneSetupNamed(As<string>(RigKeys.Parent, parentName));
                if (parent == null)
                    throw new RigException(RigMessages.BoneParentMissing + parentName);
            }
            SkelBoneSetup bone = new SkelBoneSetup(TextAt(map, RigKeys.Name), parent);
            bone.boneLength = FloatOr(map, RigKeys.Length, 0) * Scale;
            bone.offsetX = FloatOr(map, RigKeys.X, 0) * Scale;
            bone.offsetY = FloatOr(map, RigKeys.Y, 0) * Scale;
            bone.angle = AngleOr(map, RigKeys.Turn);
            bone.scaleX = FloatOr(map, RigKeys.ScaleX, 1);
            bone.scaleY = FloatOr(map, RigKeys.ScaleY, 1);
            bone.mirrorX = FlagOr(map, RigKeys.MirrorX, false);
            bone.mirrorY = FlagOr(map, RigKeys.MirrorY, false);
            bone.takesParentScale = FlagOr(map, RigKeys.TakesScale, true);
            bone.takesParentAngle = FlagOr(map, RigKeys.TakesTurn, true);
            return bone;
        }

        static ReachConstraintSetup ReadReach(SkelSetup data, JsonMap map)
        {
            ReachConstraintSetup reach = new ReachConstraintSetup(TextAt(map, RigKeys.Name));
            foreach (object entry in ListAt(map, RigKeys.Bones))
            {
                string boneName = As<string>(RigKeys.Bones, entry);
                SkelBoneSetup bone = data.BoneSetupNamed(boneName);
                if (bone == null)
                    throw new RigException(RigMessages.ReachBoneMissing + boneName);
                reach.boneSetups.Add(bone);
            }
            string targetName = TextAt(map, RigKeys.Target);
            reach.targetSetup = data.BoneSetupNamed(targetName);
            if (reach.targetSetup == null)
                throw new RigException(RigMessages.ReachTargetMissing + targetName);
            reach.bendSign = FlagOr(map, RigKeys.BendUp, true) ? 1 : -1;
            reach.mix = FloatOr(map, RigKeys.Blend, 1);
            return reach;
        }

        static SkelSlotSetup ReadSlot(SkelSetup data, JsonMap map)
        {
            string name = TextAt(map, RigKeys.Name);
            string boneName = TextAt(map, RigKeys.Bone);
            SkelBoneSetup bone = data.BoneSetupNamed(boneName);
            if (bone == null)
                throw new RigException(RigMessages.SlotBoneMissing + boneName);
            SkelSlotSetup slot = new SkelSlotSetup(name, bone);
            object value;
            if (map.TryGetValue(RigKeys.Tint, out value))
            {
                string colour = As<string>(RigKeys.Tint, value);
                slot.tintR = ReadHexChannel(colour, 0);
                slot.tintG = ReadHexChannel(colour, 1);
                slot.tintB = ReadHexChannel(colour, 2);
                slot.tintA = ReadHexChannel(colour, 3);
            }
            if (map.TryGetValue(RigKeys.Show, out value))
                slot.setupAttachmentName = TextOrNull(RigKeys.Show, value);
            if (map.TryGetValue(RigKeys.AddBlend, out value))
                slot.blendsAdditively = Flag(RigKeys.AddBlend, value);
            return slot;
        }

        // The attachment the entry describes, or null when the factory makes none; nothing of
        // the entry is read after a null.
        public Attachment ReadAttachmentEntry(AttachmentSet set, string key, JsonMap map)
        {
            float s = Scale;
            string name = key;
            object value;
            if (map.TryGetValue(RigKeys.Name, out value))
                name = As<string>(RigKeys.Name, value);
            AttachmentKind kind = AttachmentKind.quad;
            if (map.TryGetValue(RigKeys.Kind, out value))
                kind = KindNamed(As<string>(RigKeys.Kind, value));
            string path = name;
            if (map.TryGetValue(RigKeys.Image, out value))
                path = As<string>(RigKeys.Image, value);

            switch (kind)
            {
                case AttachmentKind.quad:
                {
                    QuadAttachment quad = attachmentFactory.NewQuadAttachment(set, name, path);
                    if (quad == null)
                        return null;
                    quad.assetPath = path;
                    quad.localX = FloatOr(map, RigKeys.X, 0) * s;
                    quad.localY = FloatOr(map, RigKeys.Y, 0) * s;
                    quad.scaleX = FloatOr(map, RigKeys.ScaleX, 1);
                    quad.scaleY = FloatOr(map, RigKeys.ScaleY, 1);
                    quad.angle = AngleOr(map, RigKeys.Turn);
                    quad.width = FloatOr(map, RigKeys.Width, 32) * s;
                    quad.height = FloatOr(map, RigKeys.Height, 32) * s;
                    quad.RefreshCornerOffsets();
                    ReadTint(map, quad);
                    return quad;
                }
                case AttachmentKind.hitPolygon:
                {
                    HitPolygonAttachment polygon = attachmentFactory.NewHitPolygonAttachment(set, name);
                    if (polygon == null)
                        return null;
                    polygon.polygonVertices = ReadFloatList(map, RigKeys.Points, s);
                    return polygon;
                }
                case AttachmentKind.mesh:
                {
                    MeshedAttachment mesh = attachmentFactory.NewMeshedAttachment(set, name, path);
                    if (mesh == null)
                        return null;
                    mesh.assetPath = path;
                    mesh.meshVertices = ReadFloatList(map, RigKeys.Points, s);
                    mesh.triangleIndices = ReadIntList(map, RigKeys.Tris);
                    mesh.pieceUVs = ReadFloatList(map, RigKeys.TexCoords, 1);
                    CheckMesh(mesh, mesh.meshVertices.Length / 2, mesh.meshVertices.Length);
                    mesh.RefreshMeshUVs();
                    ReadMeshRest(map, mesh);
                    return mesh;
                }
                case AttachmentKind.weightedMesh:
                {
                    WeightedMeshAttachment mesh = attachmentFactory.NewWeightedMeshAttachment(set, name, path);
                    if (mesh == null)
                        return null;
                    mesh.assetPath = path;
                    float[] uvs = ReadFloatList(map, RigKeys.TexCoords, 1);
                    float[] v = ReadFloatList(map, RigKeys.Points, 1);
                    List<int> refs = new List<int>(uvs.Length * 3);
                    List<float> weights = new List<float>(uvs.Length * 9);
                    int vertexCount = 0;
                    for (int i = 0; i < v.Length;)
                    {
                        int k = RigMath.Trunc32(v[i++]);
                        refs.Add(k);
                        ++vertexCount;
                        // Computed in 64 bits: a huge bone count must not wrap past the list.
                        long end = i + 4L * k;
                        if (end > v.Length)
                            throw OutOfRange(RigKeys.Points,
                                             "a list of " + v.Length + " cut inside vertex " + (vertexCount - 1));
                        while (i < end)
                        {
                            refs.Add(RigMath.Trunc32(v[i]));
                            weights.Add(v[i + 1] * s);
                            weights.Add(v[i + 2] * s);
                            weights.Add(v[i + 3]);
                            i += 4;
                        }
                    }
                    mesh.boneRefs = refs.ToArray();
                    mesh.boneWeights = weights.ToArray();
                    mesh.triangleIndices = ReadIntList(map, RigKeys.Tris);
                    mesh.pieceUVs = uvs;
                    CheckMesh(mesh, vertexCount, vertexCount * 2);
                    mesh.RefreshMeshUVs();
                    ReadMeshRest(map, mesh);
                    return mesh;
                }
                default:
                    return null;
            }
        }

        static AttachmentKind KindNamed(string text)
        {
            if (text == null)
                throw new ArgumentNullException("kind");
            // Exact names only: Enum.Parse would also take numbers and spaced lists.
            foreach (AttachmentKind kind in Enum.GetValues(typeof(AttachmentKind)))
                if (kind.ToString() == text)
                    return kind;
            throw new ArgumentException(RigMessages.AttachmentKindUnknown + text);
        }

        // A weighted mesh's bone indices (after each vertex's count) must name bones of the
        // skeleton, or every pose of it would fail.
        static void CheckBoneRefs(WeightedMeshAttachment mesh, int boneCount)
        {
            if (mesh == null)
                return;
            int[] refs = mesh.boneRefs;
            for (int i = 0; i < refs.Length;)
                for (int k = refs[i++]; k > 0; k--)
                {
                    int bone = refs[i++];
                    if (bone < 0 || bone >= boneCount)
                        throw new RigException(RigMessages.MeshBoneOutside + mesh.name);
                }
        }

        // Indices that would point outside the mesh on every frame fail the load here.
        static void CheckMesh(TexturedMeshAttachment mesh, int vertexCount, int uvCount)
        {
            if (mesh.pieceUVs.Length != uvCount)
                throw new RigException(RigMessages.MeshCountsDiffer + mesh.name);
            foreach (int index in mesh.triangleIndices)
                if (index < 0 || index >= vertexCount)
                    throw new RigException(RigMessages.MeshTriangleOutside + mesh.name);
        }

        void ReadMeshRest(JsonMap map, TexturedMeshAttachment mesh)
        {
            ReadTint(map, mesh);
            mesh.hullCount = IntOr(map, RigKeys.HullSize, 0) * 2;
            if (map.ContainsKey(RigKeys.Outline))
                mesh.edgeIndices = ReadIntList(map, RigKeys.Outline);
            mesh.width = IntOr(map, RigKeys.Width, 0) * Scale;
            mesh.height = IntOr(map, RigKeys.Height, 0) * Scale;
        }

        static void ReadTint(JsonMap map, TexturedAttachment attachment)
        {
            object value;
            if (!map.TryGetValue(RigKeys.Tint, out value))
                return;
            string colour = As<string>(RigKeys.Tint, value);
            attachment.tintR = ReadHexChannel(colour, 0);
            attachment.tintG = ReadHexChannel(colour, 1);
            attachment.tintB = ReadHexChannel(colour, 2);
            attachment.tintA = ReadHexChannel(colour, 3);
        }

        // What the file holds where another kind or value was needed, for the error texts.
        static string Describe(object value)
        {
            if (value == null)
                return "null";
            string text = value as string;
            if (text != null)
                return "text \"" + text + "\"";
            if (value is float)
                return "number " + ((float)value).ToString(System.Globalization.CultureInfo.InvariantCulture);
            if (value is bool)
                return (bool)value ? RigKeys.JsonTrue : RigKeys.JsonFalse;
            if (value is JsonMap)
                return "a map of " + ((JsonMap)value).Count;
            List<object> list = value as List<object>;
            return list != null ? "a list of " + list.Count : value.GetType().Name;
        }

        static RigException WrongKind(string key, object found)
        {
            return new RigException(RigMessages.ValueKindWrong + key + RigMessages.ValueFound + Describe(found));
        }

        static RigException OutOfRange(string key, string found)
        {
            return new RigException(RigMessages.ValueOutOfRange + key + RigMessages.ValueFound + found);
        }

        // The value as the kind the key needs (a map, a list or a text; null is no such value).
        static T As<T>(string key, object value) where T : class
        {
            T typed = value as T;
            if (typed == null)
                throw WrongKind(key, value);
            return typed;
        }

        static float Number(string key, object value)
        {
            if (!(value is float))
                throw WrongKind(key, value);
            return (float)value;
        }

        static bool Flag(string key, object value)
        {
            if (!(value is bool))
                throw WrongKind(key, value);
            return (bool)value;
        }

        // A text where null also stands for none.
        static string TextOrNull(string key, object value)
        {
            return value == null ? null : As<string>(key, value);
        }

        static object Required(JsonMap map, string key)
        {
            object value;
            if (!map.TryGetValue(key, out value))
                throw new RigException(RigMessages.KeyMissing + key);
            return value;
        }

        static string TextAt(JsonMap map, string key)
        {
            return As<string>(key, Required(map, key));
        }

        static string TextOrNullAt(JsonMap map, string key)
        {
            return TextOrNull(key, Required(map, key));
        }

        static float NumberAt(JsonMap map, string key)
        {
            return Number(key, Required(map, key));
        }

        static List<object> ListAt(JsonMap map, string key)
        {
            return As<List<object>>(key, Required(map, key));
        }

        public static float FloatOr(JsonMap map, string key, float fallback)
        {
            object value;
            return map.TryGetValue(key, out value) ? Number(key, value) : fallback;
        }

        static float AngleOr(JsonMap map, string key)
        {
            return CheckedAngle(key, FloatOr(map, key, 0));
        }

        static float CheckedAngle(string key, float angle)
        {
            if (!(Math.Abs(angle) <= MaxAngle))
                throw new RigException(RigMessages.AngleOutOfRange + key + RigMessages.ValueFound +
                                       angle.ToString(System.Globalization.CultureInfo.InvariantCulture));
            return angle;
        }

        public static int IntOr(JsonMap map, string key, int fallback)
        {
            object value;
            return map.TryGetValue(key, out value) ? RigMath.Trunc32(Number(key, value)) : fallback;
        }

        public static bool FlagOr(JsonMap map, string key, bool fallback)
        {
            object value;
            return map.TryGetValue(key, out value) ? Flag(key, value) : fallback;
        }

        public static string TextOr(JsonMap map, string key, string fallback)
        {
            object value;
            return map.TryGetValue(key, out value) ? TextOrNull(key, value) : fallback;
        }

        public static float[] ReadFloatList(JsonMap map, string key, float factor)
        {
            List<object> list = ListAt(map, key);
            float[] values = new float[list.Count];
            if (factor == 1)
                for (int i = 0; i < values.Length; i++)
                    values[i] = Number(key, list[i]);
            else
                for (int i = 0; i < values.Length; i++)
                    values[i] = Number(key, list[i]) * factor;
            return values;
        }

        public static int[] ReadIntList(JsonMap map, string key)
        {
            List<object> list = ListAt(map, key);
            int[] values = new int[list.Count];
            for (int i = 0; i < values.Length; i++)
                values[i] = RigMath.Trunc32(Number(key, list[i]));
            return values;
        }

        // Channel 0 to 3 (red, green, blue, alpha) of an eight-digit colour text, 0 to 1.
        public static float ReadHexChannel(string text, int channel)
        {
            if (text.Length != 8)
                throw new ArgumentException(RigMessages.ColourTextBad + text);
            int high = HexDigit(text[channel * 2]), low = HexDigit(text[channel * 2 + 1]);
            if (high < 0 || low < 0)
                throw new ArgumentException(RigMessages.ColourTextBad + text);
            return (high * 16 + low) / 255f;
        }

        static int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // One motion: slot tracks, bone tracks, reach, morph, drawing order and event tracks,
        // in that order whatever the text's order, appended to data's animations.
        public void ReadAnimation(string name, JsonMap map, SkelSetup data)
        {
            List<IKeyTrack> tracks = new List<IKeyTrack>();
            float duration = 0;
            float s = Scale;
            object value;

            if (map.TryGetValue(RigKeys.Slots, out value))
                foreach (KeyValuePair<string, object> slotEntry in As<JsonMap>(RigKeys.Slots, value))
                {
                    int slotIndex = data.SlotSetupIndexOf(slotEntry.Key);
                    foreach (KeyValuePair<string, object> kindEntry in As<JsonMap>(slotEntry.Key, slotEntry.Value))
                    {
                        List<object> keys = KeyList(kindEntry);
                        IKeyTrack track;
                        if (kindEntry.Key == RigKeys.Tint)
                        {
                            TintKeyTrack tint = new TintKeyTrack(keys.Count);
                            tint.slotIndex = slotIndex;
                            for (int i = 0; i < keys.Count; i++)
                            {
                                JsonMap key = As<JsonMap>(kindEntry.Key, keys[i]);
                                float time = NumberAt(key, RigKeys.Time);
                                string colour = TextAt(key, RigKeys.Tint);
                                tint.SetKey(i, time, ReadHexChannel(colour, 0), ReadHexChannel(colour, 1),
                                            ReadHexChannel(colour, 2), ReadHexChannel(colour, 3));
                                ReadCurve(tint, i, key);
                            }
                            track = tint;
                        }
                        else if (kindEntry.Key == RigKeys.Show)
                        {
                            AttachmentKeyTrack show = new AttachmentKeyTrack(keys.Count);
                            show.slotIndex = slotIndex;
                            for (int i = 0; i < keys.Count; i++)
                            {
                                JsonMap key = As<JsonMap>(kindEntry.Key, keys[i]);
                                float time = NumberAt(key, RigKeys.Time);
                                show.SetKey(i, time, TextOrNull(RigKeys.Name, Required(key, RigKeys.Name)));
                            }
                            track = show;
                        }
                        else
                            throw new RigException(RigMessages.SlotTrackUnknown + kindEntry.Key +
                                                   RigMessages.TrackKindFor + slotEntry.Key +
                                                   RigMessages.TrackKindEnd);
                        // A track of a slot the setup lacks would fail every pose: it is read
                        // and timed but not kept.
                        if (slotIndex >= 0)
                            tracks.Add(track);
                        duration = Math.Max(duration, LastKeyTime(keys));
                    }
                }

            if (map.TryGetValue(RigKeys.Bones, out value))
                foreach (KeyValuePair<string, object> boneEntry in As<JsonMap>(RigKeys.Bones, value))
                {
                    int boneIndex = data.BoneSetupIndexOf(boneEntry.Key);
                    if (boneIndex < 0)
                        throw new RigException(RigMessages.MotionBoneMissing + boneEntry.Key);
                    foreach (KeyValuePair<string, object> kindEntry in As<JsonMap>(boneEntry.Key, boneEntry.Value))
                    {
                        List<object> keys = KeyList(kindEntry);
                        string kind = kindEntry.Key;
                        if (kind == RigKeys.Turns)
                        {
                            RotateKeyTrack turn = new RotateKeyTrack(keys.Count);
                            turn.boneIndex = boneIndex;
                            for (int i = 0; i < keys.Count; i++)
                            {
                                JsonMap key = As<JsonMap>(kind, keys[i]);
                                float time = NumberAt(key, RigKeys.Time);
                                turn.SetKey(i, time, CheckedAngle(RigKeys.Degrees, NumberAt(key, RigKeys.Degrees)));
                                ReadCurve(turn, i, key);
                            }
                            tracks.Add(turn);
                        }
                        else if (kind == RigKeys.Moves || kind == RigKeys.Scales)
                        {
                            float factor = 1;
                            MoveKeyTrack move;
                            if (kind == RigKeys.Scales)
                                move = new ScaleKeyTrack(keys.Count);
                            else
                            {
                                move = new MoveKeyTrack(keys.Count);
                                factor = s;
                            }
                            move.boneIndex = boneIndex;
                            for (int i = 0; i < keys.Count; i++)
                            {
                                JsonMap key = As<JsonMap>(kind, keys[i]);
                                float time = NumberAt(key, RigKeys.Time);
                                float x = FloatOr(key, RigKeys.X, 0), y = FloatOr(key, RigKeys.Y, 0);
                                move.SetKey(i, time, x * factor, y * factor);
                                ReadCurve(move, i, key);
                            }
                            tracks.Add(move);
                        }
                        else if (kind == RigKeys.MirrorX || kind == RigKeys.MirrorY)
                        {
                            bool across = kind == RigKeys.MirrorX;
                            FlipKeyTrackA flip = across ? new FlipKeyTrackA(keys.Count) : new FlipKeyTrackB(keys.Count);
                            string valueKey = across ? RigKeys.X : RigKeys.Y;
                            flip.boneIndex = boneIndex;
                            for (int i = 0; i < keys.Count; i++)
                            {
                                JsonMap key = As<JsonMap>(kind, keys[i]);
                                float time = NumberAt(key, RigKeys.Time);
                                flip.SetKey(i, time, FlagOr(key, valueKey, false));
                            }
                            tracks.Add(flip);
                        }
                        else
                            throw new RigException(RigMessages.BoneTrackUnknown + kind + RigMessages.TrackKindFor +
                                                   boneEntry.Key + RigMessages.TrackKindEnd);
                        duration = Math.Max(duration, LastKeyTime(keys));
                    }
                }

            if (map.TryGetValue(RigKeys.Reaches, out value))
                foreach (KeyValuePair<string, object> reachEntry in As<JsonMap>(RigKeys.Reaches, value))
                {
                    List<object> keys = KeyList(reachEntry);
                    int reachIndex = data.reachSetups.IndexOf(data.ReachSetupNamed(reachEntry.Key));
                    ReachMixKeyTrack reach = new ReachMixKeyTrack(keys.Count);
                    reach.reachIndex = reachIndex;
                    for (int i = 0; i < keys.Count; i++)
                    {
                        JsonMap key = As<JsonMap>(reachEntry.Key, keys[i]);
                        float time = NumberAt(key, RigKeys.Time);
                        reach.SetKey(i, time, FloatOr(key, RigKeys.Blend, 1), FlagOr(key, RigKeys.BendUp, true) ? 1 : -1);
                        ReadCurve(reach, i, key);
                    }
                    // As for slot tracks: a constraint the setup lacks keeps only the timing.
                    if (reachIndex >= 0)
                        tracks.Add(reach);
                    duration = Math.Max(duration, LastKeyTime(keys));
                }

            if (map.TryGetValue(RigKeys.Morph, out value))
                foreach (KeyValuePair<string, object> setEntry in As<JsonMap>(RigKeys.Morph, value))
                {
                    AttachmentSet set = data.AttachmentSetNamed(setEntry.Key);
                    if (set == null)
                        throw new RigException(RigMessages.MorphSetMissing + setEntry.Key);
                    foreach (KeyValuePair<string, object> slotEntry in As<JsonMap>(setEntry.Key, setEntry.Value))
                    {
                        int slotIndex = data.SlotSetupIndexOf(slotEntry.Key);
                        foreach (KeyValuePair<string, object> attachmentEntry in As<JsonMap>(slotEntry.Key, slotEntry.Value))
                        {
                            List<object> keys = KeyList(attachmentEntry);
                            tracks.Add(ReadMorph(set, slotIndex, attachmentEntry.Key, keys, s));
                            duration = Math.Max(duration, LastKeyTime(keys));
                        }
                    }
                }

            if (map.TryGetValue(RigKeys.Drawing, out value) || map.TryGetValue(RigKeys.DrawingOther, out value))
            {
                List<object> keys = KeyList(new KeyValuePair<string, object>(RigKeys.Drawing, value));
                DrawOrderKeyTrack drawing = new DrawOrderKeyTrack(keys.Count);
                for (int i = 0; i < keys.Count; i++)
                {
                    JsonMap key = As<JsonMap>(RigKeys.Drawing, keys[i]);
                    int[] order = null;
                    object shifts;
                    if (key.TryGetValue(RigKeys.Shifts, out shifts))
                        order = ReadDrawOrder(As<List<object>>(RigKeys.Shifts, shifts), data);
                    drawing.SetKey(i, NumberAt(key, RigKeys.Time), order);
                }
                tracks.Add(drawing);
                duration = Math.Max(duration, LastKeyTime(keys));
            }

            if (map.TryGetValue(RigKeys.Events, out value))
            {
                List<object> keys = KeyList(new KeyValuePair<string, object>(RigKeys.Events, value));
                EventKeyTrack events = new EventKeyTrack(keys.Count);
                for (int i = 0; i < keys.Count; i++)
                {
                    JsonMap key = As<JsonMap>(RigKeys.Events, keys[i]);
                    string eventName = TextAt(key, RigKeys.Name);
                    EventSetup setup = data.EventSetupNamed(eventName);
                    if (setup == null)
                        throw new RigException(RigMessages.MotionEventMissing + eventName);
                    Event fired = new Event(setup);
                    fired.intValue = IntOr(key, RigKeys.IntValue, setup.intValue);
                    fired.floatValue = FloatOr(key, RigKeys.FloatValue, setup.floatValue);
                    fired.textValue = TextOr(key, RigKeys.TextValue, setup.textValue);
                    events.SetKey(i, NumberAt(key, RigKeys.Time), fired);
                }
                tracks.Add(events);
                duration = Math.Max(duration, LastKeyTime(keys));
            }

            tracks.TrimExcess();
            data.animations.Add(new Animation(name, tracks, duration));
        }

        // A morph key holds absolute bone-local vertices for a mesh (its rest vertices plus the
        // file's offsets) and the offsets alone for a weighted mesh, two per bone weight.
        static DeformKeyTrack ReadMorph(AttachmentSet set, int slotIndex, string attachmentName, List<object> keys, float s)
        {
            DeformKeyTrack morph = new DeformKeyTrack(keys.Count);
            Attachment attachment = set.Lookup(slotIndex, attachmentName);
            if (attachment == null)
                throw new RigException(RigMessages.MorphAttachmentMissing + attachmentName);
            morph.slotIndex = slotIndex;
            morph.attachment = attachment;
            MeshedAttachment mesh = attachment as MeshedAttachment;
            WeightedMeshAttachment weighted = attachment as WeightedMeshAttachment;
            if (mesh == null && weighted == null)
                throw new RigException(RigMessages.MorphAttachmentNoMesh + attachmentName);
            int n = mesh != null ? mesh.meshVertices.Length : weighted.boneWeights.Length / 3 * 2;
            for (int i = 0; i < keys.Count; i++)
            {
                JsonMap key = As<JsonMap>(attachmentName, keys[i]);
                float[] vertices;
                object points;
                if (!key.TryGetValue(RigKeys.Points, out points))
                    vertices = mesh != null ? mesh.meshVertices : new float[n];
                else
                {
                    List<object> list = As<List<object>>(RigKeys.Points, points);
                    vertices = new float[n];
                    int start = IntOr(key, RigKeys.From, 0);
                    // In 64 bits: a start near the int range must not wrap back inside.
                    if (start < 0 || start + (long)list.Count > n)
                        throw OutOfRange(RigKeys.From, start + " with " + list.Count + " offsets for " + n);
                    for (int j = 0; j < list.Count; j++)
                        vertices[start + j] = Number(RigKeys.Points, list[j]) * s;
                    if (mesh != null)
                        for (int k = 0; k < n; k++)
                            vertices[k] += mesh.meshVertices[k];
                }
                morph.SetKey(i, NumberAt(key, RigKeys.Time), vertices);
                ReadCurve(morph, i, key);
            }
            return morph;
        }

        // Draw position to slot index. Entries name slots in ascending setup order; the slots
        // they leave out keep their relative order in the free positions. Entries out of order
        // or twice, moved outside the slots or onto one position fail the load.
        static int[] ReadDrawOrder(List<object> shifts, SkelSetup data)
        {
            int count = data.slotSetups.Count;
            int[] order = new int[count];
            for (int p = 0; p < count; p++)
                order[p] = -1;
            // More entries than slots: some entry is unknown or repeated and fails below.
            int[] unchanged = new int[Math.Max(0, count - shifts.Count)];
            int next = 0, u = 0;
            foreach (object entry in shifts)
            {
                JsonMap shift = As<JsonMap>(RigKeys.Shifts, entry);
                string slotName = TextAt(shift, RigKeys.Slot);
                int k = data.SlotSetupIndexOf(slotName);
                if (k < 0)
                    throw new RigException(RigMessages.DrawingSlotMissing + slotName);
                if (k < next)
                    throw new RigException(RigMessages.DrawingSlotOutOfOrder + slotName);
                while (next != k)
                    unchanged[u++] = next++;
                long position = next + (long)RigMath.Trunc32(NumberAt(shift, RigKeys.From));
                if (position < 0 || position >= count || order[position] != -1)
                    throw new RigException(RigMessages.DrawingSlotMoveBad + slotName);
                order[position] = next;
                next++;
            }
            while (next < count)
                unchanged[u++] = next++;
            for (int p = count - 1; p >= 0; p--)
                if (order[p] == -1)
                    order[p] = unchanged[--u];
            return order;
        }

        static List<object> KeyList(KeyValuePair<string, object> entry)
        {
            List<object> keys = As<List<object>>(entry.Key, entry.Value);
            if (keys.Count == 0)
                throw new RigException(RigMessages.KeyListEmpty + entry.Key);
            return keys;
        }

        // The time of the last key in list order, not the greatest time of the list.
        static float LastKeyTime(List<object> keys)
        {
            return NumberAt(As<JsonMap>(RigKeys.Time, keys[keys.Count - 1]), RigKeys.Time);
        }

        // Only keys 0 to count - 2 have a curve; a stepped or bezier ease on the last key runs
        // past the track's curve data.
        public static void ReadCurve(CurveKeyTrack track, int keyIndex, JsonMap key)
        {
            object ease;
            if (!key.TryGetValue(RigKeys.Ease, out ease))
                return;
            if (ease == null)
                throw WrongKind(RigKeys.Ease, ease);
            if (keyIndex >= track.KeyCount - 1 && (ease as string == RigKeys.Hold || ease is List<object>))
                throw OutOfRange(RigKeys.Ease, "an ease on the last key");
            if (ease as string == RigKeys.Hold)
                track.MakeStepped(keyIndex);
            else
            {
                List<object> points = ease as List<object>;
                if (points != null)
                {
                    if (points.Count < 4)
                        throw OutOfRange(RigKeys.Ease, Describe(points));
                    track.MakeBezier(keyIndex, Number(RigKeys.Ease, points[0]), Number(RigKeys.Ease, points[1]),
                                     Number(RigKeys.Ease, points[2]), Number(RigKeys.Ease, points[3]));
                }
            }
        }
    }
}
