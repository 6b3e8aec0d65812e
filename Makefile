# The game's entry points. `make play` and `make test` set up everything they need.
JOBS ?= $(shell nproc)
# The compiler cache keys on paths relative to the checkout, so every checkout shares it.
export CCACHE_BASEDIR := $(CURDIR)
# `make fuzz`: seconds per fuzz target, and how many targets run at once.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

# The browser build with threads (1) or without (0); its libraries are built to match.
WEB_THREADS ?= 1
# `make serve-web`: where the browser build is served.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080

.PHONY: play test bench asan tsan fuzz fuzz-build clean deps build format format-check web web-deps \
        serve-web

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/spotdiff

# The format check, the build (warnings are errors), the tests (the browser build's among them,
# in headless Chromium), then every fuzz target over its corpus once, so a crash found once
# stays a regression case.
test: format-check build fuzz-build web
	@cd build && ctest --output-on-failure -j $(JOBS)
	@fuzz/run --regress build-fuzz

# Our sources against .clang-format (see scripts/check-format); `make format` fixes them.
format-check:
	@scripts/check-format

format:
	@scripts/check-format --fix

# The game for the browser, as a static site in build-web/: its libraries come from Debian's
# source packages (built once, then from the cache), its content from the desktop build.
web-deps: deps
	@scripts/build-web-deps --jobs $(JOBS) $(if $(filter 1,$(WEB_THREADS)),--threads)

web: build web-deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve-web:
	@tests/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT) build-web

# The libFuzzer targets of fuzz/, built by clang with the address and undefined-behaviour
# sanitizers into build-fuzz/.
fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run --seconds $(FUZZ_SECONDS) build-fuzz

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@missed=""; for b in build/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] || continue; \
		"$$b" || missed="$$missed $$(basename $$b)"; done; \
		if [ -n "$$missed" ]; then echo "Goals missed or runs failed:$$missed"; exit 1; fi

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp ctest --output-on-failure -j $(JOBS)

# Only the code that really runs on several threads (the event bus, the analytics hand-over,
# the save writer) is built for this: the rest is main-thread code, and the content tools
# would only race inside cairo, which ThreadSanitizer cannot see into.
TSAN_TARGETS = service_host_events_tests analytics_clients_tests engine_save_writer_tests

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L tsan

clean:
	rm -rf build build-debug build-asan build-tsan build-fuzz build-web
