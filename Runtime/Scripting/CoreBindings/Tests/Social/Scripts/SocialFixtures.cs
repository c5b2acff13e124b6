using System;
using System.Collections.Generic;
using VexelEngine;
using VexelEngine.SocialPlatforms;
using VexelEngine.SocialPlatforms.GameCenter;
using VexelEngine.SocialPlatforms.Impl;

namespace SocialBindingTests
{
    // The social platform API from scripts. Each method is one step; the native test runs the
    // frames' Game Center delivery between steps. What a delegate heard is kept in order.
    public static class SocialCases
    {
        static List<string> s_Heard = new List<string>();
        static ILeaderboard s_Board;

        static void Hear(string text) { s_Heard.Add(text); }

        static string[] Heard()
        {
            string[] heard = s_Heard.ToArray();
            s_Heard.Clear();
            return heard;
        }

        static string Names(IUserProfile[] users)
        {
            string names = "";
            foreach (IUserProfile user in users)
                names += (names.Length > 0 ? "," : "") + user.userName + ":" + (int)user.state;
            return names;
        }

        public static string[] LocalPlatform()
        {
            Social.Active = new Local();
            Social.localUser.Authenticate(ok => Hear("authenticated " + ok));
            ILocalUser user = Social.localUser;
            Hear(user.authenticated + " " + user.underage + " " + user.id + " " + (user.image != null));
            user.LoadFriends(ok => Hear("friends " + ok + " " + Names(user.friends)));
            Social.LoadUsers(new string[] { "1005", "1001", "nobody" }, users => Hear("users " + Names(users)));
            Social.LoadAchievementDescriptions(descriptions =>
            {
                string points = "";
                foreach (IAchievementDescription description in descriptions)
                    points += " " + description.points + (description.hidden ? "h" : "");
                Hear("descriptions" + points);
            });
            Social.LoadScores("Leaderboard01", scores =>
            {
                string values = "";
                foreach (IScore score in scores)
                    values += " " + score.value + "@" + score.rank + (score.date < DateTime.Now.AddHours(-23) ? "" : "!");
                Hear("scores" + values);
            });
            Social.ReportProgress("Achievement02", 100.0, ok => Hear("progress " + ok));
            Social.ReportProgress("Unknown", 10.0, ok => Hear("unknown progress " + ok));
            Social.LoadAchievements(achievements =>
                Hear("achievements " + achievements.Length + " " + achievements[0].id + " " + achievements[0].completed));
            return Heard();
        }

        public static string[] Records()
        {
            GcScoreData score = new GcScoreData();
            score.m_ValueLow = 1;
            score.m_ValueHigh = 1;
            score.m_Date = 86400;
            GcScoreData negative = new GcScoreData();
            negative.m_ValueLow = -1;
            negative.m_ValueHigh = -1;
            GcAchievementData achievement = new GcAchievementData();
            achievement.m_LastReportedDate = 86400;
            achievement.m_Completed = 2;
            GcUserProfileData profile = new GcUserProfileData();
            profile.userName = "Ada";
            profile.isFriend = 1;
            UserProfile[] profiles = new UserProfile[1];
            profile.AddToArray(ref profiles, 0);
            profile.AddToArray(ref profiles, 1);
            return new string[] {
                score.ToScore().value.ToString(), negative.ToScore().value.ToString(),
                score.ToScore().date.ToString("yyyy-MM-dd HH:mm:ss"),
                achievement.ToAchievement().lastReportedDate.ToString("yyyy-MM-dd HH:mm:ss"),
                achievement.ToAchievement().completed.ToString(),
                profiles[0].userName + " " + profiles[0].isFriend + " " + (int)profiles[0].state,
            };
        }

        // Game Center, the platform this system starts with.
        public static string[] FriendsBeforeAuthentication()
        {
            Hear((Social.Active is GameCenterPlatform).ToString());
            Social.localUser.LoadFriends(ok => Hear("friends " + ok));
            Social.LoadAchievements(achievements => Hear("achievements " + achievements.Length));
            Hear("loading " + Social.CreateLeaderboard().loading);
            return Heard();
        }

        public static string[] Authenticate()
        {
            Social.localUser.Authenticate(ok => Hear("authenticated " + ok));
            return Heard();
        }

        public static string[] AfterAuthentication()
        {
            ILocalUser user = Social.localUser;
            Hear(user.authenticated + " " + user.userName + " " + user.id + " " + (user.image != null ? user.image.width : -1));
            return Heard();
        }

        public static string[] LoadFriends()
        {
            Social.localUser.LoadFriends(ok => Hear("friends " + ok + " " + Social.localUser.friends.Length));
            return Heard();
        }

        public static string[] LoadUsers()
        {
            Social.LoadUsers(new string[] { "G:2", "G:3" }, users => Hear("users " + Names(users)));
            return Heard();
        }

        public static string[] LoadLeaderboards()
        {
            s_Board = Social.CreateLeaderboard();
            s_Board.id = "board";
            s_Board.LoadScores(ok => Hear("board " + ok));
            // The native side fills the board before the load's call returns.
            Hear(s_Board.scores.Length + " " + s_Board.scores[0].value + " " + s_Board.title + " " + s_Board.maxRange + " " +
                 s_Board.localUserScore.value);
            ILeaderboard filtered = Social.CreateLeaderboard();
            filtered.id = "board";
            filtered.range = new VexelEngine.SocialPlatforms.Range(5, 50);
            filtered.SetUserFilter(new string[] { "G:1", "G:2", "G:3" });
            filtered.LoadScores(ok => Hear("filtered " + ok));
            Hear("loading " + s_Board.loading + " " + Social.CreateLeaderboard().loading);
            return Heard();
        }

        public static string[] LoadTopScore()
        {
            Social.LoadScores("board", scores => Hear("top " + scores.Length + (scores.Length > 0 ? " " + scores[0].value : "")));
            Social.LoadAchievements(achievements =>
                Hear("achievements " + achievements.Length + (achievements.Length > 0 ? " " + achievements[0].percentCompleted : "")));
            return Heard();
        }

        // What the queued wrappers delivered since the last step.
        public static string[] Delivered() { return Heard(); }
    }
}
