# The game's entry points. `make play` and `make test` set up everything they need.
JOBS ?= $(shell nproc)

.PHONY: play test bench asan tsan clean deps build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/spotdiff

test: build
	@cd build && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done; true

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp ctest --output-on-failure -j $(JOBS)

# Only the code that really runs on several threads (the event bus) is built for this: the
# rest is main-thread code, and the content tools would only race inside cairo, which
# ThreadSanitizer cannot see into.
TSAN_TARGETS = service_host_events_tests

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L tsan

clean:
	rm -rf build build-debug build-asan build-tsan
