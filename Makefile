# The two commands of the README: `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
ARGS       ?=

.PHONY: play test setup configure game build build-asan fuzz-build fuzz format clean

setup:
	@bash scripts/setup.sh

configure: setup
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The game alone (what `make play` needs); `build` adds every test, tool and benchmark.
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target talvoro

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The sanitizer build reuses the assets baked by the normal build, so it bakes nothing itself.
build-asan: build
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=Debug -DTALVORO_SANITIZE=ON -DTALVORO_BUILD_BENCH=OFF \
	    -DTALVORO_PREBAKED_DIR=$(abspath $(BUILD))/baked
	cmake --build $(ASAN_BUILD) -j $(JOBS)

play: game
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."; \
	  echo "Run it in a virtual display:   xvfb-run -a $(BUILD)/talvoro"; \
	  echo "or without a window at all:    $(BUILD)/talvoro --headless --script FILE"; \
	  exit 1; \
	fi
	$(BUILD)/talvoro $(ARGS)

test: build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets of tests/fuzz, in a clang tree of their own that reuses the baked assets;
# `make fuzz` runs each for FUZZ_SECONDS, side by side, each on its own corpus (seeded from the
# real files) under $(FUZZ_BUILD)/corpus/. A finding stops its run and is kept as a crash-* file.
fuzz-build: build
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVORO_FUZZ=ON -DTALVORO_BUILD_TESTS=OFF -DTALVORO_BUILD_BENCH=OFF \
	    -DTALVORO_PREBAKED_DIR=$(abspath $(BUILD))/baked
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target storage_file_fuzz storage_disk_fuzz atlas_fuzz bitmap_font_fuzz \
	    particle_description_fuzz level_tables_fuzz script_fuzz settings_fuzz

fuzz: fuzz-build
	@bash tests/fuzz/run.sh $(FUZZ_BUILD) $(abspath $(BUILD))/baked $(FUZZ_SECONDS)

# Lays every C++ file out as .clang-format says (CI checks it).
format:
	@bash scripts/check-format.sh --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
