using System;
using System.Reflection;
using VexelEngine;

namespace VexelBenchmarks
{
    // A component whose Update does nothing: the peer of an idle slot.
    public class EmptyUpdateBehaviour : MonoBehaviour
    {
        void Update()
        {
        }
    }

    // 64 storage slots whose items do not change, against 64 empty Update methods, both
    // called through bound delegates as the engine's loop calls a method by name.
    public static class UIKitSampleLoops
    {
        public const int kSlots = 64;
        static Action[] s_Slots;
        static Action[] s_Empty;

        static Action Bound(MonoBehaviour behaviour, Type type)
        {
            MethodInfo update = type.GetMethod("Update", BindingFlags.Instance | BindingFlags.NonPublic);
            return (Action)Delegate.CreateDelegate(typeof(Action), behaviour, update);
        }

        public static void Setup()
        {
            InventorySampleStorage storage = new GameObject("Storage").AddComponent<InventorySampleStorage>();
            storage.maxItems = kSlots;
            InventorySampleBaseItem item = new InventorySampleBaseItem {name = "Stone"};
            for (int i = 0; i < kSlots; i += 2)
                storage.Replace(i, new InventorySampleGameItem(i, item));
            s_Slots = new Action[kSlots];
            s_Empty = new Action[kSlots];
            for (int i = 0; i < kSlots; ++i)
            {
                InventorySampleStorageSlot slot = new GameObject("Slot").AddComponent<InventorySampleStorageSlot>();
                slot.storage = storage;
                slot.slotIndex = i;
                s_Slots[i] = Bound(slot, typeof(InventorySampleSlotBase));
                s_Empty[i] = Bound(new GameObject("Empty").AddComponent<EmptyUpdateBehaviour>(), typeof(EmptyUpdateBehaviour));
            }
            // The first update builds what each slot shows; every later one is idle.
            IdleSlotUpdates();
        }

        public static void IdleSlotUpdates()
        {
            Action[] slots = s_Slots;
            for (int i = 0; i < slots.Length; ++i)
                slots[i]();
        }

        public static void EmptyUpdates()
        {
            Action[] empty = s_Empty;
            for (int i = 0; i < empty.Length; ++i)
                empty[i]();
        }
    }
}
