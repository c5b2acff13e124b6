#pragma once

// The native side of the scripts' Game Center platform. Results go back to the managed
// GameCenterPlatform class by calling its static methods by name: some at once, most through
// the callback queue, which the player loop drains as the frame's last step, at most one
// entry per frame in the order queued. The platform's game kit cannot load here, so the
// device counts as unsupported: authentication reports 0 at once, the local player has no
// name or identifier and its image is a placeholder.
//
// Threads: the queue may be filled from any thread (one recursive mutex; a delivered callback
// may queue again); everything else runs on the main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

// What the platform's game kit knows and answers, for a test to drive the bridge with. Each
// request completes inside the call that makes it, as the platform's completion handlers run
// on the main thread; a request that fails, fails with the error's description.
struct GameCenterKit
{
    struct Player
    {
        core::string alias;
        core::string identifier;
    };
    struct Achievement
    {
        core::string identifier;
        double percentComplete = 0.0;
        bool completed = false;
        bool hidden = false;
        // Seconds since 1970.
        int64_t lastReported = 0;
    };
    struct Description
    {
        core::string identifier;
        core::string title;
        core::string achievedDescription;
        core::string unachievedDescription;
        bool hidden = false;
        int32_t maximumPoints = 0;
    };
    struct Score
    {
        core::string category;
        int64_t value = 0;
        // Seconds since 1970.
        int64_t date = 0;
        core::string formattedValue;
        core::string playerID;
        int32_t rank = 0;
    };

    // Non-empty: every request fails with this description.
    core::string error;
    // Whether the player signs in when asked.
    bool signsIn = true;
    bool authenticated = false;
    bool underage = false;
    Player localPlayer;
    core::vector<core::string> friendIdentifiers;
    // Who a load by identifiers finds.
    core::vector<Player> players;
    core::vector<Achievement> achievements;
    core::vector<Description> descriptions;
    // What a leaderboard load returns.
    core::vector<Score> scores;
    bool hasLocalPlayerScore = false;
    Score localPlayerScore;
    uint32_t maxRange = 0;
    core::string leaderboardTitle;
    // The platform requests made, in order ("authenticate", "loadFriendIdentifiers",
    // "loadPlayers <n>", "loadPhoto <id>", "loadAchievements", "reportAchievement <id> <percent>",
    // "reportScore <category> <value>", "loadScores <category> <from> <count> <players> <time>",
    // "loadScoresOf <category> <time> <n>", "resetAchievements", "showAchievements",
    // "showLeaderboard <category> <time>", "loadDescriptions", "loadDescriptionImage <id>").
    core::vector<core::string> requests;
};

class GameCenter
{
public:
    // A queued value meaning "call the method without an argument".
    static constexpr int32_t kNoArgument = -1000;
    // The local player's placeholder image: 76 x 76, 32-bit ARGB, no image data.
    static constexpr int32_t kPlaceholderImageSize = 76;

    // Made on first use; an unsupported device logs
    // "Warning, GameCenter is not supported on this device\n" then.
    static GameCenter& Get();

    // The name must stay valid until delivered (a literal).
    static void QueueCallback(const char* name, int32_t value = kNoArgument);
    // The frame's last step: delivers the oldest queued entry, if any.
    static void DeliverPendingCallback();
    static size_t PendingCallbackCount();

    // Who receives delivered and immediate integer results; by default the static method of
    // the managed GameCenterPlatform class. Tests replace it; returns the previous one.
    using Receiver = void (*)(const char* name, int32_t value);
    static Receiver SetCallbackReceiver(Receiver receiver);

    // The kit the bridge asks (null: none, unsupported); it must outlive its use. Tests.
    void SetKit(GameCenterKit* kit);
    bool IsSupported() const { return m_Kit != nullptr; }

    // Reports through "AuthenticateCallbackWrapper": 0 at once when unsupported, 1 at once
    // when signed in already, else queued once the platform answers.
    void Authenticate();
    bool Authenticated() const { return m_Kit != nullptr && m_Kit->authenticated; }
    bool Underage() const { return m_Kit != nullptr && m_Kit->underage; }
    core::string UserName() const { return m_Kit != nullptr ? m_Kit->localPlayer.alias : core::string(); }
    core::string UserID() const { return m_Kit != nullptr ? m_Kit->localPlayer.identifier : core::string(); }
    // The stored local player's image, else a new placeholder image that is stored.
    ScriptingObjectPtr UserImage();

    // Friends asked for before authentication: "Must authenticate first\n" and
    // "TriggerFriendsCallbackWrapper" with 0 at once.
    void LoadFriends();
    // Other players by identifier, delivered through "ClearUsers", "SetUser" and
    // "TriggerUsersCallbackWrapper".
    void LoadUsers(std::span<const core::string> identifiers);
    void LoadAchievementDescriptions();
    void LoadAchievements();
    // Progress in percent: loads the achievements first when none were loaded.
    void ReportProgress(const core::string& identifier, double progress);
    void ReportScore(int64_t score, const core::string& category);
    // The top score of the category, handed to "ScoreLoaderCallbackWrapper" at once.
    void LoadScores(const core::string& category);
    void ResetAllAchievements();
    void ShowAchievementsUI();
    // An empty category shows the default leaderboard.
    void ShowLeaderboardUI(const core::string& category, int32_t timeScope);
    void SetShowsCompletionBanner(bool shows) { m_ShowsCompletionBanner = shows; }
    bool ShowsCompletionBanner() const { return m_ShowsCompletionBanner; }

    // A managed GcLeaderboard's query: the scores of the category in the range, or of the
    // players given (range (1, 10), all players), handed to the owner's setters and then
    // "LeaderboardCallbackWrapper". The holder is the owner's to dispose.
    struct Leaderboard;
    Leaderboard* LoadLeaderboard(ScriptingObjectPtr owner, const core::string& category, int32_t from,
                                 int32_t count, int32_t playerScope, int32_t timeScope);
    Leaderboard* LoadLeaderboardOfPlayers(ScriptingObjectPtr owner, const core::string& category,
                                          int32_t timeScope, std::span<const core::string> playerIDs);
    static bool IsLoading(const Leaderboard* leaderboard);
    static void DisposeLeaderboard(Leaderboard* leaderboard);

private:
    GameCenter();
    __attribute__((noinline)) static void DeliverOldestCallback();
    void Request(const core::string& request);
    // The players of the identifiers; friends (condition 1) or others.
    void LoadPlayers(std::span<const core::string> identifiers, bool friends);
    void DeliverPlayers(std::span<const GameCenterKit::Player> players, bool friends);
    void TriggerPlayersCallback(bool friends);
    bool FillAchievementCache();
    void ReportAchievement(GameCenterKit::Achievement& achievement);
    Leaderboard* StartLeaderboardLoad(ScriptingObjectPtr owner, const core::string& category,
                                      const core::string& request);
    void CompleteScoreLoad(ScriptingObjectPtr owner, const core::string& category);

    GameCenterKit* m_Kit = nullptr;
    bool m_ShowsCompletionBanner = false;
    // The achievements by identifier as last loaded; none until the first load.
    bool m_HasAchievementCache = false;
    core::vector<GameCenterKit::Achievement> m_AchievementCache;
    // The instance ID of the texture standing for the local player's photo; 0: none.
    int32_t m_LocalUserImageID = 0;
};
