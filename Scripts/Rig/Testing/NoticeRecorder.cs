using System.Collections.Generic;
using Rig;

namespace RigTesting
{
    // Records the notices of an animation state as lines, in the order they arrive: "e:" for
    // an entry's own listeners, "s:" for the state's, then the animation, the notice and its
    // argument: "e:A started", "s:A ended", "s:A pass 1", "e:A evt@0.5". An event line names
    // the event and the time of the pose that passed it (the entry's trackTime). The state's
    // lines name the track's current entry, which is still the old one while it ends.
    public sealed class NoticeRecorder
    {
        readonly List<string> m_Lines = new List<string>();

        public List<string> lines { get { return m_Lines; } }

        public void Listen(AnimationState state)
        {
            state.Started += (s, track) => Record("s", Current(s, track), "started");
            state.Ended += (s, track) => Record("s", Current(s, track), "ended");
            state.PassCompleted += (s, track, count) => Record("s", Current(s, track), "pass " + count);
            state.EventFired += (s, track, fired) => Record("s", EventText(s.CurrentEntry(track), fired), null);
        }

        public PlayingTrack Listen(PlayingTrack entry)
        {
            string name = entry.ToString();
            entry.Started += (s, track) => Record("e", name, "started");
            entry.Ended += (s, track) => Record("e", name, "ended");
            entry.PassCompleted += (s, track, count) => Record("e", name, "pass " + count);
            entry.EventFired += (s, track, fired) => Record("e", EventText(entry, fired), null);
            return entry;
        }

        // The lines so far, joined by " | ", and a fresh start; "-" when there were none.
        public string Take()
        {
            string text = m_Lines.Count == 0 ? "-" : string.Join(" | ", m_Lines.ToArray());
            m_Lines.Clear();
            return text;
        }

        static string Current(AnimationState state, int track)
        {
            PlayingTrack entry = state.CurrentEntry(track);
            return entry != null ? entry.ToString() : "(empty)";
        }

        static string EventText(PlayingTrack entry, Event fired)
        {
            string name = fired != null ? fired.ToString() : "null";
            return name + "@" + (entry != null ? entry.trackTime.ToString("R") : "?");
        }

        void Record(string owner, string subject, string notice)
        {
            m_Lines.Add(notice == null ? owner + ":" + subject : owner + ":" + subject + " " + notice);
        }
    }
}
