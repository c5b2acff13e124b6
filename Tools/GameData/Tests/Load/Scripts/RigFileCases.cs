using System.Collections.Generic;
using System.IO;
using Rig;

namespace GameDataTests
{
    // The generated skeleton and atlas files read by the rig's own readers, checked against
    // the names the actors use: one line per actor, "<name> ok" or its first problem.
    public static class RigFileCases
    {
        // Pages keep the size their size line gives; nothing is drawn here.
        class SizedPages : ITexturePageLoader
        {
            public void LoadPage(AtlasPageInfo page, string path) { page.pageHandle = path; }
            public void UnloadPage(object handle) { }
        }

        static readonly string[] s_CharacterMotions = {
            CharacterUnit.Idle, CharacterUnit.Run, CharacterUnit.Intro, CharacterUnit.SkillA,
            CharacterUnit.SkillB, CharacterUnit.End, CharacterUnit.Walk };
        static readonly string[] s_CharacterEvents = {
            CharacterUnit.StepEvent, CharacterUnit.CueEvent, CharacterUnit.BurstEvent };
        static readonly string[] s_MonsterMotions = {
            MonsterUnit.Idle, MonsterUnit.Hit, MonsterUnit.DeathA, MonsterUnit.DeathB };

        public static string[] CheckAll()
        {
            string folder = System.Environment.GetEnvironmentVariable("VEXEL_GAME_RIG_FILES");
            string[] names = { "Character", "Monster0", "Monster1", "Monster2", "Monster3", "Boss" };
            List<string> lines = new List<string>();
            foreach (string name in names)
            {
                string problem;
                try
                {
                    problem = Check(folder, name, name == "Character");
                }
                catch (System.Exception error)
                {
                    problem = error.GetType().Name + ": " + error.Message;
                }
                lines.Add(name + " " + (problem ?? "ok"));
            }
            return lines.ToArray();
        }

        static string Check(string folder, string name, bool character)
        {
            PageAtlas atlas = new PageAtlas(Path.Combine(folder, name + ".atlas"), new SizedPages());
            // Every actor's pieces are on the one shared page.
            if (atlas.pages.Count != 1 || atlas.pages[0].imageName != "Actors.png")
                return "not one page named Actors.png";
            SkelSetup setup;
            using (StreamReader text = new StreamReader(Path.Combine(folder, name + ".json")))
                setup = new SkeletonFileLoader(atlas).LoadFromReader(text);
            if (setup.width <= 0 || setup.height <= 0)
                return "no size";

            string[] motions = character ? s_CharacterMotions : s_MonsterMotions;
            foreach (string motion in motions)
            {
                Animation found = setup.AnimationNamed(motion);
                if (found == null || !(found.duration > 0))
                    return "no motion " + motion;
            }
            if (character)
                foreach (string fired in s_CharacterEvents)
                    if (setup.EventSetupNamed(fired) == null)
                        return "no event " + fired;

            List<string> sets = new List<string>();
            sets.Add(RigKeys.DefaultSet);
            if (character)
                for (int step = 1; step <= 5; ++step)
                    sets.Add(StageDirectorData.LookPrefix + step);
            else
                sets.AddRange(MonsterUnit.Skins);
            foreach (string set in sets)
            {
                SkelInstance instance = new SkelInstance(setup);
                if (set != RigKeys.DefaultSet)
                    instance.UseAttachmentSet(set);
                if (character)
                {
                    // The blink shows and hides as the character's blink loop asks.
                    instance.ShowAttachment(CharacterUnit.BlinkSlot, CharacterUnit.BlinkSlot);
                    instance.ShowAttachment(CharacterUnit.BlinkSlot, null);
                }
                foreach (SkelSlot slot in instance.slots)
                {
                    if (slot.setup.name == CharacterUnit.BlinkSlot)
                        continue;
                    QuadAttachment quad = slot.shownAttachment as QuadAttachment;
                    if (quad == null)
                        return set + ": slot " + slot.setup.name + " shows nothing";
                    if (set != RigKeys.DefaultSet && quad != setup.AttachmentSetNamed(set).Lookup(
                            setup.SlotSetupIndexOf(slot.setup.name), quad.name))
                        return set + ": slot " + slot.setup.name + " keeps another set's quad";
                    foreach (float uv in quad.cornerUVs)
                        if (uv < 0 || uv > 1)
                            return set + ": slot " + slot.setup.name + " reads outside the page";
                }
            }
            return null;
        }
    }
}
