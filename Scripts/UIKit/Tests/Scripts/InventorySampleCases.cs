using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The inventory example: item ids across databases, effective stats, equipment and
    // storage slots with their sounds, the storage grid and the tooltip text.
    public static class InventorySampleCases
    {
        static InventorySampleBaseItem Item(string name, int id16, InventorySampleBaseItem.Slot slot)
        {
            return new InventorySampleBaseItem {name = name, id16 = id16, slot = slot};
        }

        static InventorySampleDatabase Database(string name, int id, params InventorySampleBaseItem[] items)
        {
            InventorySampleDatabase db = KitScene.Object(name, null, 0, 0).AddComponent<InventorySampleDatabase>();
            db.databaseID = id;
            db.items.AddRange(items);
            return db;
        }

        static InvStat Stat(InvStat.Kind kind, int amount, InvStat.Mode mode = InvStat.Mode.Mode0)
        {
            return new InvStat {kind = kind, mode = mode, amount = amount};
        }

        public static double[] Ids()
        {
            Begin();
            InventorySampleBaseItem five = Item("Five", 5, InventorySampleBaseItem.Slot.Slot1);
            InventorySampleBaseItem seven = Item("Seven", 7, InventorySampleBaseItem.Slot.Slot2);
            Database("Other", 0, Item("Zero five", 5, InventorySampleBaseItem.Slot.Slot1));
            InventorySampleDatabase two = Database("Two", 2, Item("Two one", 1, InventorySampleBaseItem.Slot.Slot1), five);
            Add(InventorySampleDatabase.FindByID(2 * 65536 + 5) == five);
            Add(InventorySampleDatabase.FindItemID(five));
            Add(InventorySampleDatabase.FindItemID(Item("Nowhere", 3, InventorySampleBaseItem.Slot.Slot1)));
            Add(InventorySampleDatabase.FindByID(2 * 65536 + 9) == null);
            Add(InventorySampleDatabase.FindByName("Five") == five);
            // A database made after a search is found: its enable makes the next search run.
            Database("Negative", -3, seven);
            Add(InventorySampleDatabase.FindItemID(seven));
            Add(InventorySampleDatabase.FindByID(-3 * 65536 + 7) == seven);
            two.gameObject.SetActive(false);
            Add(InventorySampleDatabase.FindByID(2 * 65536 + 5) == null);
            two.gameObject.SetActive(true);
            Add(InventorySampleDatabase.FindByID(2 * 65536 + 5) == five);
            // A game item looks its base item up from the id once.
            InventorySampleGameItem item = new InventorySampleGameItem(131077);
            Add(item.GetBaseItem() == five);
            Add(item.quality == InventorySampleGameItem.Quality.Quality4 && item.level == 1);
            return End();
        }

        static InventorySampleGameItem Generated(InventorySampleGameItem.Quality quality, int level,
                                                 params InvStat[] stats)
        {
            InventorySampleBaseItem b = Item("Generated", 1, InventorySampleBaseItem.Slot.Slot1);
            b.stats.AddRange(stats);
            return new InventorySampleGameItem(0, b) {quality = quality, level = level};
        }

        static void AddStats(List<InvStat> stats)
        {
            Add(stats.Count);
            foreach (InvStat s in stats)
                Add((int)s.kind, (int)s.mode, s.amount, InvStat.DisplayKey(s));
        }

        public static double[] Stats()
        {
            Begin();
            InventorySampleGameItem.Quality q4 = InventorySampleGameItem.Quality.Quality4;
            InvStat ten = Stat(InvStat.Kind.Kind0, 10);
            InventorySampleGameItem[] rows = {
                Generated(q4, 50, ten), Generated(q4, 25, ten),
                Generated(InventorySampleGameItem.Quality.Quality2, 50, ten),
                Generated(InventorySampleGameItem.Quality.Quality1, 50, ten),
                Generated(InventorySampleGameItem.Quality.Quality0, 50, ten),
            };
            foreach (InventorySampleGameItem row in rows)
            {
                List<InvStat> stats = row.CalculateStats();
                Add(System.Math.Round(row.GetStatMultiplier(), 4));
                Add(stats.Count == 1 ? stats[0].amount : -999 + stats.Count);
            }
            AddStats(Generated(q4, 50, Stat(InvStat.Kind.Kind2, 5), Stat(InvStat.Kind.Kind4, -3),
                               Stat(InvStat.Kind.Kind6, 2), Stat(InvStat.Kind.Kind2, 1),
                               Stat(InvStat.Kind.Kind2, -1, InvStat.Mode.Mode1))
                         .CalculateStats());
            // At level 1 (multiplier 0.0102) a base 10 rounds to 0 and goes; 100 gives 1.
            AddStats(Generated(q4, 1, Stat(InvStat.Kind.Kind3, 10), Stat(InvStat.Kind.Kind5, 100)).CalculateStats());
            Add((Color32)Generated(InventorySampleGameItem.Quality.Quality5, 1).GetColor());
            Add((Color32)Generated(InventorySampleGameItem.Quality.Quality11, 1).GetColor());
            Add(Generated((InventorySampleGameItem.Quality)12, 50, ten).CalculateStats().Count);
            Add(Generated((InventorySampleGameItem.Quality)12, 50).GetColor() == Color.white);
            Add(new InventorySampleGameItem(77).CalculateStats().Count);
            Add(new InventorySampleGameItem(77).GetName() == null);
            Add(InvStat.GetDescription((InvStat.Kind)9) == null);
            return End();
        }

        static bool Same(Color x, Color y)
        {
            return Mathf.Abs(x.r - y.r) + Mathf.Abs(x.g - y.g) + Mathf.Abs(x.b - y.b) + Mathf.Abs(x.a - y.a) < 0.01f;
        }

        static int s_Grab, s_Place, s_Error;
        static AudioClip s_GrabClip, s_PlaceClip, s_ErrorClip;

        static T Slot<T>(string name) where T : InventorySampleSlotBase
        {
            T slot = KitScene.Widget(name, null, 0, 0, 10, 10).gameObject.AddComponent<T>();
            slot.background = slot.GetComponent<UIWidget>();
            if (s_GrabClip == null)
            {
                s_GrabClip = Native.NewAudioClip();
                s_PlaceClip = Native.NewAudioClip();
                s_ErrorClip = Native.NewAudioClip();
                s_Grab = s_GrabClip.GetInstanceID();
                s_Place = s_PlaceClip.GetInstanceID();
                s_Error = s_ErrorClip.GetInstanceID();
            }
            slot.grabSound = s_GrabClip;
            slot.placeSound = s_PlaceClip;
            slot.errorSound = s_ErrorClip;
            return slot;
        }

        // 1 grab, 2 place, 3 error, 0 nothing new.
        static int s_Sounds;
        static int LastSound()
        {
            int sound = s_Sounds;
            s_Sounds = 0;
            return sound;
        }

        static void Heard(AudioClip clip, float volume, float pitch)
        {
            int id = clip.GetInstanceID();
            s_Sounds = id == s_Grab ? 1 : (id == s_Place ? 2 : (id == s_Error ? 3 : 9));
        }

        public static double[] Slots()
        {
            Begin();
            s_Sounds = 0;
            UITools.soundSink = Heard;
            InventorySampleBaseItem.Slot slot2 = InventorySampleBaseItem.Slot.Slot2;
            InventorySampleEquipper equipper = KitScene.Object("Equipper", null, 0, 0).AddComponent<InventorySampleEquipper>();
            InventorySampleGameItem a = Generated(InventorySampleGameItem.Quality.Quality7, 10);
            a.GetBaseItem().slot = slot2;
            InventorySampleGameItem b = Generated(InventorySampleGameItem.Quality.Quality4, 10);
            b.GetBaseItem().slot = slot2;

            InventorySampleEquipmentSlot third = Slot<InventorySampleEquipmentSlot>("Third");
            third.equipper = equipper;
            third.slot = InventorySampleBaseItem.Slot.Slot3;
            InventorySampleEquipmentSlot second = Slot<InventorySampleEquipmentSlot>("Second");
            second.equipper = equipper;
            second.slot = slot2;

            // The wrong slot refuses with the error sound; an empty one takes it, an occupied one swaps.
            InventorySampleSlotBase.SetItemInHand(a);
            Ui.Send(third.gameObject, "OnUIDrop", third.gameObject);
            Add(LastSound());
            Add(InventorySampleSlotBase.GetItemInHand() == a);
            Add(equipper.GetItem(InventorySampleBaseItem.Slot.Slot3) == null);
            Ui.Send(second.gameObject, "OnUIDrop", third.gameObject);
            Add(LastSound());
            Add(InventorySampleSlotBase.GetItemInHand() == null);
            Add(equipper.GetItem(slot2) == a);
            InventorySampleSlotBase.SetItemInHand(b);
            Ui.Send(second.gameObject, "OnUIDrop", third.gameObject);
            Add(LastSound());
            Add(InventorySampleSlotBase.GetItemInHand() == a);
            Add(equipper.GetItem(slot2) == b);
            InventorySampleSlotBase.SetItemInHand(null);

            // Partly filled: empty entries are passed over.
            Add(equipper.HasEquipped(slot2));
            Add(equipper.HasEquipped(InventorySampleBaseItem.Slot.Slot5));
            Add(equipper.HasEquipped(b));
            Add(equipper.HasEquipped(a));
            // Slots that do not exist refuse or hold nothing.
            Add(equipper.Replace(InventorySampleBaseItem.Slot.None, a) == a);
            Add(equipper.Replace((InventorySampleBaseItem.Slot)9, null) == null && equipper.Replace((InventorySampleBaseItem.Slot)9, a) == a);
            Add(equipper.GetItem((InventorySampleBaseItem.Slot)9) == null && equipper.GetItem((InventorySampleBaseItem.Slot)(-1)) == null);

            // The visuals are rebuilt only when the observed item changes.
            Frames.Step(0.1f);
            Add(Same(second.background.GetColor(), b.GetColor()));
            second.background.SetColor(Color.blue);
            Frames.Step(0.1f);
            Add(second.background.GetColor() == Color.blue);
            equipper.Replace(slot2, a);
            Frames.Step(0.1f);
            Add(Same(second.background.GetColor(), a.GetColor()));

            // A click picks up (grab sound), a second click puts back (place sound).
            Ui.Send(second.gameObject, "OnUIClick", null);
            Add(LastSound());
            Add(InventorySampleSlotBase.GetItemInHand() == a && equipper.GetItem(slot2) == null);
            Frames.Step(0.1f);
            Ui.Send(second.gameObject, "OnUIClick", null);
            Add(LastSound());
            Add(InventorySampleSlotBase.GetItemInHand() == null && equipper.GetItem(slot2) == a);
            UITools.soundSink = null;
            return End();
        }

        public static double[] Storage()
        {
            Begin();
            InventorySampleStorage storage = KitScene.Object("Storage", null, 0, 0).AddComponent<InventorySampleStorage>();
            GameObject template = KitScene.Widget("Slot template", null, 0, 0, 10, 10).gameObject;
            template.AddComponent<InventorySampleStorageSlot>();
            storage.slotTemplate = template;
            storage.background = KitScene.Widget("Background", storage.gameObject, 0, 0, 1, 1);
            Frames.Step(0.1f);
            Transform t = storage.transform;
            Add(t.childCount - 1);
            foreach (int i in new[] {1, 4, 8})
            {
                Transform child = t.GetChild(i);
                InventorySampleStorageSlot s = child.GetComponent<InventorySampleStorageSlot>();
                Add(child.localPosition);
                Add(s.slotIndex);
                Add(s.storage == storage);
            }
            Add(storage.background.transform.localScale);

            // The list is padded before a store, so any slot under the maximum takes an item;
            // outside it the item comes back.
            InventorySampleGameItem item = Generated(InventorySampleGameItem.Quality.Quality4, 1);
            Add(storage.Replace(5, item) == null);
            Add(storage.items.Count);
            Add(storage.GetItem(5) == item);
            Add(storage.Replace(-1, item) == item);
            Add(storage.Replace(8, item) == item);
            Add(storage.GetItem(-1) == null && storage.GetItem(8) == null);
            Add(storage.GetItems().Count);
            return End();
        }

        public static double[] Tooltip()
        {
            Begin();
            InventorySampleGameItem item = Generated(InventorySampleGameItem.Quality.Quality11, 50,
                                                     Stat(InvStat.Kind.Kind7, 4), Stat(InvStat.Kind.Kind1, -2, InvStat.Mode.Mode1));
            item.GetBaseItem().slot = InventorySampleBaseItem.Slot.Slot3;
            item.GetBaseItem().description = "Sharp";
            string text = InventorySampleSlotBase.BuildTooltip(item);
            Add(text.StartsWith(UIKitTexts.SampleTooltipNameOpen + "ff9000" + UIKitTexts.SampleTooltipNameAfterColor +
                                item.GetName()) ||
                text.StartsWith(UIKitTexts.SampleTooltipNameOpen + "FF9000" + UIKitTexts.SampleTooltipNameAfterColor +
                                item.GetName()));
            Add(text.Contains(UIKitTexts.SampleTooltipLevel + "50" + UIKitTexts.SampleTooltipSeparator +
                              InventorySampleBaseItem.GetSlotName(InventorySampleBaseItem.Slot.Slot3)));
            Add(text.Contains(UIKitTexts.SampleTooltipPositive + "12" + UIKitTexts.SampleTooltipSeparator +
                              InvStat.GetName(InvStat.Kind.Kind7)));
            Add(text.Contains(UIKitTexts.SampleTooltipNegative + "-6" + UIKitTexts.SampleTooltipPercent +
                              UIKitTexts.SampleTooltipSeparator + InvStat.GetName(InvStat.Kind.Kind1)));
            Add(text.EndsWith(UIKitTexts.SampleTooltipDescription + "Sharp"));
            Add(InventorySampleSlotBase.BuildTooltip(new InventorySampleGameItem(99)) == null);
            return End();
        }

        // Initial items, the randomizer, attachment points, the cursor icon and a slot whose
        // storage is destroyed.
        public static double[] Givers()
        {
            Begin();
            GameObject model = KitScene.Object("Sword model", null, 0, 0);
            InventorySampleBaseItem sword = Item("Sword", 1, InventorySampleBaseItem.Slot.Slot1);
            sword.attachmentPrefab = model;
            sword.minLevel = 3;
            sword.maxLevel = 7;
            Database("Weapons", 1, sword);
            GameObject hero = KitScene.Object("Hero", null, 0, 0);
            InventorySampleAttachmentPoint hand = KitScene.Object("Hand", hero, 0, 0).AddComponent<InventorySampleAttachmentPoint>();
            hand.slot = InventorySampleBaseItem.Slot.Slot1;
            hand.transform.position = new Vector3(3, 4, 5);
            InventorySampleInitialItems initial = hero.AddComponent<InventorySampleInitialItems>();
            initial.itemIDs = new[] {65536 + 1, 65536 + 99};
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            InventorySampleEquipper equipper = hero.GetComponent<InventorySampleEquipper>();
            InventorySampleGameItem first = equipper != null ? equipper.GetItem(InventorySampleBaseItem.Slot.Slot1) : null;
            Add(first != null && first.GetBaseItem() == sword);
            Add(first != null && first.level >= 3 && first.level <= 7);
            Add(first != null && (int)first.quality >= 0 && (int)first.quality <= 11);
            Add(initial == null);
            Add(hand.transform.childCount);
            Transform copy = hand.transform.childCount > 0 ? hand.transform.GetChild(0) : null;
            Add(copy != null && copy.localPosition == Vector3.zero && copy.localScale == Vector3.one);

            // The randomizer equips a new item from the first database; unequipping removes the copy.
            InventorySampleRandomizer dice = KitScene.Object("Dice", null, 0, 0).AddComponent<InventorySampleRandomizer>();
            dice.equipper = equipper;
            Ui.Send(dice.gameObject, "OnUIClick", null);
            InventorySampleGameItem second = equipper.GetItem(InventorySampleBaseItem.Slot.Slot1);
            Add(second != null && second != first && second.GetBaseItemId() == 65537);
            Add(hand.transform.childCount);
            Add(equipper.Unequip(InventorySampleBaseItem.Slot.Slot1) == second);
            Frames.Step(0.1f);
            Add(hand.transform.childCount);
            // An item whose base item is unknown comes back.
            InventorySampleGameItem unknown = new InventorySampleGameItem(65536 + 42);
            Add(equipper.Equip(unknown) == unknown);

            // Cursor icon without a camera: the pointer's offset from the screen's middle.
            Native.SetScreenSize(960, 640);
            Native.SetMousePosition(500, 400);
            GameObject cursor = KitScene.Object("Cursor", null, 0, 0);
            cursor.layer = 30;
            UIAtlasSprite icon = KitScene.Object("Icon", cursor, 0, 0).AddComponent<UIAtlasSprite>();
            icon.SetSpriteName("Arrow");
            cursor.AddComponent<SampleCursorFollower>();
            Frames.Step(0.1f);
            Add(cursor.transform.localPosition);
            Add(icon.GetDepth());
            SampleCursorFollower.Set(null, "Sword icon");
            Add(icon.GetSpriteName() == "Sword icon");
            SampleCursorFollower.Clear();
            Add(icon.GetSpriteName() == "Arrow");

            // A slot whose storage is destroyed shows nothing.
            InventorySampleStorage storage = KitScene.Object("Chest", null, 0, 0).AddComponent<InventorySampleStorage>();
            storage.Replace(0, Generated(InventorySampleGameItem.Quality.Quality7, 10));
            InventorySampleStorageSlot slot = Slot<InventorySampleStorageSlot>("Chest slot");
            slot.storage = storage;
            Frames.Step(0.1f);
            Add(slot.background.GetColor() != Color.white);
            Object.Destroy(storage);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(slot.background.GetColor() == Color.white);
            return End();
        }
    }
}
