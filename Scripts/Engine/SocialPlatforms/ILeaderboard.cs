using System;

namespace VexelEngine.SocialPlatforms
{
    // Whose scores a leaderboard load asks for: everyone's or the friends'.
    public enum UserScope
    {
        Global = 0,
        FriendsOnly = 1,
    }

    // How far back a leaderboard load looks (2, all time, is the platform's default).
    public enum TimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2,
    }

    // The ranks a leaderboard load asks for: count entries from rank from.
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }

    public interface ILeaderboard
    {
        void SetUserFilter(string[] userIDs);
        void LoadScores(Action<bool> callback);
        bool loading { get; }
        string id { get; set; }
        UserScope userScope { get; set; }
        Range range { get; set; }
        TimeScope timeScope { get; set; }
        IScore localUserScore { get; }
        uint maxRange { get; }
        IScore[] scores { get; }
        string title { get; }
    }
}
