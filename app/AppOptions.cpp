#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace App {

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
    if (first.empty() || second.empty() || a.ec != std::errc{} ||
        a.ptr != first.data() + first.size() || b.ec != std::errc{} ||
        b.ptr != second.data() + second.size()) {
        return R::Failure("window size '" + std::string(text) +
                          "' is not WIDTHxHEIGHT, e.g. 540x960");
    }
    if (w < 90 || h < 160 || w > 16384 || h > 16384) {
        return R::Failure("window size '" + std::string(text) +
                          "' is out of range (at least 90x160, at most 16384 a side)");
    }
    return std::pair{w, h};
}

Engine::Result<std::uint32_t> ParseMask(std::string_view text) {
    using R = Engine::Result<std::uint32_t>;
    int base = 10;
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) {
        base = 2;
        digits.remove_prefix(2);
    }
    std::uint32_t value = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) {
        return R::Failure("logging mask '" + std::string(text) +
                          "' is not a number (decimal, 0x... or 0b...)");
    }
    return value;
}

void AddOptions(CLI::App& cli, AppOptions& o) {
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
                   "up, key, screenshot, quit)")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    cli.add_option_function<double>(
           "--fixed-dt",
           [&o](double dt) {
               // Frames carry their time as a float, and a step too small to add up would never
               // reach a script's next wait: 1e-300 passes "above 0" but is 0 as a float.
               if (!(dt >= MinFixedDt && dt <= 1)) {
                   throw CLI::ValidationError(
                       "--fixed-dt", fmt::format("must be at least {} (above 0) and at most 1 second",
                                                 MinFixedDt));
               }
               o.fixedDt = dt;
           },
           "Advance every frame by exactly SECONDS of game time (headless: as fast as possible)")
        ->type_name("SECONDS");
    cli.add_option_function<std::uint64_t>(
           "--seed", [&o](std::uint64_t seed) { o.seed = seed; },
           "Seed of the random source, to replay a run (default: from the clock, logged)")
        ->type_name("N");
    cli.add_option_function<std::string>(
           "--window",
           [&o](const std::string& text) {
               auto size = ParseWindowSize(text);
               if (!size) throw CLI::ValidationError("--window", size.ErrorMessage());
               o.windowWidth = size->first;
               o.windowHeight = size->second;
           },
           "Window size in points (default: 540x960)")
        ->type_name("WxH");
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
    cli.add_option("--preview-level", o.launch.previewLevel,
                   "Play level N (as numbered in the game, from 1) on its own")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--scene", o.scene, "Start this scene by name instead of the usual one")
        ->type_name("NAME");
}

}  // namespace App
