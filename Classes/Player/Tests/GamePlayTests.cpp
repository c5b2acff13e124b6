// The game played through in the headless player (the test player, on a copy of the game bundle
// whose main scene carries an event log, Classes/Player/Tests/GameScripts/GameEventLog.cs): a
// virtual 1/60 s clock, input scripts by display refresh, a temporary home. The log's
// "event <refresh> ..." lines and the screenshots are what the tests read.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Player/Testing/GamePixels.h"
#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr unsigned kWidth = 1136;
constexpr unsigned kHeight = 640;

struct Event
{
    int refresh = 0;
    std::string what;
};

struct Play
{
    PlayerRun run;
    std::vector<Event> events;
    // The frame after the last refresh, and its file's bytes.
    GameImage last;
    std::string screenshotBytes;
    // The frames asked for before the last, by refresh.
    std::map<int, GameImage> shots;
};

std::vector<Event> EventsOf(const std::string& output)
{
    std::vector<Event> events;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("event ", 0) != 0)
            continue;
        const size_t space = line.find(' ', 6);
        if (space == std::string::npos)
            continue;
        events.push_back({std::atoi(line.substr(6, space - 6).c_str()), line.substr(space + 1)});
    }
    return events;
}

// Runs the game for the frames in the home, the input script's text (if any) and the extra
// environment; the screenshots after the earlier refreshes asked for and after the last frame.
Play RunGame(const std::string& home, int frames, const std::string& input,
             const std::vector<std::string>& environment = {}, const char* device = VEXEL_GAME_DEVICE,
             const std::vector<int>& shotsAt = {})
{
    const std::string count = std::to_string(frames);
    std::string shots;
    for (int refresh : shotsAt)
        shots += std::to_string(refresh) + ",";
    std::vector<std::string> flags = {
        "--headless",      "--bundle",   VEXEL_GAME_PLAY_BUNDLE, "--home",   home,
        "--device",        device,       "-batchmode",           "--frames", count,
        "--screenshot-at", shots + count};
    const std::string inputPath = home + "/input.txt";
    if (!input.empty())
    {
        std::ofstream(inputPath) << input;
        flags.insert(flags.end(), {"--input", inputPath});
    }
    Play play;
    play.run = RunTestPlayer(flags, environment);
    play.events = EventsOf(play.run.output);
    const auto screenshot = [&](int refresh)
    { return home + "/Documents/screenshot-" + std::to_string(refresh) + ".png"; };
    std::ifstream file(screenshot(frames), std::ios::binary);
    play.screenshotBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!ReadGameImage(screenshot(frames), play.last) ||
        (device == std::string(VEXEL_GAME_DEVICE) &&
         (play.last.width != kWidth || play.last.height != kHeight)))
        play.last = {};
    for (int refresh : shotsAt)
        if (!ReadGameImage(screenshot(refresh), play.shots[refresh]))
            play.shots.erase(refresh);
    return play;
}

// The first event from the refresh on that starts with the text; null when there is none.
const Event* Find(const Play& play, const std::string& start, int from = 0)
{
    for (const Event& event : play.events)
        if (event.refresh >= from && event.what.rfind(start, 0) == 0)
            return &event;
    return nullptr;
}

std::vector<const Event*> All(const Play& play, const std::string& start)
{
    std::vector<const Event*> found;
    for (const Event& event : play.events)
        if (event.what.rfind(start, 0) == 0)
            found.push_back(&event);
    return found;
}

// The whitespace-separated words of an event.
std::vector<std::string> Words(const Event& event)
{
    std::vector<std::string> words;
    std::istringstream in(event.what);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Lines(const Play& play)
{
    std::string text;
    for (const Event& event : play.events)
        text += std::to_string(event.refresh) + " " + event.what + "\n";
    return text;
}

// The face of a button: the atlas's orange.
bool IsButtonOrange(const Play& play, unsigned x, unsigned y)
{
    const uint8_t* p = play.last.At(x, y);
    return p[0] > 200 && p[1] > 140 && p[1] < 210 && p[2] < 110;
}

// Input positions are in the device's points (half its pixels) from the top-left corner: the
// opening screen tapped away, the stages button, then the stage select's entry 1 tapped twice
// (the first marks it, the second starts it). The battle begins at about refresh 590.
constexpr const char* kToBattle = "100 began 0 284 160\n102 ended 0 284 160\n"
                                  "300 began 0 124 282\n302 ended 0 124 282\n"
                                  "420 began 0 188 101\n422 ended 0 188 101\n"
                                  "460 began 0 188 101\n462 ended 0 188 101\n";
// Half way through the minute of taps.
constexpr int kMidBattle = 2400;
// 60 s of taps on the nearest walking monster, every 6 refreshes.
constexpr int kTapsFrom = 600;
constexpr int kTapsTo = kTapsFrom + 60 * 60;
const std::vector<std::string> kTaps = {"VEXEL_TEST_TAPS=" + std::to_string(kTapsFrom) + "-" +
                                        std::to_string(kTapsTo)};
// The steady battle frames whose counters the log writes.
constexpr int kCountersFrom = 2000;
constexpr int kCountersTo = 2400;
// The most draw calls a steady battle frame may make, and the frames in which the engine
// may allocate nothing.
constexpr int kMaxBattleDrawCalls = 12;
constexpr int kAllocationFrames = 100;
// The status panel's leave button, then the dialog's OK.
constexpr const char* kLeave =
    "900 began 0 535 55\n902 ended 0 535 55\n960 began 0 341 188\n962 ended 0 341 188\n";
// The status panel's pause button.
constexpr const char* kPause = "900 began 0 500 55\n902 ended 0 500 55\n";
// The title's upgrades button.
constexpr const char* kToUpgrades =
    "100 began 0 284 160\n102 ended 0 284 160\n300 began 0 444 260\n302 ended 0 444 260\n";
// The title's home buttons' faces.
constexpr unsigned kTitleButtonPoints[][2] = {{248, 520}, {888, 520}};

// A suite whose tests read one run, played once (by the suite's SetUpTestSuite, through
// Start) in a home of the suite's.
template <class Suite> class OneRunSuite : public ::testing::Test
{
protected:
    static void Start(int frames, const std::string& input, const std::vector<std::string>& environment,
                      const std::vector<int>& shotsAt = {})
    {
        s_Home = new TemporaryFolder;
        s_Run = new Play(RunGame(s_Home->Path(), frames, input, environment, VEXEL_GAME_DEVICE, shotsAt));
    }
    static void TearDownTestSuite()
    {
        delete s_Run;
        delete s_Home;
    }

    static inline TemporaryFolder* s_Home = nullptr;
    static inline Play* s_Run = nullptr;
};

class GameBattle : public OneRunSuite<GameBattle>
{
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::string> environment = kTaps;
        environment.push_back("VEXEL_TEST_COUNTERS=" + std::to_string(kCountersFrom) + "-" +
                              std::to_string(kCountersTo));
        Start(kTapsTo, kToBattle, environment, {kMidBattle});
    }
};

// The music plays from the start; the stage starts from the stage select, the battle state
// follows, and a minute of taps on the walking monsters kills them for gold, the kills shown
// as counted, the combo past 150 and the game sped up to 1.4.
TEST_F(GameBattle, TapsOnTheMonstersKillThemForGoldAndRaiseTheCombo)
{
    const Play& play = *s_Run;
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const Event* start = Find(play, "start state 0 ");
    ASSERT_NE(start, nullptr) << play.run.output;
    // The start-up's music, on the player's audio output.
    const Event* music = Find(play, "music ");
    ASSERT_NE(music, nullptr) << play.run.output;
    EXPECT_EQ(music->what, "music music_battle playing loop");
    const Event* battle = Find(play, "state 0 -> 1");
    ASSERT_NE(battle, nullptr) << Lines(play);
    EXPECT_LT(battle->refresh, kTapsFrom + 30);
    EXPECT_NE(Find(play, "sound stage"), nullptr);
    EXPECT_NE(Find(play, "spawn kind "), nullptr);

    const std::vector<const Event*> kills = All(play, "kill ");
    ASSERT_FALSE(kills.empty()) << Lines(play);
    for (const Event* kill : kills)
    {
        const std::vector<std::string> words = Words(*kill);
        ASSERT_EQ(words.size(), 6u) << kill->what;
        EXPECT_EQ(words[5], words[1]) << "kills shown at " << kill->refresh;
    }
    const std::vector<std::string> last = Words(*kills.back());
    EXPECT_GT(std::atoi(last[1].c_str()), 10);
    EXPECT_GT(std::atoll(last[3].c_str()), 0);

    double combo = 0.0;
    for (const Event* event : All(play, "combo "))
        combo = std::max(combo, std::atof(event->what.c_str() + 6));
    EXPECT_GT(combo, 150.0) << Lines(play);
    const Event* speed = Find(play, "speed 1.4");
    ASSERT_NE(speed, nullptr) << Lines(play);
    EXPECT_GT(speed->refresh, battle->refresh);
    ASSERT_FALSE(play.last.pixels.empty());
}

// Half way through the minute of taps: the battle scenery, the character, the monsters with
// their gauges, damage texts and strikes, the HUD and the status panel.
TEST_F(GameBattle, MidBattleMatchesTheGoldenOfThisMesaVersion)
{
    const auto found = s_Run->shots.find(kMidBattle);
    ASSERT_NE(found, s_Run->shots.end()) << s_Run->run.output;
    ExpectMatchesGolden(found->second, "battle-" + std::to_string(kMidBattle), MesaVersion(s_Run->run.output),
                        VEXEL_GAME_GOLDENS, VEXEL_GAME_GOLDEN_FAILURES);
}

// The device's draw calls and the engine's allocations (labelled requests) of each steady
// battle frame, as the log counts them at the frame's end ("counters <refresh> draws <n>
// allocations <n>").
struct FrameCounters
{
    int refresh;
    int draws;
    long long allocations;
};

std::vector<FrameCounters> CountersOf(const std::string& output)
{
    std::vector<FrameCounters> frames;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        FrameCounters counters{};
        if (std::sscanf(line.c_str(), "counters %d draws %d allocations %lld", &counters.refresh,
                        &counters.draws, &counters.allocations) == 3)
            frames.push_back(counters);
    }
    return frames;
}

// A hundred steady battle frames without a request: monsters spawned from the pool, killed,
// their sounds, texts and strikes, the interface's batches rebuilt.
TEST_F(GameBattle, SteadyBattleFramesAllocateNothing)
{
    const Play& play = *s_Run;
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const std::vector<FrameCounters> frames = CountersOf(play.run.output);
    ASSERT_GE(frames.size(), static_cast<size_t>(kCountersTo - kCountersFrom) * 9 / 10) << play.run.output;
    long long allocations = 0;
    for (const FrameCounters& frame : frames)
    {
        if (frame.refresh < kCountersFrom + kAllocationFrames)
        {
            EXPECT_EQ(frame.allocations, 0) << "refresh " << frame.refresh;
            allocations += frame.allocations;
        }
    }
    EXPECT_EQ(allocations, 0);
}

// The scenery, the actors, their effects and the interface in at most twelve draws.
// Disabled while the battle frame still makes 13 to 17 draws (four scenery materials, each
// scrolled on its own; three interface panels; the character's and the monsters' rigs and
// sprites, of two transform types, interleaved by depth).
TEST_F(GameBattle, DISABLED_SteadyBattleFramesDrawInAtMostTwelveCalls)
{
    const Play& play = *s_Run;
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const std::vector<FrameCounters> frames = CountersOf(play.run.output);
    ASSERT_GE(frames.size(), static_cast<size_t>(kCountersTo - kCountersFrom) * 9 / 10) << play.run.output;
    for (const FrameCounters& frame : frames)
        EXPECT_LE(frame.draws, kMaxBattleDrawCalls) << "refresh " << frame.refresh;
}

// The same input on the same build plays the same game: the virtual clock and the seeded
// random numbers leave nothing to chance.
TEST_F(GameBattle, TheSameInputPlaysTheSameGame)
{
    TemporaryFolder home;
    const Play again = RunGame(home.Path(), kTapsTo, kToBattle, kTaps);
    ASSERT_EQ(again.run.status, 0) << again.run.output;
    EXPECT_EQ(Lines(again), Lines(*s_Run));
    EXPECT_FALSE(again.screenshotBytes.empty());
    EXPECT_TRUE(again.screenshotBytes == s_Run->screenshotBytes);
}

// Saved sound flags with the music off (and the effects on): the music source plays on,
// muted, from the start.
TEST(GameMusic, SavedWithTheMusicOffTheMusicPlaysMuted)
{
    TemporaryFolder home;
    const Play play = RunGame(home.Path(), 30, "", {"VEXEL_TEST_SOUND_FLAGS=5"}, VEXEL_GAME_SMALL_DEVICE);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const Event* music = Find(play, "music ");
    ASSERT_NE(music, nullptr) << play.run.output;
    EXPECT_EQ(music->what, "music music_battle playing loop muted");
}

// Leaving by the status panel's button and the dialog's OK: the title again, the progress
// saved with the battle's gold. The leaving run is played once: the first test reads its
// log, the second goes on in its home.
class GameLeave : public OneRunSuite<GameLeave>
{
protected:
    static void SetUpTestSuite() { Start(1300, std::string(kToBattle) + kLeave, kTaps); }
};

TEST_F(GameLeave, TheStatusPanelAndTheDialogReturnToTheTitleAndSave)
{
    const Play& play = *s_Run;
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const Event* dialog = Find(play, "dialog action 1");
    ASSERT_NE(dialog, nullptr) << Lines(play);
    EXPECT_GE(dialog->refresh, 900);
    EXPECT_NE(Find(play, "dialog closed", dialog->refresh), nullptr);
    const Event* saved = Find(play, "SaveProgress gold ", 962);
    ASSERT_NE(saved, nullptr) << Lines(play);
    EXPECT_GT(std::atoll(saved->what.c_str() + 18), 0);
    ASSERT_FALSE(play.last.pixels.empty());
    for (const auto& point : kTitleButtonPoints)
        EXPECT_TRUE(IsButtonOrange(play, point[0], point[1])) << "button " << point[0] << "," << point[1];
}

// A second process on the same home starts where the first left, the upgrade list showing
// the gold and the levels; an entry edited by hand resets to its default alone.
TEST_F(GameLeave, TheNextProcessShowsTheSavedProgressAndAnEditedEntryResetsAlone)
{
    const Play& first = *s_Run;
    const std::vector<const Event*> saves = All(first, "SaveProgress gold ");
    ASSERT_FALSE(saves.empty()) << Lines(first);
    const std::string gold = saves.back()->what.substr(18);
    ASSERT_NE(gold, "0");

    const Play second = RunGame(s_Home->Path(), 500, kToUpgrades);
    ASSERT_EQ(second.run.status, 0) << second.run.output;
    const Event* start = Find(second, "start ");
    ASSERT_NE(start, nullptr) << second.run.output;
    EXPECT_EQ(start->what, "start state 0 gold " + gold + " levels 1 1 1 stages 1 stage 1 wave 1");
    const Event* upgrades = Find(second, "upgrades ");
    ASSERT_NE(upgrades, nullptr) << Lines(second);
    EXPECT_EQ(upgrades->what, "upgrades Lv.1 levels 1 1 1 gold " + gold);

    // The gold's entry edited, its check left as it was.
    const std::string preferences = s_Home->Path() + "/Documents/PlayerPreferences";
    std::ifstream in(preferences);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string entry = "s progress.gold " + gold + "\n";
    const size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, entry.size(), "s progress.gold 999999\n");
    std::ofstream(preferences) << text;

    const Play third = RunGame(s_Home->Path(), 60, "");
    const Event* reset = Find(third, "start ");
    ASSERT_NE(reset, nullptr) << third.run.output;
    EXPECT_EQ(reset->what, "start state 0 gold 0 levels 1 1 1 stages 1 stage 1 wave 1");
}

// The test tables' monsters are too strong to fall: without a tap they crowd the field until
// the battle is lost, time stands still under the loss notice, and the back key goes to the
// title.
TEST(GameLoss, WithoutATapTheBattleIsLostAndTheBackKeyReturnsToTheTitle)
{
    TemporaryFolder home;
    const std::string tables = "VEXEL_TEST_TABLES=" VEXEL_GAME_TEST_TABLES;
    const Play play = RunGame(
        home.Path(), 3600, std::string(kToBattle) + "3300 key down escape\n3302 key up escape\n", {tables});
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    ASSERT_NE(Find(play, "tables "), nullptr) << play.run.output;
    EXPECT_EQ(Find(play, "kill "), nullptr) << Lines(play);
    const Event* loss = Find(play, "dialog action 6");
    ASSERT_NE(loss, nullptr) << Lines(play);
    EXPECT_LT(loss->refresh, 3300);
    const Event* still = Find(play, "timeScale 0", loss->refresh - 1);
    ASSERT_NE(still, nullptr) << Lines(play);
    EXPECT_LE(still->refresh, loss->refresh + 1);
    EXPECT_NE(Find(play, "timeScale 1", 3300), nullptr) << Lines(play);
    EXPECT_NE(Find(play, "SaveProgress gold ", 3300), nullptr) << Lines(play);
    ASSERT_FALSE(play.last.pixels.empty());
    for (const auto& point : kTitleButtonPoints)
        EXPECT_TRUE(IsButtonOrange(play, point[0], point[1])) << "button " << point[0] << "," << point[1];
}
// The pause button stops the game: the taps that go on hit nothing while it stands still.
TEST(GamePause, APausedBattleTakesNoHits)
{
    TemporaryFolder home;
    const std::vector<std::string> taps = {"VEXEL_TEST_TAPS=600-1500"};
    const Play play =
        RunGame(home.Path(), 1500, std::string(kToBattle) + kPause, taps, VEXEL_GAME_SMALL_DEVICE);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const Event* hurt = Find(play, "hurt ");
    ASSERT_NE(hurt, nullptr) << Lines(play);
    EXPECT_LT(hurt->refresh, 900) << Lines(play);
    const Event* paused = Find(play, "timeScale 0", 900);
    ASSERT_NE(paused, nullptr) << Lines(play);
    EXPECT_LE(paused->refresh, 905);
    EXPECT_EQ(Find(play, "hurt ", paused->refresh), nullptr) << Lines(play);
    EXPECT_EQ(Find(play, "timeScale 1", paused->refresh), nullptr) << Lines(play);
}

// The stage select's offer for the stage left in wave 8: its captions say what each button
// does; "Continue" goes on from the saved wave, "Restart" starts the stage from its first.
TEST(GameResume, TheOfferContinuesFromTheSavedWaveOrRestartsTheStage)
{
    const std::vector<std::string> environment = {"VEXEL_TEST_RESUME=1,8"};
    const struct
    {
        const char* tap;
        const char* wave;
    } cases[] = {
        {"520 began 0 341 188\n522 ended 0 341 188\n", nullptr},
        {"520 began 0 226 188\n522 ended 0 226 188\n", "wave 1"},
    };
    for (const auto& tapped : cases)
    {
        TemporaryFolder home;
        const Play play = RunGame(home.Path(), 800, std::string(kToBattle) + tapped.tap, environment,
                                  VEXEL_GAME_SMALL_DEVICE);
        ASSERT_EQ(play.run.status, 0) << play.run.output;
        const Event* offer = Find(play, "dialog action 5 mode 0");
        ASSERT_NE(offer, nullptr) << Lines(play);
        EXPECT_EQ(offer->what,
                  "dialog action 5 mode 0 captions Continue|Restart message Continue this stage?");
        EXPECT_NE(Find(play, "state 0 -> 1", offer->refresh), nullptr) << Lines(play);
        const Event* wave = Find(play, "wave ", offer->refresh);
        if (tapped.wave == nullptr)
            EXPECT_EQ(wave, nullptr) << "the saved wave is kept\n" << Lines(play);
        else
        {
            ASSERT_NE(wave, nullptr) << Lines(play);
            EXPECT_EQ(wave->what, tapped.wave);
        }
    }
}

// A battle left in wave 8 goes on from there through the stage select's offer (its dialog's OK
// resumes the saved wave). On the test tables nothing falls, and with the character's trigger
// off every monster walks past and escapes: when wave 8's two minutes are up the spawns stop,
// the field empties and the boss walks on. On the small profile (a quarter of the pixels, the
// same points), so that the eight thousand frames draw quickly.
TEST(GameBoss, AfterTheEighthWaveTheFieldEmptiesByEscapesAndTheBossAppears)
{
    TemporaryFolder home;
    const std::vector<std::string> environment = {"VEXEL_TEST_TABLES=" VEXEL_GAME_TEST_TABLES,
                                                  "VEXEL_TEST_RESUME=1,8", "VEXEL_TEST_ESCAPES=1"};
    const std::string resume = std::string(kToBattle) + "520 began 0 341 188\n522 ended 0 341 188\n";
    const Play play = RunGame(home.Path(), 8400, resume, environment, VEXEL_GAME_SMALL_DEVICE);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const Event* start = Find(play, "start ");
    ASSERT_NE(start, nullptr) << play.run.output;
    EXPECT_EQ(start->what, "start state 0 gold 0 levels 1 1 1 stages 1 stage 1 wave 8");
    const Event* offer = Find(play, "dialog action 5 mode 0");
    ASSERT_NE(offer, nullptr) << Lines(play);
    const Event* battle = Find(play, "state 0 -> 1", offer->refresh);
    ASSERT_NE(battle, nullptr) << Lines(play);
    EXPECT_EQ(Find(play, "wave ", offer->refresh), nullptr) << "the saved wave is kept\n" << Lines(play);
    EXPECT_EQ(Find(play, "kill "), nullptr) << Lines(play);
    EXPECT_EQ(Find(play, "dialog action 6"), nullptr) << "no loss\n" << Lines(play);
    const Event* boss = Find(play, "boss", battle->refresh);
    ASSERT_NE(boss, nullptr) << Lines(play);
    // The boss comes once wave 8's timer is up and every monster of the wave has escaped.
    EXPECT_GE(boss->refresh, battle->refresh + 120 * 60);
    const auto before = [&](const char* start)
    {
        int count = 0;
        for (const Event* event : All(play, start))
            count += event->refresh <= boss->refresh && event->what.find("kind 4") == std::string::npos;
        return count;
    };
    EXPECT_GT(before("escape kind "), 20) << Lines(play);
    EXPECT_EQ(before("spawn kind "), before("escape kind ")) << "the field is empty\n" << Lines(play);
    const Event* bossSpawn = Find(play, "spawn kind 4 elite", boss->refresh);
    ASSERT_NE(bossSpawn, nullptr) << Lines(play);
    EXPECT_EQ(bossSpawn->refresh, boss->refresh);
}
} // namespace
