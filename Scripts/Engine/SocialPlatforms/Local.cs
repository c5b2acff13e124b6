using System;
using System.Collections.Generic;
using VexelEngine.SocialPlatforms.Impl;

namespace VexelEngine.SocialPlatforms
{
    // A social platform kept in memory, for where no platform service exists: authenticating
    // fills it with sample players, achievements and one leaderboard, and every other request
    // completes at once on the caller's thread.
    public class Local : ISocialPlatform
    {
        static LocalUser m_LocalUser;
        List<UserProfile> m_Friends = new List<UserProfile>();
        List<UserProfile> m_Users = new List<UserProfile>();
        List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        List<Achievement> m_Achievements = new List<Achievement>();
        List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Texture2D m_DefaultTexture;

        public ILocalUser localUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                return m_LocalUser;
            }
        }

        bool VerifyUser()
        {
            if (localUser.authenticated)
                return true;
            Debug.LogError("Must authenticate first");
            return false;
        }

        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            LocalUser thisUser = (LocalUser)user;
            m_DefaultTexture = new Texture2D(32, 32);
            PopulateStaticData();
            thisUser.SetAuthenticated(true);
            thisUser.SetUnderage(false);
            thisUser.SetUserID("1000");
            thisUser.SetUserName("Local player");
            thisUser.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalUser)user).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            List<UserProfile> found = new List<UserProfile>();
            if (!VerifyUser())
                return;
            foreach (string userID in userIDs)
            {
                foreach (UserProfile user in m_Users)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
                foreach (UserProfile user in m_Friends)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
            }
            callback(found.ToArray());
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.id == id)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentCompleted = progress;
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.id == id)
                {
                    m_Achievements.Add(new Achievement(id, progress, progress >= 100.0, false, DateTime.Now));
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("Achievement ID not found");
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_Achievements.ToArray());
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard current in m_Leaderboards)
            {
                if (current.id == board)
                {
                    List<Score> scores = new List<Score>((Score[])current.scores);
                    scores.Add(new Score(board, score, localUser.id, DateTime.Now, score + " points", 0));
                    current.SetScores(scores.ToArray());
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("Leaderboard not found");
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard current in m_Leaderboards)
            {
                if (current.id == leaderboardID)
                {
                    if (callback != null)
                        callback(current.scores);
                    return;
                }
            }
            Debug.LogError("Leaderboard not found");
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            Leaderboard wanted = (Leaderboard)board;
            foreach (Leaderboard current in m_Leaderboards)
            {
                if (current.id == wanted.id)
                {
                    wanted.SetTitle(current.title);
                    wanted.SetScores(current.scores);
                    wanted.SetMaxRange((uint)current.scores.Length);
                }
            }
            if (callback != null)
                callback(true);
        }

        public bool GetLoading(ILeaderboard board)
        {
            if (!VerifyUser())
                return false;
            return ((Leaderboard)board).GetLoadingState();
        }

        public void ShowAchievementsUI() { Debug.Log("ShowAchievementsUI not implemented"); }
        public void ShowLeaderboardUI() { Debug.Log("ShowLeaderboardUI not implemented"); }

        public ILeaderboard CreateLeaderboard() { return new Leaderboard(); }
        public IAchievement CreateAchievement() { return new Achievement(); }

        void PopulateStaticData()
        {
            m_Friends.Clear();
            m_Users.Clear();
            m_AchievementDescriptions.Clear();
            m_Achievements.Clear();
            m_Leaderboards.Clear();
            m_Friends.Add(new UserProfile("Ada", "1001", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Ben", "1002", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Cleo", "1003", true, UserState.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Dan", "1004", false, UserState.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Eve", "1005", false, UserState.Offline, m_DefaultTexture));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement01", "First achievement", m_DefaultTexture,
                                                                     "Get first achievement", "Received first achievement",
                                                                     false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement02", "Second achievement", m_DefaultTexture,
                                                                     "Get second achievement", "Received second achievement",
                                                                     false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement03", "Third achievement", m_DefaultTexture,
                                                                     "Get third achievement", "Received third achievement",
                                                                     false, 15));
            Leaderboard board = new Leaderboard();
            board.SetTitle("High Scores");
            board.id = "Leaderboard01";
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new Score[] {
                new Score("Leaderboard01", 300, "1001", yesterday, "300 points", 1),
                new Score("Leaderboard01", 255, "1002", yesterday, "255 points", 2),
                new Score("Leaderboard01", 55, "1003", yesterday, "55 points", 3),
                new Score("Leaderboard01", 10, "1004", yesterday, "10 points", 4),
            });
            m_Leaderboards.Add(board);
        }
    }
}
