// holdline-sim: runs any scene headless at a fixed 1/60 s per frame and reports what happened.
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "app/BalanceRun.h"
#include "app/BattleRun.h"
#include "app/Boot.h"
#include "app/Bot.h"
#include "app/Driver.h"
#include "platform/base/Random.h"
#include "platform/net/HttpSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"

namespace {

namespace fs = std::filesystem;

// Scenes the resource folders hold, by name.
std::string SceneNames() {
    // The set sorts the names and drops repeats, so a scene held by several roots is listed once.
    std::set<std::string> names;
    for (const fs::path& root : hl::Resources::Roots()) {
        // With an error code, a root that has no Scenes folder gives an empty range instead of an
        // exception, and the loop moves on to the next root.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / "Scenes", ec))
            if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    }
    std::string text;
    // The separator goes in front of each name but the first, giving "A, B, C"; with no names the
    // text is empty.
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// A store of its own for one run, so a run never touches the player's progress; removed at exit.
class ScratchStore {
  public:
    // mkdtemp writes over the six X in place, so it needs the string's own buffer. If it fails,
    // path_ stays empty, and main tests for that before using the folder.
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "holdline-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // An empty path means no folder was made, so there is nothing to remove. The error code keeps
    // a failed removal from throwing out of the destructor.
    ~ScratchStore() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // Not copyable: the first copy to go would delete the folder while the other still points at
    // it.
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Pixel size of the screenshots; the screen the run is laid out for.
int gShotWidth = 1280, gShotHeight = 720;

// "WxH" with both sides whole numbers; smaller than the minimum screen is raised to it.
bool ParseSize(const std::string& text, int& w, int& h) {
    // The fourth conversion catches trailing text: "1280x720" fills three values and passes,
    // "1280x720p" fills four and "1280" only one, so both are refused. A minus sign gets through
    // %u but wraps to a huge number, which the limit below refuses.
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    // The limit also keeps the casts to int below in range. Up to here w and h are untouched, so a
    // refused text leaves the caller's values as they were.
    if (a > 16384 || b > 16384) return false;
    // Each side is raised by itself: with the 320x180 minimum named in the --size help, 100x2000
    // becomes 320x2000. That is a notice on stderr, not a failure.
    w = std::max(static_cast<int>(a), hl::ScreenShape::kMinPixelWidth);
    h = std::max(static_cast<int>(b), hl::ScreenShape::kMinPixelHeight);
    if (w != static_cast<int>(a) || h != static_cast<int>(b))
        std::fprintf(stderr, "holdline-sim: --size %s is below the smallest screen, using %dx%d\n",
                     text.c_str(), w, h);
    return true;
}

// The offscreen target is made by the first shot and reused by later ones. Its size comes from the
// globals that main fills from --size, so they must be set before any step runs.
bool Shot(const std::string& file) {
    auto& renderer = hl::Renderer::Instance();
    std::string error;
    if (!renderer.HasTarget() && !renderer.AttachOffscreen(gShotWidth, gShotHeight)) {
        std::fprintf(stderr, "holdline-sim: cannot create the offscreen renderer\n");
        return false;
    }
    // Drawn anew for each shot, so a shot between two steps shows the scene as the earlier step
    // left it.
    renderer.DrawNow();
    if (!renderer.SaveScreenshot(file, &error)) {
        std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Runs one --do step and returns whether it worked. A known verb that fails prints its own
// message; a step that cannot be understood ends at the usage message at the bottom.
bool RunStep(hl::Engine& engine, hl::Driver& driver, const std::string& step) {
    // Only the first colon splits off the verb, so "type:a:b" types "a:b". Without a colon the
    // whole step is the verb and rest is empty, as for "back".
    auto colon = step.find(':');
    std::string verb = step.substr(0, colon);
    std::string rest = colon == std::string::npos ? "" : step.substr(colon + 1);
    // std::stod and std::stof throw on text that is no number or is out of range, so "wait:abc"
    // lands in the catch and then at the usage message.
    try {
        if (verb == "tap") {
            if (driver.Tap(rest)) return true;
            std::fprintf(stderr, "holdline-sim: '%s' is not on screen\n", rest.c_str());
            return false;
        }
        if (verb == "hover") {
            if (driver.Hover(rest)) return true;
            std::fprintf(stderr, "holdline-sim: '%s' is not on screen\n", rest.c_str());
            return false;
        }
        if (verb == "hold") {
            // The last colon marks off the seconds, so a name may hold colons itself: "hold:A:B:2"
            // holds "A:B" for 2 seconds. With no second colon the step fails.
            auto c = rest.rfind(':');
            if (c != std::string::npos &&
                driver.Hold(rest.substr(0, c), std::stod(rest.substr(c + 1))))
                return true;
            std::fprintf(stderr, "holdline-sim: cannot hold '%s'\n", rest.c_str());
            return false;
        }
        if (verb == "wheel") {
            // Split at the last colon, as for hold. The notches become the y part of the turn, x
            // stays 0, and a negative number turns down.
            auto c = rest.rfind(':');
            if (c != std::string::npos &&
                driver.Wheel(rest.substr(0, c), {0, std::stof(rest.substr(c + 1))}))
                return true;
            std::fprintf(stderr, "holdline-sim: cannot turn the wheel over '%s'\n", rest.c_str());
            return false;
        }
        if (verb == "type") {
            if (driver.Type(rest)) return true;
            std::fprintf(stderr, "holdline-sim: no text input has the focus for '%s'\n",
                         rest.c_str());
            return false;
        }
        if (verb == "wait") {
            // Frames stay 1/60 s, but while a request is out each frame also gives the network up
            // to a frame of wall time, so an answer from a live server can arrive in the wait.
            const int frames = static_cast<int>(std::stod(rest) / hl::Driver::kFrame + 0.5);
            // The count is rounded to the nearest frame: wait:0.5 gives 30 turns. Less than half a
            // frame gives none, and the step still succeeds.
            for (int i = 0; i < frames; ++i) {
                driver.Frames(1);
                hl::net::HttpClient& http = hl::net::HttpSystem::Client();
                // Asked again after each frame, because a frame may itself start a request or take
                // in an answer. A frame of 1/60 s is cut to 16 ms here; with nothing pending the
                // wait costs no wall time.
                if (http.PendingCount() > 0) http.Wait(static_cast<int>(hl::Driver::kFrame * 1000));
            }
            return true;
        }
        if (verb == "shot") return Shot(rest);
        // back and list take no argument; "back:x" does not match and is reported as a bad step.
        if (verb == "back" && rest.empty()) {
            driver.Back();
            return true;
        }
        if (verb == "list" && rest.empty()) {
            for (const std::string& name : driver.TappableNames())
                std::printf("%s\n", name.c_str());
            return true;
        }
    } catch (const std::exception&) {
        // fall through to the usage message
    }
    // Reached by an unknown verb, an argument where none belongs, or a number that cannot be read.
    std::fprintf(
        stderr,
        "holdline-sim: bad step '%s' (tap:NAME, hover:NAME, hold:NAME:SECONDS, wheel:NAME:NOTCHES, "
        "type:TEXT, wait:SECONDS, back, "
        "list, "
        "shot:FILE)\n",
        step.c_str());
    return false;
}

// Exit statuses, also listed by --help.
enum Exit { kOk = 0, kCannotRun = 1, kBadInput = 2, kLost = 3, kTimedOut = 4 };

// Status 5 is not in Exit: with --balance, main returns the status of RunBalance unchanged. Keep
// this text in step with both.
constexpr const char* kExitHelp =
    "Exit status: 0 the run went through (with --bot: the battle was won, or was still on when "
    "--frames/--seconds ran out); 1 it could not run (store, resources, scene, a --do step or the "
    "screenshot failed); 2 bad input (an unknown bot, a level the catalogue lacks, a --size "
    "that is not WxH, an option "
    "that needs the battle scene); 3 the battle was lost; 4 the battle was still on at "
    "--time-cap; with --balance: 0 every balance target held, 1 a battle could not run or the "
    "table could not be written, 2 bad input, 5 a target was missed (the summary names it).";

// Only a defeat and a timeout give a status of their own. The default covers a win as well as a
// battle that the frame limit cut short.
int BattleExit(hl::BattleOutcome outcome) {
    switch (outcome) {
        case hl::BattleOutcome::Defeat:
            return kLost;
        case hl::BattleOutcome::Timeout:
            return kTimedOut;
        default:
            return kOk;
    }
}

}  // namespace

// The order matters: the options are checked before a folder is made or anything is booted, so bad
// input leaves nothing to undo. After a successful Boot every way out calls Shutdown first.
int main(int argc, char** argv) {
    CLI::App app{"holdline-sim: run a Holdline scene headless"};
    std::string scene = "FirstMenu";
    // Below zero means not given, here and for seconds, so an explicit 0 still counts as a request
    // to run no frames.
    int frames = -1;
    double seconds = -1;
    std::string dataDir, config, resources, logLevel = "warn";
    uint32_t seed = 1;
    std::string screenshot;
    std::vector<std::string> steps;
    bool list = false;
    hl::BattleChoice battle;
    bool hard = false;
    std::string botName;
    double timeCap = 1800;
    std::string overlay;
    bool balanceRun = false;
    hl::BalanceOptions balance;
    // SceneNames runs before the command line is parsed, so the list in the help comes from the
    // roots known at this point, not from --resources or --overlay.
    app.add_option("--scene", scene, "scene to load (" + SceneNames() + ")")->capture_default_str();
    app.add_option("--frames", frames, "number of frames to run (default 60)");
    app.add_option("--seconds", seconds, "seconds of real time to run, at 60 frames per second");
    app.add_option("--data-dir", dataDir,
                   "folder of the store to play with (default: a fresh temporary one, removed "
                   "at exit; the player's own store is used only when named here)");
    app.add_option("--config", config, "settings file (TOML)");
    app.add_option("--resources", resources,
                   "the game's Resources folder (default: setting game.resources_dir, else "
                   "Resources beside the executable)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")
        ->capture_default_str();
    app.add_option("--seed", seed, "seed of the random generator")->capture_default_str();
    app.add_option("--screenshot", screenshot,
                   "after the run, draw the last frame offscreen (at --size) into this PNG");
    std::string size = "1280x720";
    app.add_option("--size", size,
                   "screen size WxH in pixels the run is laid out for and screenshots are drawn "
                   "at, e.g. 2340x1080, 2048x1536 (at least 320x180)")
        ->capture_default_str();
    app.add_option("--do", steps,
                   "after the run, steps in order: tap:NAME, hover:NAME, hold:NAME:SECONDS, "
                   "wheel:NAME:NOTCHES (negative: down), type:TEXT (into the input a tap focused), "
                   "wait:SECONDS (also lets answers of network requests under way arrive), back "
                   "(Escape), list (print what tap can reach), shot:FILE.png");
    app.add_flag("--list", list,
                 "at the end, print the names of the buttons a tap can reach, one a line");
    // The option object is kept because the value alone cannot tell a level that was asked for
    // from the default; *levelOption is true only when the option was given. The same goes for
    // --seeds, --out and --jobs below.
    auto* levelOption = app.add_option(
        "--level", battle.level,
        "battle scene: the level to play (its store gets the progress of a player who reached "
        "it, so the units unlocked by then have cards); menu scene: the map shows that progress");
    app.add_flag("--hard", hard, "battle scene: play the level's hard version");
    app.add_option(
        "--bot", botName,
        std::string("battle scene: who plays (") + std::string(hl::Bot::kNames) +
            "); the battle then runs to its end, or until --frames/--seconds, and "
            "one line sums it up: outcome, losses, gold, time, the bot's acts (placed, reloads, "
            "upgrades, coins, mines, freezes, strikes) and, after the result dialog's "
            "reveal, the stars earned and the gems and stars it paid into the store");
    app.add_option("--time-cap", timeCap,
                   "with --bot: seconds of game time after which a battle still on ends the run "
                   "as a timeout")
        ->capture_default_str();
    app.add_option("--overlay", overlay,
                   "a folder whose files take the place of the game's resources of the same path "
                   "(e.g. Data/Levels/LevelData.xml, to try a level document)");
    app.add_flag("--balance", balanceRun,
                 "play every level with the bot and with no input on several seeds, in "
                 "parallel child runs, write the table (CSV) and print a one-line summary; "
                 "with --hard the hard levels too, each beside its normal level");
    auto* seedsOption = app.add_option("--seeds", balance.seeds,
                                       "with --balance: seeds 1 to N per level and player")
                            ->capture_default_str();
    auto* outOption =
        app.add_option("--out", balance.out,
                       "with --balance: the CSV file (default: the table goes to standard output)");
    auto* jobsOption =
        app.add_option("--jobs", balance.parallel,
                       "with --balance: child runs at a time (default: the cores, at most " +
                           std::to_string(hl::kMaxParallel) + ")");
    auto* timeCapOption = app.get_option("--time-cap");
    app.footer(kExitHelp);
    // The macro returns from main by itself for --help and for options that do not parse, with
    // CLI11's own status.
    CLI11_PARSE(app, argc, argv);
    battle.hard = hard;
    // Fills the two globals that lay out the screen and size the screenshots, whatever the scene.
    if (!ParseSize(size, gShotWidth, gShotHeight)) {
        std::fprintf(stderr, "holdline-sim: --size wants WxH, e.g. 2340x1080, not '%s'\n",
                     size.c_str());
        return kBadInput;
    }
    // A balance run picks level, player and length for each child itself, so options that choose
    // one of them, or that need a scene in this process, are refused rather than ignored.
    if (balanceRun && (*levelOption || !botName.empty() || scene != "FirstMenu" || frames >= 0 ||
                       seconds >= 0 || !steps.empty() || list || !screenshot.empty())) {
        std::fprintf(stderr,
                     "holdline-sim: --balance plays every level itself; it takes --hard, "
                     "--seeds, --out, --jobs, --time-cap, --overlay, --resources and --config\n");
        return kBadInput;
    }
    if (!balanceRun && (*seedsOption || *outOption || *jobsOption)) {
        std::fprintf(stderr, "holdline-sim: --seeds, --out and --jobs go with --balance\n");
        return kBadInput;
    }
    if (balanceRun && (balance.seeds < 1 || balance.parallel < 0 || timeCap <= 0)) {
        std::fprintf(stderr,
                     "holdline-sim: --seeds and --time-cap must be above 0, --jobs not "
                     "below 0\n");
        return kBadInput;
    }
    // Checked here although the folder comes into use only after Boot, so a wrong path fails
    // before a store is made.
    if (!overlay.empty() && !fs::is_directory(overlay)) {
        std::fprintf(stderr, "holdline-sim: --overlay '%s' is not a folder\n", overlay.c_str());
        return kBadInput;
    }
    // Play is opened through OpenBattle with a chosen level; other scenes are loaded by name. For
    // Menu, --level only prepares the progress in the store.
    const bool inBattle = scene == "Play";
    const bool progressInMenu = scene == "Menu" && *levelOption;
    // So "--scene Menu --level 5" passes, but adding --hard to it fails, and --level with the
    // default scene fails too.
    if (!inBattle && !balanceRun &&
        ((*levelOption && !progressInMenu) || hard || !botName.empty())) {
        std::fprintf(stderr,
                     "holdline-sim: --hard and --bot play the scene Play, --level Play or Menu\n");
        return kBadInput;
    }
    if (!botName.empty() && !hl::Bot::IsKnown(botName)) {
        std::fprintf(stderr, "holdline-sim: unknown bot '%s' (one of: %s)\n", botName.c_str(),
                     std::string(hl::Bot::kNames).c_str());
        return kBadInput;
    }

    // Filled only when no --data-dir was given, so a folder the caller named is never deleted. It
    // lives in main's own scope and so outlasts the engine and the Shutdown calls, and goes when
    // main returns.
    std::optional<ScratchStore> scratch;
    if (dataDir.empty()) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::fprintf(stderr, "holdline-sim: cannot create a temporary store folder\n");
            return 1;
        }
        dataDir = scratch->path().string();
    }
    std::string error;
    if (!hl::Boot({dataDir, config, logLevel, resources}, &error)) {
        std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
        return 1;
    }
    if (!overlay.empty()) {
        // The overlay goes in front of the roots in force after Boot, ahead of the game's own
        // folders. It is made absolute so it does not depend on the working directory later.
        auto roots = hl::Resources::Roots();
        roots.insert(roots.begin(), fs::absolute(overlay));
        hl::Resources::SetRoots(roots);
    }
    // This process plays nothing itself in a balance run. The folders and settings it was given
    // are handed on to the child runs as arguments, made absolute, so that they play with the same
    // data.
    if (balanceRun) {
        balance.hard = hard;
        // Copied only when given; otherwise the balance run keeps the default of its own options
        // instead of the 1800 s used for a single battle.
        if (*timeCapOption && timeCapOption->count() > 0) balance.timeCap = timeCap;
        if (!overlay.empty()) balance.childArgs = {"--overlay", fs::absolute(overlay).string()};
        if (!resources.empty())
            balance.childArgs.insert(balance.childArgs.end(),
                                     {"--resources", fs::absolute(resources).string()});
        if (!config.empty())
            balance.childArgs.insert(balance.childArgs.end(),
                                     {"--config", fs::absolute(config).string()});
        // Only a run that could not be done has an error text to print; any other status goes back
        // without one.
        int status = hl::RunBalance(balance, &error);
        if (status == hl::kBalanceCannotRun)
            std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
        hl::Shutdown();
        return status;
    }
    // Asked after the overlay is in place, and before the store is changed or a scene opened.
    if (inBattle && !hl::LevelExists(battle, &error)) {
        std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
        hl::Shutdown();
        return kBadInput;
    }
    // Seeded before the engine and the scene exist, so random numbers drawn while loading depend
    // on --seed too.
    hl::Random::Seed(seed);
    int code = kOk;
    {
        // The block ends the lives of the driver, the bot and then the engine before Shutdown is
        // called below.
        hl::Engine engine;
        // Set before the scene loads, so that it is laid out for this size from the start.
        hl::Screen::Instance().SetPixelSize(gShotWidth, gShotHeight);
        bool loaded = false;
        if (inBattle) {
            // The progress must be in the store before the battle opens, since the cards depend on
            // the units unlocked by then.
            hl::ReachLevel(battle);
            loaded = hl::OpenBattle(engine, battle, &error);
        } else {
            // Same order for the menu: progress first, then the scene whose map shows it.
            if (progressInMenu) hl::ReachLevel(battle);
            loaded = engine.LoadSceneNow(scene, &error);
        }
        if (!loaded) {
            std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
            code = kCannotRun;
        } else {
            // --frames wins over --seconds, and without either 60 frames run. Seconds are rounded
            // to the nearest frame: 2.5 gives 150.
            int n = frames >= 0 ? frames : seconds >= 0 ? static_cast<int>(seconds * 60 + 0.5) : 60;
            std::optional<hl::BattleSummary> summary;
            hl::ResultSummary result;
            std::optional<hl::Bot> bot;
            if (botName.empty()) {
                engine.RunFrames(n);
            } else {
                // With "none" the optional stays empty: the battle still runs through PlayBattle,
                // but without input.
                if (botName != "none") bot.emplace(engine);
                // The default of 60 frames must not cut a battle short, so n counts only if one of
                // the two options was given: --seconds 10 gives a limit of 600, neither gives -1
                // for no limit.
                int64_t limit = frames >= 0 || seconds >= 0 ? n : -1;
                summary = hl::PlayBattle(
                    engine,
                    [&bot] {
                        if (bot) bot->BeforeFrame();
                    },
                    timeCap, limit);
                code = BattleExit(summary->outcome);
                // A battle cut short by --frames/--seconds has no result to wait for.
                if (limit < 0) result = hl::PlayResult(engine, *summary);
            }
            hl::Driver driver(engine);
            // A failed step does not stop the ones after it, but its status replaces that of the
            // battle: a lost battle with a failed step exits with 1, not 3.
            for (const std::string& step : steps)
                if (!RunStep(engine, driver, step)) code = kCannotRun;
            // Taken after the steps, so the picture shows what they led to.
            if (!screenshot.empty() && !Shot(screenshot)) code = kCannotRun;
            if (list)
                for (const std::string& name : driver.TappableNames())
                    std::printf("%s\n", name.c_str());
            // Sent while the scene still exists; the engine goes at the end of the block.
            engine.SendApplicationQuit();
            if (summary) {
                // Without a bot the acts are those of a default Counts. Outcome and figures come
                // from the summary taken when PlayBattle returned, so steps run since then do not
                // change them.
                hl::Bot::Counts acts = bot ? bot->counts() : hl::Bot::Counts{};
                std::printf(
                    "outcome=%s level=%d hard=%d seed=%u units_lost=%d enemies_escaped=%d "
                    "gold_end=%d game_time=%.1f frames=%lld cpu_us_per_frame=%.1f placed=%d "
                    "reloads=%d upgrades=%d coins=%d mines=%d freezes=%d strikes=%d stars=%d "
                    "gems_paid=%d stars_paid=%d\n",
                    hl::OutcomeName(summary->outcome), battle.level, battle.hard ? 1 : 0, seed,
                    summary->unitsLost, summary->enemiesEscaped, summary->goldEnd,
                    summary->gameTime, static_cast<long long>(summary->frames),
                    summary->cpuUsPerFrame, acts.placed, acts.reloads, acts.upgrades, acts.coins,
                    acts.mines, acts.freezes, acts.strikes, result.stars, result.gemsPaid,
                    result.starsPaid);
            } else {
                // These figures are read here, after the steps, and not taken from n.
                std::printf(
                    "scene=%s frames=%lld real_time=%.2fs game_time=%.2fs objects=%zu "
                    "pending_actions=%zu\n",
                    engine.ActiveSceneName().c_str(), static_cast<long long>(hl::Time::frameCount),
                    hl::Time::realtimeSinceStartup, hl::Time::time, engine.ObjectCount(),
                    engine.scheduler().PendingCount());
            }
        }
    }
    // Also reached when the scene failed to load. The scratch folder is still there at this point
    // and is removed on return.
    hl::Shutdown();
    return code;
}
