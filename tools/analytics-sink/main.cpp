// analytics-sink: a loopback collector for the game's analytics uploads. Point a build at it
// with `spotdiff --analytics-endpoint http://127.0.0.1:PORT`; it prints every event it takes.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "tools/analytics-sink/Collector.h"

namespace {

// The one thing the signal handler and the waiting loop in main share; a handler may write this
// type.
volatile std::sig_atomic_t stopRequested = 0;

// Sets a flag and nothing more, since locking, printing or joining a thread is not allowed in a
// signal handler. The loop in main sees it within about 100 ms.
void OnSignal(int) {
    stopRequested = 1;
}

}  // namespace

// Returns 0 after a normal stop or --help, and 1 for bad arguments or a port it cannot listen on.
int main(int argc, char** argv) {
    CLI::App app{
        "Takes the three analytics services' uploads on 127.0.0.1, checks their shape, "
        "answers with a chosen status and prints what it received."};
    int port = 0;
    int status = 200;
    std::vector<int> first;
    std::optional<int> retryAfter;
    // Stays empty unless given, so "--max-events 0" is a real limit and not the same as no option.
    std::optional<std::size_t> maxEvents;
    bool quiet = false;
    int delayMs = 0;
    std::optional<std::string> devKey;
    app.add_option("--port", port, "port on 127.0.0.1 (0: any free one)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--status", status, "status to answer")->check(CLI::Range(100, 599));
    app.add_option("--first", first, "statuses for the first requests, before --status")
        ->check(CLI::Range(100, 599));
    app.add_option("--retry-after", retryAfter, "Retry-After seconds sent with 429 and 503");
    app.add_option("--max-events", maxEvents, "answer 413 to batches with more events");
    app.add_option("--delay-ms", delayMs, "answer each request only after this long")
        ->check(CLI::Range(0, 600000));
    app.add_option("--appsflyer-dev-key", devKey, "check AppsFlyer's signatures with this key");
    app.add_flag("--quiet", quiet, "print one line per request, not every event");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error; its various error codes all become 1.
        return app.exit(e) == 0 ? 0 : 1;
    }

    AnalyticsSink::Collector collector;
    // All settings are made before Start so that they hold from the first request on.
    collector.Answer(first, status);
    collector.SetRetryAfter(retryAfter);
    collector.SetMaxEvents(maxEvents);
    collector.SetDelay(std::chrono::milliseconds(delayMs));
    collector.SetAppsFlyerDevKey(devKey);
    // The listener can run on several server threads at once; without this lock the lines of two
    // requests could mix.
    std::mutex printing;
    collector.OnRequest([&](const AnalyticsSink::Collector::Request& request) {
        std::lock_guard lock(printing);
        std::cout << request.service << " " << request.path << " answered " << request.answered
                  << " (" << request.events << " events, " << request.bytes << " bytes)";
        if (!request.problem.empty()) std::cout << ": " << request.problem;
        std::cout << "\n";
        // Refused bodies are not printed, as they may not even be JSON. Well-shaped ones are, even
        // when answered with an error status.
        if (!quiet && request.problem.empty()) {
            const nlohmann::json* list = nullptr;
            if (request.body.contains("events")) list = &request.body["events"];
            if (request.body.contains("custom_events")) list = &request.body["custom_events"];
            if (list) {
                for (const auto& event : *list) std::cout << "  " << event.dump() << "\n";
            } else {
                // A body with neither list, such as an AppsFlyer event, is printed whole.
                std::cout << "  " << request.body.dump() << "\n";
            }
        }
        std::cout.flush();
    });
    if (collector.Start(port) == 0) {
        std::cerr << "analytics-sink: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Until these lines run, either signal ends the process in the default way.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With --port 0 this is where the chosen port can be read; endl flushes it at once, also into
    // a pipe.
    std::cout << "listening on " << collector.BaseUrl() << std::endl;
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stopped here and not left to the destructor: `printing` is declared after the collector, so
    // it is destroyed first, while the listener could still be using it.
    collector.Stop();
    return 0;
}
