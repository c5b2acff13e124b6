/*
 * Turns game service calls into text requests recorded on a kit object, whose own fields supply
 * the answer at once. Data goes to the scripts straight away through static methods of the managed
 * platform class or methods of a leaderboard object, while most completion signals are put in a
 * locked queue and handed out one per delivery call. Scripts thus have the data before the queued
 * signal that announces it. Achievement progress also passes through a local cache, which decides
 * whether a report is worth sending.
 */
#include "Runtime/Platform/Device/GameCenter.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Platform/OSVersionFlags.h"

namespace
{
// The name is kept as a bare pointer, so it must outlive the entry; the callers here pass string
// literals.
struct PendingCallback
{
    const char* name;
    int32_t value;
};

struct CallbackQueue
{
    std::recursive_mutex mutex;
    std::deque<PendingCallback> entries;
};

// The entry count, read without the lock by the frame's delivery so that an empty queue costs
// one load and no lock. Written under the queue's lock.
constinit std::atomic<size_t> g_PendingCount{0};

CallbackQueue& Queue()
{
    // Never deleted, so no destructor runs on the queue at exit while another thread may still be
    // using it.
    static CallbackQueue* queue = new CallbackQueue;
    return *queue;
}

// The static method of the managed platform class, with the value as its one integer argument
// or without one.
void CallManagedPlatform(const char* name, int32_t value)
{
    if (FindMonoManager() == nullptr)
    {
        ErrorString(Format("GameCenter: no scripting runtime to call %s.", name));
        return;
    }
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().gameCenterPlatform;
    // The argument is passed by address, which stays valid because the call finishes before the
    // parameter goes out of scope. The value kNoArgument cannot itself be sent: it selects the
    // call without arguments.
    void* arguments[] = {&value};
    ScriptingExceptionPtr exception = nullptr;
    CallScriptingMethodByName(klass, name, value == GameCenter::kNoArgument ? nullptr : arguments,
                              &exception);
}

// Swapped atomically, so a delivery on one thread sees either the old or the new receiver in full.
// It is never null, because the setter replaces null with the default.
std::atomic<GameCenter::Receiver> g_Receiver{&CallManagedPlatform};

void Deliver(const char* name, int32_t value)
{
    g_Receiver.load(std::memory_order_acquire)(name, value);
}

// The managed records of Scripts/Engine/SocialPlatforms/GameCenter/, field for field.
struct ScriptingUserProfileData
{
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};

// Passed to the managed method by address, so the order and width of the fields are part of the
// contract; flags travel as 32-bit 0 or 1.
struct ScriptingAchievementDescriptionData
{
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    ScriptingObjectPtr image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};

struct ScriptingAchievementData
{
    ScriptingStringPtr identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};

// The 64-bit score is carried as two 32-bit halves, which the receiving side has to join again.
struct ScriptingScoreData
{
    ScriptingStringPtr category;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerID;
    int32_t rank;
};

const CommonScriptingClasses& Classes()
{
    return GetScriptingManager().GetCommonClasses();
}

ScriptingStringPtr ManagedText(const core::string& text)
{
    return NewScriptingStringFromStd(text);
}

// A static method of the managed platform with arguments of any kind (records by address).
void InvokeStatic(const char* name, void** arguments)
{
    if (FindMonoManager() == nullptr)
    {
        ErrorString(Format("GameCenter: no scripting runtime to call %s.", name));
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    CallScriptingMethodByName(Classes().gameCenterPlatform, name, arguments, &exception);
}

// An instance method of a managed leaderboard query with one argument (a record by address).
void InvokeOwner(ScriptingObjectPtr owner, const char* name, void* argument)
{
    // The lookup uses the object's own class and a parameter count of one, so an overload with
    // another count is not found.
    MonoMethod* method = FindScriptingClassMethod(ScriptingClassFromObject(owner), name, 1);
    if (method == nullptr)
    {
        ErrorString(Format("Couldn't call method %s in class GcLeaderboard because it wasn't found.", name));
        return;
    }
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    InvokeScriptingMethod(method, owner, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<ScriptingExceptionPtr>(exception), 0, "");
}

// Whole seconds since 1970, as the records carry them (truncated to 32 bits).
int32_t RecordSeconds(int64_t seconds)
{
    // Going through unsigned types keeps the low 32 bits without a range check: 2147483647 passes
    // unchanged, while 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
}

// Fills only the numeric fields. The strings are left to the caller, because a record inside a
// managed array needs the write barrier and one on the stack does not.
void FillScoreData(ScriptingScoreData& data, const GameCenterKit::Score& score)
{
    // Split as unsigned bits so that negative scores keep their pattern: 5000000000 gives high 1
    // and low 705032704, and -1 gives -1 in both halves.
    const uint64_t value = static_cast<uint64_t>(score.value);
    data.valueLow = static_cast<int32_t>(static_cast<uint32_t>(value));
    data.valueHigh = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    data.date = RecordSeconds(score.date);
    data.rank = score.rank;
}

// An array of score records; the references are stored through the collector's barrier.
ScriptingArrayPtr NewScoreArray(std::span<const GameCenterKit::Score> scores)
{
    // An empty span yields an array of length zero rather than null, which a failed load relies
    // on.
    ScriptingArrayPtr array = NewScriptingArray(Classes().gcScoreData, scores.size());
    for (size_t i = 0; i < scores.size(); ++i)
    {
        auto* element = ScriptingArrayElementAddress<ScriptingScoreData>(array, i);
        FillScoreData(*element, scores[i]);
        StoreScriptingReference(reinterpret_cast<ScriptingObjectPtr*>(&element->category),
                                reinterpret_cast<ScriptingObjectPtr>(ManagedText(scores[i].category)));
        StoreScriptingReference(reinterpret_cast<ScriptingObjectPtr*>(&element->formattedValue),
                                reinterpret_cast<ScriptingObjectPtr>(ManagedText(scores[i].formattedValue)));
        StoreScriptingReference(reinterpret_cast<ScriptingObjectPtr*>(&element->playerID),
                                reinterpret_cast<ScriptingObjectPtr>(ManagedText(scores[i].playerID)));
    }
    return array;
}

// Creates a blank texture and returns its managed wrapper. The ID is written only on success; if
// creation fails the result is null and the caller's ID keeps its earlier value.
ScriptingObjectPtr NewPlaceholderImage(int32_t& instanceID)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // The texture is reset, given its size and format, and finished with PostLoad before a wrapper
    // exists, so scripts never receive a half-initialised object.
    texture->Reset();
    texture->InitTexture(GameCenter::kPlaceholderImageSize, GameCenter::kPlaceholderImageSize,
                         kTexFormatARGB32, 0, 1, 0);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    instanceID = texture->GetInstanceID();
    return Scripting::GetManagedWrapper(texture);
}
} // namespace

GameCenter& GameCenter::Get()
{
    static GameCenter* instance = new GameCenter;
    return *instance;
}

GameCenter::GameCenter()
{
    // The platform's game kit is not on this system.
    LogPrintf("Warning, GameCenter is not supported on this device\n");
}

// The kit is stored as a plain pointer and not deleted here, so it has to outlive its use. The
// achievement cache and the user image belong to the previous kit and are dropped with it;
// callbacks already queued stay queued.
void GameCenter::SetKit(GameCenterKit* kit)
{
    m_Kit = kit;
    m_HasAchievementCache = false;
    m_AchievementCache.clear();
    m_LocalUserImageID = 0;
}

void GameCenter::QueueCallback(const char* name, int32_t value)
{
    CallbackQueue& queue = Queue();
    std::lock_guard<std::recursive_mutex> lock(queue.mutex);
    // The entry and the new count change under the same lock, so the published count matches the
    // queue whenever the lock is free.
    queue.entries.push_back({name, value});
    g_PendingCount.store(queue.entries.size(), std::memory_order_release);
}

// Delivers at most one callback per call, so three queued callbacks need three calls. The count is
// only a hint for skipping the lock; the queue is checked again once the lock is held.
void GameCenter::DeliverPendingCallback()
{
    if (g_PendingCount.load(std::memory_order_acquire) != 0)
        DeliverOldestCallback();
}

void GameCenter::DeliverOldestCallback()
{
    CallbackQueue& queue = Queue();
    // The call runs under the lock, which is recursive: a callback may queue again. The entry
    // is taken off first, so one that queues again cannot be delivered twice.
    std::lock_guard<std::recursive_mutex> lock(queue.mutex);
    if (queue.entries.empty())
        return;
    // Copied, because pop_front destroys the element that front refers to.
    const PendingCallback entry = queue.entries.front();
    queue.entries.pop_front();
    // Published before the call, so a callback that asks for the pending count no longer finds
    // itself in it.
    g_PendingCount.store(queue.entries.size(), std::memory_order_release);
    // An entry with a null name is used up without calling anything.
    if (entry.name != nullptr)
        Deliver(entry.name, entry.value);
}

size_t GameCenter::PendingCallbackCount()
{
    return g_PendingCount.load(std::memory_order_acquire);
}

// Returns the previous receiver so that a caller can put it back later; passing null restores the
// call into the managed platform class.
GameCenter::Receiver GameCenter::SetCallbackReceiver(Receiver receiver)
{
    return g_Receiver.exchange(receiver != nullptr ? receiver : &CallManagedPlatform,
                               std::memory_order_acq_rel);
}

// Only records the text. The caller then reads the outcome from the kit's fields, so a kit must be
// set before this is reached.
void GameCenter::Request(const core::string& request)
{
    m_Kit->requests.push_back(request);
}

// The two early answers reach the receiver inside this call, so a script may get its callback
// before Authenticate returns. A real sign-in attempt queues its answer instead.
void GameCenter::Authenticate()
{
    if (!IsSupported())
    {
        Deliver("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (Authenticated())
    {
        Deliver("AuthenticateCallbackWrapper", 1);
        return;
    }
    Request("authenticate");
    if (!m_Kit->signsIn || !m_Kit->error.empty())
    {
        LogPrintf("Failed to authenticate local user %s\n", m_Kit->error.c_str());
        QueueCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // Set before the callback is queued, so a script reacting to success already finds the user
    // signed in.
    m_Kit->authenticated = true;
    if (GetOSVersionFlags().iOS5)
    {
        LogPrintf("User authenticated (>iOS5)\n");
        // No photo comes back here: the placeholder stands for it.
        Request("loadPhoto " + m_Kit->localPlayer.identifier);
    }
    else
        LogPrintf("User authenticated\n");
    // Only the ID is needed here; UserImage uses it later to find the same texture again.
    NewPlaceholderImage(m_LocalUserImageID);
    QueueCallback("AuthenticateCallbackWrapper", 1);
}

ScriptingObjectPtr GameCenter::UserImage()
{
    if (Authenticated() && m_LocalUserImageID != 0)
    {
        // When the lookup gives no wrapper for the stored ID, control falls through to a fresh
        // placeholder, whose ID replaces the old one.
        if (ScriptingObjectPtr stored = Scripting::GetManagedWrapperForInstanceID(m_LocalUserImageID))
            return stored;
    }
    return NewPlaceholderImage(m_LocalUserImageID);
}

void GameCenter::LoadFriends()
{
    if (!Authenticated())
    {
        LogPrintf("Must authenticate first\n");
        // The refusal is delivered at once with 0, whereas a load that goes ahead ends in a queued
        // callback.
        Deliver("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    Request("loadFriendIdentifiers");
    LoadPlayers(m_Kit->friendIdentifiers, true);
}

void GameCenter::LoadUsers(std::span<const core::string> identifiers)
{
    if (IsSupported())
        LoadPlayers(identifiers, false);
}

void GameCenter::LoadPlayers(std::span<const core::string> identifiers, bool friends)
{
    // With nothing to look up, no request is recorded and the managed list is not cleared; only
    // the completion is queued.
    if (identifiers.empty())
    {
        TriggerPlayersCallback(friends);
        return;
    }
    Request(Format("loadPlayers %d", static_cast<int>(identifiers.size())));
    if (!m_Kit->error.empty())
    {
        LogPrintf("Error while loading user list\n");
        TriggerPlayersCallback(friends);
        return;
    }
    // The result follows the order of the identifiers, not of the kit's list, and unknown ones are
    // left out. Asking for A, X, B when the kit holds B, A gives A, B. An identifier listed twice
    // yields its player twice.
    core::vector<GameCenterKit::Player> found;
    for (const core::string& identifier : identifiers)
    {
        for (const GameCenterKit::Player& player : m_Kit->players)
        {
            if (player.identifier == identifier)
                found.push_back(player);
        }
    }
    DeliverPlayers(found, friends);
}

// Sends the list in a fixed order: the clear call with the count, one record per index, the images
// if they come separately, and the completion last. The count must go first, since the later calls
// refer to positions below it.
void GameCenter::DeliverPlayers(std::span<const GameCenterKit::Player> players, bool friends)
{
    int32_t count = static_cast<int32_t>(players.size());
    void* countArgument[] = {&count};
    InvokeStatic(friends ? "ClearFriends" : "ClearUsers", countArgument);
    // Decides where the image travels: when set, the records carry null and a second pass supplies
    // each image by index; otherwise each record already holds its placeholder.
    const bool photos = GetOSVersionFlags().iOS5;
    for (int32_t i = 0; i < count; ++i)
    {
        // Receives the texture's ID, which is not needed because the wrapper itself is passed on.
        int32_t unused = 0;
        ScriptingUserProfileData data{ManagedText(players[static_cast<size_t>(i)].alias),
                                      ManagedText(players[static_cast<size_t>(i)].identifier),
                                      friends ? 1 : 0, photos ? nullptr : NewPlaceholderImage(unused)};
        int32_t index = i;
        void* arguments[] = {&data, &index};
        InvokeStatic(friends ? "SetFriends" : "SetUser", arguments);
    }
    if (photos)
    {
        // Each photo completes inside its request; no photo comes back here, so each player's
        // image is a placeholder. The last completion triggers the callback.
        for (int32_t i = 0; i < count; ++i)
        {
            Request("loadPhoto " + players[static_cast<size_t>(i)].identifier);
            int32_t unused = 0;
            ScriptingObjectPtr image = NewPlaceholderImage(unused);
            int32_t index = i;
            // A managed object is passed as the reference itself, while an integer is passed by
            // its address.
            void* arguments[] = {image, &index};
            InvokeStatic(friends ? "SetFriendImage" : "SetUserImage", arguments);
        }
    }
    TriggerPlayersCallback(friends);
}

// Queued rather than delivered, so the callback arrives after the direct calls that filled the
// list. The friends' callback carries 1; the users' callback uses the queue call's default value.
void GameCenter::TriggerPlayersCallback(bool friends)
{
    if (friends)
        QueueCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueCallback("TriggerUsersCallbackWrapper");
}

// On success the clear call and the records are sent directly and only the trigger is queued. An
// empty result still triggers, so the script is not left waiting.
void GameCenter::LoadAchievementDescriptions()
{
    if (!IsSupported())
        return;
    Request("loadDescriptions");
    if (!m_Kit->error.empty())
    {
        LogPrintf("Failed to load achievement descriptions %s\n", m_Kit->error.c_str());
        // Both calls go through the queue, whose order puts the clear before the trigger. As each
        // delivery takes one entry, they arrive in separate deliveries.
        QueueCallback("ClearAchievementDescriptions", 0);
        QueueCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    int32_t count = static_cast<int32_t>(m_Kit->descriptions.size());
    void* countArgument[] = {&count};
    InvokeStatic("ClearAchievementDescriptions", countArgument);
    if (count == 0)
    {
        LogPrintf("Achievement description loading was successful but none were returned\n");
        QueueCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const GameCenterKit::Description& description = m_Kit->descriptions[static_cast<size_t>(i)];
        // The image is null because images are requested one by one after all the records have
        // been sent.
        ScriptingAchievementDescriptionData data{ManagedText(description.identifier),
                                                 ManagedText(description.title),
                                                 nullptr,
                                                 ManagedText(description.achievedDescription),
                                                 ManagedText(description.unachievedDescription),
                                                 description.hidden ? 1 : 0,
                                                 description.maximumPoints};
        int32_t index = i;
        void* arguments[] = {&data, &index};
        InvokeStatic("SetAchievementDescription", arguments);
    }
    // The images complete in order; the kit has none to give, so each fails.
    for (int32_t i = 0; i < count; ++i)
    {
        Request("loadDescriptionImage " + m_Kit->descriptions[static_cast<size_t>(i)].identifier);
        LogPrintf("Failed to load achievement image nr %d\n", i);
    }
    QueueCallback("TriggerAchievementDescriptionCallback");
}

// Unlike most loads, this one hands its result to the script inside the call. A successful load
// also replaces the achievement cache that ReportProgress consults.
void GameCenter::LoadAchievements()
{
    if (!IsSupported())
        return;
    Request("loadAchievements");
    if (!m_Kit->error.empty())
    {
        LogPrintf("Failed to load achievements %s\n", m_Kit->error.c_str());
        // A failure is reported as an empty array, so the script still gets its callback; the
        // cache is left as it was.
        ScriptingArrayPtr empty = NewScriptingArray(Classes().gcAchievementData, 0);
        void* arguments[] = {empty};
        InvokeStatic("AchievementCallbackWrapper", arguments);
        return;
    }
    const core::vector<GameCenterKit::Achievement>& achievements = m_Kit->achievements;
    LogPrintf("Achievements loaded %d\n", static_cast<int>(achievements.size()));
    m_AchievementCache = achievements;
    m_HasAchievementCache = true;
    ScriptingArrayPtr array = NewScriptingArray(Classes().gcAchievementData, achievements.size());
    for (size_t i = 0; i < achievements.size(); ++i)
    {
        const GameCenterKit::Achievement& achievement = achievements[i];
        LogPrintf("Nr %d: %s - %d - %lld\n", static_cast<int>(i), achievement.identifier.c_str(),
                  achievement.completed ? 1 : 0, static_cast<long long>(achievement.lastReported));
        auto* element = ScriptingArrayElementAddress<ScriptingAchievementData>(array, i);
        // Numbers can be written straight into the array element, but the identifier below is a
        // managed reference and must go through the barrier.
        element->percentCompleted = achievement.percentComplete;
        element->completed = achievement.completed ? 1 : 0;
        element->hidden = achievement.hidden ? 1 : 0;
        element->lastReportedDate = RecordSeconds(achievement.lastReported);
        StoreScriptingReference(reinterpret_cast<ScriptingObjectPtr*>(&element->identifier),
                                reinterpret_cast<ScriptingObjectPtr>(ManagedText(achievement.identifier)));
    }
    void* arguments[] = {array};
    InvokeStatic("AchievementCallbackWrapper", arguments);
}

// Fills the cache without calling any script. After a failure the flag stays false, so the next
// ReportProgress tries again.
bool GameCenter::FillAchievementCache()
{
    Request("loadAchievements");
    if (!m_Kit->error.empty())
    {
        LogPrintf("Failed to populate achievement cache\n");
        return false;
    }
    m_AchievementCache = m_Kit->achievements;
    m_HasAchievementCache = true;
    for (const GameCenterKit::Achievement& achievement : m_AchievementCache)
        LogPrintf("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
    return true;
}

// Sends only progress that raises the known value. With 40 cached, reporting 30 or 40 is answered
// with 0 and no request, while 60 is sent; once 100 is cached nothing more is sent. An identifier
// not in the cache is added and reported whatever its progress.
void GameCenter::ReportProgress(const core::string& identifier, double progress)
{
    if (!IsSupported())
        return;
    // A failed fill delivers nothing: the platform gave no answer to report.
    if (!m_HasAchievementCache && !FillAchievementCache())
        return;
    LogPrintf("Looking for %s, cache count is %d\n", identifier.c_str(),
              static_cast<int>(m_AchievementCache.size()));
    for (GameCenterKit::Achievement& cached : m_AchievementCache)
    {
        if (cached.identifier != identifier)
            continue;
        if (cached.percentComplete >= 100.0 || progress <= cached.percentComplete)
        {
            LogPrintf("Already reported %s\n", identifier.c_str());
            QueueCallback("ProgressCallbackWrapper", 0);
            return;
        }
        cached.percentComplete = progress;
        ReportAchievement(cached);
        return;
    }
    GameCenterKit::Achievement created{.identifier = identifier, .percentComplete = progress};
    m_AchievementCache.push_back(created);
    // Passes the cached element rather than the local copy, because ReportAchievement writes the
    // completed flag through its reference.
    ReportAchievement(m_AchievementCache.back());
}

void GameCenter::ReportAchievement(GameCenterKit::Achievement& achievement)
{
    LogPrintf("Reporting achievement %s, with %f\n", achievement.identifier.c_str(),
              achievement.percentComplete);
    // The %g format drops trailing zeros, so 62.5 is recorded as 62.5 and 100.0 as 100.
    Request(Format("reportAchievement %s %g", achievement.identifier.c_str(), achievement.percentComplete));
    if (!m_Kit->error.empty())
    {
        QueueCallback("ProgressCallbackWrapper", 0);
        return;
    }
    // Derived from the percentage after the kit accepts the report: 99.9 leaves it false, 100 sets
    // it. This comes before the copy below, so the kit's entry gets the same flag.
    achievement.completed = achievement.percentComplete >= 100.0;
    // An existing entry is overwritten and only an unknown identifier is appended, so repeated
    // reports do not add duplicates to the kit's list.
    auto stored = std::find_if(m_Kit->achievements.begin(), m_Kit->achievements.end(),
                               [&](const GameCenterKit::Achievement& entry)
                               { return entry.identifier == achievement.identifier; });
    if (stored != m_Kit->achievements.end())
        *stored = achievement;
    else
        m_Kit->achievements.push_back(achievement);
    QueueCallback("ProgressCallbackWrapper", 1);
}

void GameCenter::ReportScore(int64_t score, const core::string& category)
{
    if (!IsSupported())
        return;
    Request(Format("reportScore %s %lld", category.c_str(), static_cast<long long>(score)));
    // The outcome always travels through the queue: 1 when the kit has no error text, 0 otherwise.
    QueueCallback("ScoreCallbackWrapper", m_Kit->error.empty() ? 1 : 0);
}

void GameCenter::LoadScores(const core::string& category)
{
    if (!IsSupported())
        return;
    // The top entry of all time only.
    Request(Format("loadScores %s 1 1 0 2", category.c_str()));
    // The null owner sends the result to the static score callback instead of to a leaderboard
    // object.
    CompleteScoreLoad(nullptr, category);
}

struct GameCenter::Leaderboard
{
    ScriptingGCHandle owner = 0;
    bool loading = false;
};

// The caller owns the returned object and must release it with DisposeLeaderboard. The numbers go
// into the request text only; the scores handed back are selected by category.
GameCenter::Leaderboard* GameCenter::LoadLeaderboard(ScriptingObjectPtr owner, const core::string& category,
                                                     int32_t from, int32_t count, int32_t playerScope,
                                                     int32_t timeScope)
{
    return StartLeaderboardLoad(
        owner, category,
        Format("loadScores %s %d %d %d %d", category.c_str(), from, count, playerScope, timeScope));
}

GameCenter::Leaderboard* GameCenter::LoadLeaderboardOfPlayers(ScriptingObjectPtr owner,
                                                              const core::string& category, int32_t timeScope,
                                                              std::span<const core::string> playerIDs)
{
    return StartLeaderboardLoad(
        owner, category,
        Format("loadScoresOf %s %d %d", category.c_str(), timeScope, static_cast<int>(playerIDs.size())));
}

GameCenter::Leaderboard* GameCenter::StartLeaderboardLoad(ScriptingObjectPtr owner,
                                                          const core::string& category,
                                                          const core::string& request)
{
    // The pinned handle keeps the managed owner alive and in place until the leaderboard is
    // disposed. It is created even without support, so the caller gets an object to dispose in
    // either case.
    auto* leaderboard = new Leaderboard{NewScriptingGCHandlePinned(owner)};
    if (!IsSupported())
        return leaderboard;
    Request(request);
    // Runs to the end before the return, so the owner's setters are called before the caller holds
    // the leaderboard pointer. Only the final callback waits in the queue.
    CompleteScoreLoad(owner, category);
    return leaderboard;
}

bool GameCenter::IsLoading(const Leaderboard* leaderboard)
{
    // A null leaderboard counts as not loading.
    return leaderboard != nullptr && leaderboard->loading;
}

void GameCenter::DisposeLeaderboard(Leaderboard* leaderboard)
{
    if (leaderboard == nullptr)
        return;
    // The handle is stored in the leaderboard, so it is freed before the object is deleted;
    // otherwise the managed owner would stay pinned. Null is accepted, but a leaderboard may be
    // passed only once.
    FreeScriptingGCHandle(leaderboard->owner);
    delete leaderboard;
}

// Finishes both kinds of score load. Without an owner, the array goes at once to a static method,
// even when empty. With an owner, the scores, local score, range and title are set on it first and
// the completion is queued last.
void GameCenter::CompleteScoreLoad(ScriptingObjectPtr owner, const core::string& category)
{
    core::vector<GameCenterKit::Score> scores;
    const bool failed = !m_Kit->error.empty();
    if (!failed)
    {
        for (const GameCenterKit::Score& score : m_Kit->scores)
        {
            if (score.category == category)
                scores.push_back(score);
        }
        // Without an owner only the top entry was asked for.
        if (owner == nullptr && scores.size() > 1)
            scores.resize(1);
    }
    // Built before the failure check, because a failed load without an owner still delivers an
    // array, here of length zero.
    ScriptingArrayPtr array = NewScoreArray(scores);
    if (failed)
    {
        LogPrintf("Failed to load scores %s\n", m_Kit->error.c_str());
        // For an owner, failure ends here with a queued 0, and none of its setters is called.
        // Without one, control continues to the static callback below.
        if (owner != nullptr)
        {
            QueueCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
    }
    for (size_t i = 0; i < scores.size(); ++i)
        LogPrintf("Nr %d: %s - %s - %lld\n", static_cast<int>(i), scores[i].playerID.c_str(),
                  scores[i].formattedValue.c_str(), static_cast<long long>(scores[i].date));
    if (owner == nullptr)
    {
        void* arguments[] = {array};
        InvokeStatic("ScoreLoaderCallbackWrapper", arguments);
        return;
    }
    InvokeOwner(owner, "SetScores", array);
    if (m_Kit->hasLocalPlayerScore)
    {
        // This record lives on the stack, so its strings are assigned directly, without the
        // barrier the array elements need.
        ScriptingScoreData local{};
        FillScoreData(local, m_Kit->localPlayerScore);
        local.category = ManagedText(m_Kit->localPlayerScore.category);
        local.formattedValue = ManagedText(m_Kit->localPlayerScore.formattedValue);
        local.playerID = ManagedText(m_Kit->localPlayerScore.playerID);
        InvokeOwner(owner, "SetLocalScore", &local);
    }
    else
        LogPrintf("No local player score found\n");
    // Copied to a local because the managed method takes the number by address; the title below is
    // a managed string and is passed as the reference itself.
    uint32_t maxRange = m_Kit->maxRange;
    InvokeOwner(owner, "SetMaxRange", &maxRange);
    InvokeOwner(owner, "SetTitle", ManagedText(m_Kit->leaderboardTitle));
    QueueCallback("LeaderboardCallbackWrapper", 1);
}

void GameCenter::ResetAllAchievements()
{
    if (!IsSupported())
        return;
    Request("resetAchievements");
    // Taken once so that clearing the kit's list and the value sent to the script agree: a failed
    // reset keeps the list and reports 0.
    const bool reset = m_Kit->error.empty();
    if (reset)
        m_Kit->achievements.clear();
    QueueCallback("TriggerResetAchievementCallback", reset ? 1 : 0);
}

// Only records the request; no callback is queued for showing the view, and without support the
// call does nothing.
void GameCenter::ShowAchievementsUI()
{
    if (IsSupported())
        Request("showAchievements");
}

// Like the achievements view, this reports nothing back; the category and time scope appear only
// in the request text.
void GameCenter::ShowLeaderboardUI(const core::string& category, int32_t timeScope)
{
    if (IsSupported())
        Request(Format("showLeaderboard %s %d", category.c_str(), timeScope));
}
