/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the run should stop.
 * ParseCommandLine builds a short-lived parser, registers the app's options and then the scenes'
 * own on it, and parses. Values with their own syntax go through the Parse functions, which return
 * a Result and leave the reporting to their caller. The option callbacks turn a failed Result into
 * a CLI::ValidationError, so a bad value takes the same exit path as an unknown option.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/Application.h"
#include "app/SafeAreaInsets.h"
#include "app/SceneRegistry.h"

#ifndef SPOTDIFF_VERSION
// Used only when the build does not define the macro. Version() returns a view of it, so a
// definition must be a string literal.
#define SPOTDIFF_VERSION "0.0.0"
#endif

namespace App {

// Splits at the first x and requires each half to be consumed whole by from_chars, so stray text
// on either side is refused. "540x960" gives 540 and 960; "540x960x2" fails because the second
// half, "960x2", stops at its x.
Engine::Result<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    using R = Engine::Result<std::pair<int, int>>;
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string_view::npos) {
        return R::Failure("window size '" + std::string(text) +
                          "' is not WIDTHxHEIGHT, e.g. 540x960");
    }
    const auto first = text.substr(0, x), second = text.substr(x + 1);
    const auto a = std::from_chars(first.data(), first.data() + first.size(), w);
    const auto b = std::from_chars(second.data(), second.data() + second.size(), h);
    // An error code covers both a missing number and one too large for an int. The end pointer
    // catches what from_chars ignores, such as the "px" in "540x960px".
    if (first.empty() || second.empty() || a.ec != std::errc{} ||
        a.ptr != first.data() + first.size() || b.ec != std::errc{} ||
        b.ptr != second.data() + second.size()) {
        return R::Failure("window size '" + std::string(text) +
                          "' is not WIDTHxHEIGHT, e.g. 540x960");
    }
    // A minus sign gets through from_chars, as w and h are signed; the lower bounds are what
    // refuse "-540x960". All four limits are themselves accepted.
    if (w < 90 || h < 160 || w > 16384 || h > 16384) {
        return R::Failure("window size '" + std::string(text) +
                          "' is out of range (at least 90x160, at most 16384 a side)");
    }
    return std::pair{w, h};
}

// The prefix picks the base and is cut off before parsing, because from_chars does not accept one
// itself. "0xff" gives 255, "0b101" gives 5, and "010" is plain decimal 10.
Engine::Result<std::uint32_t> ParseMask(std::string_view text) {
    using R = Engine::Result<std::uint32_t>;
    int base = 10;
    std::string_view digits = text;
    // More than two characters are required, so a bare "0x" stays decimal: its 0 is read, the x is
    // left over, and the check below refuses it.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) {
        base = 2;
        digits.remove_prefix(2);
    }
    std::uint32_t value = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Values above 4294967295 do not fit the 32-bit result and are refused here rather than cut
    // down.
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) {
        return R::Failure("logging mask '" + std::string(text) +
                          "' is not a number (decimal, 0x... or 0b...)");
    }
    return value;
}

std::string_view Version() {
    return SPOTDIFF_VERSION;
}

// An unsigned target makes from_chars reject a minus sign, and a number past the 64-bit limit sets
// its error code. Leading spaces and a plus sign are refused too.
Engine::Result<std::uint64_t> ParseSeed(std::string_view text) {
    using R = Engine::Result<std::uint64_t>;
    std::uint64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size()) {
        return R::Failure("seed '" + std::string(text) +
                          "' is not a whole number from 0 to 18446744073709551615");
    }
    return value;
}

Engine::Result<Engine::Log::Level> ParseLogLevel(std::string_view text) {
    using Engine::Log::Level;
    for (auto [name, level] :
         {std::pair{"debug", Level::Debug}, std::pair{"info", Level::Info},
          std::pair{"warning", Level::Warning}, std::pair{"error", Level::Error}}) {
        // Compares characters exactly, so "Info" or "warn" is refused.
        if (text == name) return level;
    }
    return Engine::Result<Level>::Failure("log level '" + std::string(text) +
                                          "' is not one of debug, info, warning, error");
}

// The callbacks keep a reference to `o` and run while the parser parses, so `o` must outlive the
// last parse of `cli`.
void AddOptions(CLI::App& cli, AppOptions& o) {
    cli.set_version_flag("--version", std::string(Version()), "Print the version and exit");
    cli.add_option("--data-dir", o.launch.dataDir,
                   "Folder for the save, the log and analytics output (default: the user's "
                   "app data folder)")
        ->type_name("DIR");
    cli.add_option("--assets", o.assetsDir,
                   "Folder of the game's assets (default: next to the executable)")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->type_name("DIR");
    cli.add_flag("--headless", o.launch.headless,
                 "No window and no sound: render offscreen in software (tests, machines without "
                 "a display)");
    cli.add_option("--script", o.scriptPath,
                   "Run an automation script: one command a line (wait, frames, tap, down, move, "
                   "up, key, screenshot, quit, cheat, tap-node WINDOW/NAME, tap-difference N "
                   "[top|bottom])")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    cli.add_option_function<double>(
           "--fixed-dt",
           [&o](double dt) {
               // Frames carry their time as a float, and a step too small to add up would never
               // reach a script's next wait: 1e-300 passes "above 0" but is 0 as a float.
               if (!(dt >= MinFixedDt && dt <= 1)) {
                   // The test above is a negated range, so a NaN, for which both comparisons are
                   // false, also ends up here.
                   throw CLI::ValidationError(
                       "--fixed-dt",
                       fmt::format("must be at least {} (above 0) and at most 1 second",
                                   MinFixedDt));
               }
               // Once set, the app runs on a manual clock that it moves by this step each frame,
               // instead of measuring real time.
               o.fixedDt = dt;
           },
           "Advance every frame by exactly SECONDS of game time (headless: as fast as possible)")
        ->type_name("SECONDS");
    cli.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& text) {
               auto seed = ParseSeed(text);
               if (!seed) throw CLI::ValidationError("--seed", seed.ErrorMessage());
               o.seed = *seed;
           },
           "Seed of the random source, to replay a run (default: from the clock, logged)")
        ->type_name("N");
    cli.add_option_function<std::string>(
           "--window",
           [&o](const std::string& text) {
               auto size = ParseWindowSize(text);
               if (!size) throw CLI::ValidationError("--window", size.ErrorMessage());
               // Both sides are stored only after the whole text has passed, so a bad size never
               // leaves one new side beside one default.
               o.windowWidth = size->first;
               o.windowHeight = size->second;
           },
           "Window size in points (default: 540x960)")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--safe-area",
           [&o](const std::string& text) {
               auto insets = ParseSafeArea(text);
               if (!insets) throw CLI::ValidationError("--safe-area", insets.ErrorMessage());
               // Kept in window pixels; the app converts it to the viewport when the screen is
               // laid out, and prefers it to the safe area the platform reports.
               o.launch.safeArea = *insets;
           },
           "Keep the screens clear of insets from the window's edges, in window pixels "
           "(a phone's notch and home bar), e.g. 0,132,0,102")
        ->type_name("L,T,R,B");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen (the game stays letterboxed 9:16)");
    cli.add_option_function<std::string>(
           "--log-modules",
           [&o](const std::string& text) {
               auto mask = ParseMask(text);
               if (!mask) throw CLI::ValidationError("--log-modules", mask.ErrorMessage());
               o.launch.logModules = *mask;
           },
           "Override the logging mask of the debug lines, e.g. 0xff (for testers)")
        ->type_name("MASK");
    cli.add_option_function<std::string>(
           "--log-level",
           [&o](const std::string& text) {
               auto level = ParseLogLevel(text);
               if (!level) throw CLI::ValidationError("--log-level", level.ErrorMessage());
               o.logLevel = *level;
           },
           "Lowest level written to the log: debug, info, warning or error (default: info)")
        ->type_name("LEVEL");
    cli.add_flag("--verbose", o.verbose,
                 "Show every log line on the terminal (by default only warnings and errors; "
                 "log.txt in the data folder keeps them all)");
    cli.add_option_function<std::int64_t>(
           "--clock-offset",
           [&o](std::int64_t seconds) {
               // A hundred years either way keeps every time the save writes in range.
               constexpr std::int64_t Limit = 100LL * 366 * 24 * 3600;
               // Limit is 3162240000 seconds, counting 366 days a year, which is too large for a
               // signed 32-bit integer. A negative offset sets the clock back.
               if (seconds < -Limit || seconds > Limit) {
                   throw CLI::ValidationError("--clock-offset", "must be within 100 years");
               }
               o.launch.clockOffsetSeconds = seconds;
           },
           "Run the game's UTC clock SECONDS ahead (lives recovery, the time a life was lost); "
           "frames and timers are unchanged")
        ->type_name("SECONDS");
    cli.add_option("--preview-level", o.launch.previewLevel,
                   "Play level N (as numbered in the game, from 1) on its own")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(1, 1000000)).description(""));
    // The name is not checked during parsing; Runtime::Begin looks it up before SDL starts and
    // lists the known scenes if there is no match.
    cli.add_option("--scene", o.scene, "Start this scene by name instead of the usual one")
        ->type_name("NAME");
    cli.add_flag("--console", o.launch.consoleEnabled,
                 "Let testers open the debug console (` or F1, or a three-finger tap)");
    cli.add_option("--frame-stats", o.frameStatsPath,
                   "Write every frame's times to FILE (CSV) and summarize them at exit")
        ->type_name("FILE");
    cli.add_option("--analytics-endpoint", o.analyticsEndpoint,
                   "Upload the three analytics services' events to URL (each adds its own "
                   "path), e.g. a collector started with tools/analytics-sink")
        ->check(CLI::Validator(
            [](std::string& url) -> std::string {
                // Searching backwards from position 0 can match only at the very start, which
                // makes this a prefix test. It is case-sensitive.
                if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return "";
                return "an http:// or https:// URL";
            },
            ""))
        ->type_name("URL");
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    const SceneRegistry& scenes) {
    CLI::App cli{"Spot the Difference: find every difference between two pictures."};
    cli.get_formatter()->column_width(34);
    AddOptions(cli, options);
    scenes.AddOptions(cli);
    // The scene names are known only through the registry, so the help text is replaced here.
    // AddOptions must have run first, since get_option throws for an option that is not
    // registered.
    cli.get_option("--scene")->description(fmt::format(
        "Start this scene by name instead of the usual one ({})", fmt::join(scenes.Names(), ", ")));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print and succeed; every other refusal is bad input.
        const int code = cli.exit(e);
        // The parser has its own nonzero code for each kind of error; they are all folded into
        // ExitFailure.
        return code == 0 ? ExitOk : ExitFailure;
    }
    // Starts at 1 to skip the program's name and appends, so commandLine should be empty on entry.
    // Arguments are joined by single spaces without quoting: "--seed" and "7" become "--seed 7".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) options.commandLine += ' ';
        options.commandLine += argv[i];
    }
    return std::nullopt;
}

}  // namespace App
