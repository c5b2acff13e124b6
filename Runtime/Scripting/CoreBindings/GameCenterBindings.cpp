// VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform and its GcLeaderboard over the
// native Game Center bridge (Runtime/Platform/Device/GameCenter.h), which hands the results
// back to the managed platform's wrappers by name. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/GameCenter.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The rows fetch the bridge through this on each call and store no pointer to it.
GameCenter& Bridge()
{
    return GameCenter::Get();
}

// A managed leaderboard query's native handle, its first field.
GameCenter::Leaderboard*& LeaderboardField(ScriptingObjectPtr self)
{
    // The first field starts right after the object header: with a 16-byte header, the handle is
    // the pointer at self + 16. The handle must therefore stay the managed class's first field.
    // Returning a reference lets callers read the handle and also replace it.
    return *reinterpret_cast<GameCenter::Leaderboard**>(reinterpret_cast<char*>(self) +
                                                        g_ScriptingLayout.objectHeaderSize);
}

// Copies the managed strings into native ones, keeping their order and any duplicates, so the
// bridge gets a list that does not depend on the managed array.
core::vector<core::string> StringsOf(ScriptingArrayPtr array)
{
    core::vector<core::string> strings;
    // A null array counts as zero elements, so the script's null becomes an empty list and the
    // length is never read from a null pointer.
    const size_t count = array != nullptr ? GetScriptingArrayLength(array) : 0;
    for (size_t i = 0; i < count; ++i)
        strings.push_back(ScriptingStringToStd(
            reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(array, i))));
    return strings;
}

// A second load on the same query replaces its holder; the first one goes.
void StoreLeaderboard(ScriptingObjectPtr self, GameCenter::Leaderboard* leaderboard)
{
    // The old holder is disposed while the field still points to it; once the field is
    // overwritten, this code could no longer reach it.
    GameCenter::DisposeLeaderboard(LeaderboardField(self));
    // Overwritten even when the new value is null, so the field does not keep pointing to the
    // holder just disposed.
    LeaderboardField(self) = leaderboard;
}

// The names include the full namespace, since the calls are registered under the managed class
// they belong to.
const ScriptingClassCalls kPlatform("VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform");
const ScriptingClassCalls kLeaderboard("VexelEngine.SocialPlatforms.GameCenter.GcLeaderboard");

// The platform rows take no object, while each leaderboard row takes the managed query first and
// works on the handle inside it. Dispose stores null: the held leaderboard is disposed and the
// field cleared, so a later Loading call is given null and not a stale pointer.
const ScriptingInternalCall kGameCenterCalls[] = {
    kPlatform.Call("Internal_Authenticate", [] { Bridge().Authenticate(); }),
    kPlatform.Call("Internal_Authenticated", [] { return Bridge().Authenticated(); }),
    kPlatform.Call("Internal_UserName", [] { return NewScriptingStringFromStd(Bridge().UserName()); }),
    kPlatform.Call("Internal_UserID", [] { return NewScriptingStringFromStd(Bridge().UserID()); }),
    kPlatform.Call("Internal_Underage", [] { return Bridge().Underage(); }),
    kPlatform.Call("Internal_UserImage", [] { return Bridge().UserImage(); }),
    kPlatform.Call("Internal_LoadFriends", [] { Bridge().LoadFriends(); }),
    kPlatform.Call("Internal_LoadAchievementDescriptions", [] { Bridge().LoadAchievementDescriptions(); }),
    kPlatform.Call("Internal_LoadAchievements", [] { Bridge().LoadAchievements(); }),
    kPlatform.Call("Internal_ReportProgress", [](ScriptingStringPtr identifier, double progress)
                   { Bridge().ReportProgress(ScriptingStringToStd(identifier), progress); }),
    kPlatform.Call("Internal_ReportScore", [](int64_t score, ScriptingStringPtr category)
                   { Bridge().ReportScore(score, ScriptingStringToStd(category)); }),
    kPlatform.Call("Internal_LoadScores",
                   [](ScriptingStringPtr category) { Bridge().LoadScores(ScriptingStringToStd(category)); }),
    kPlatform.Call("Internal_ShowAchievementsUI", [] { Bridge().ShowAchievementsUI(); }),
    // The default leaderboard, all time.
    kPlatform.Call("Internal_ShowLeaderboardUI", [] { Bridge().ShowLeaderboardUI(core::string(), 2); }),
    kPlatform.Call("Internal_LoadUsers",
                   [](ScriptingArrayPtr identifiers) { Bridge().LoadUsers(StringsOf(identifiers)); }),
    kPlatform.Call("Internal_ResetAllAchievements", [] { Bridge().ResetAllAchievements(); }),
    kPlatform.Call("Internal_ShowDefaultAchievementBanner",
                   [](bool shows) { Bridge().SetShowsCompletionBanner(shows); }),
    kPlatform.Call("Internal_ShowSpecificLeaderboardUI", [](ScriptingStringPtr category, int32_t timeScope)
                   { Bridge().ShowLeaderboardUI(ScriptingStringToStd(category), timeScope); }),
    kLeaderboard.Call("Internal_LoadScores",
                      [](ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from, int32_t count,
                         int32_t playerScope, int32_t timeScope)
                      {
                          // The load is an argument, so it runs before StoreLeaderboard's body:
                          // the new holder already exists when the old one is disposed. The query
                          // object goes to the bridge as well, and the holder it returns is owned
                          // through the query's field from then on.
                          StoreLeaderboard(self,
                                           Bridge().LoadLeaderboard(self, ScriptingStringToStd(category),
                                                                    from, count, playerScope, timeScope));
                      }),
    kLeaderboard.Call("Internal_LoadScoresWithUsers",
                      [](ScriptingObjectPtr self, ScriptingStringPtr category, int32_t timeScope,
                         ScriptingArrayPtr playerIDs)
                      {
                          // Follows the same order as the load above, but asks for named players
                          // in place of a range. The managed call passes the time scope before the
                          // player array, so the parameters cannot be reordered here alone.
                          StoreLeaderboard(
                              self, Bridge().LoadLeaderboardOfPlayers(self, ScriptingStringToStd(category),
                                                                      timeScope, StringsOf(playerIDs)));
                      }),
    kLeaderboard.Call("Loading",
                      [](ScriptingObjectPtr self) { return GameCenter::IsLoading(LeaderboardField(self)); }),
    kLeaderboard.Call("Dispose", [](ScriptingObjectPtr self) { StoreLeaderboard(self, nullptr); }),
};
} // namespace

// The whole array is passed on, so rows added to the table above need no change here.
void AddGameCenterInternalCalls()
{
    AddScriptingInternalCalls(kGameCenterCalls);
}
