# Entry points of the build.  Release binaries go to build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all release run test debug debug-test sanitize sanitize-test tsan tsan-test bench perft speed speed-windows windows windows-test install package fuzz fuzz-long clean

all: release

CONFIGURE_RELEASE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

release:
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j $(JOBS)

# Only the engine (with the profile its optimised build is trained on), not
# the tests, before it starts.
run:
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j $(JOBS) --target tarquen
	cd $(BUILD) && ./tarquen

test: release
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

debug:
	cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build-debug -j $(JOBS)

debug-test: debug
	cd build-debug && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARQUEN_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)

sanitize-test: sanitize
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE slow

# The searches with several threads under ThreadSanitizer (optimised, so
# that they reach some depth): the thread tests and protocol sessions.
tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQUEN_TSAN=ON >/dev/null
	cmake --build build-tsan -j $(JOBS)

tsan-test: tsan
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:exitcode=66 ctest --output-on-failure -j $(JOBS) -L threads

bench: release
	$(BUILD)/tarquen-bench search

perft: release
	$(BUILD)/tarquen-bench perft 6

# Speed from interleaved runs on one processor: bench nodes per second against
# SPEED_AGAINST (default: the last release tag, else 0d37dbf; built into
# build-speed/), perft time against Stockfish, nodes per second against
# Fairy-Max; minimum, median and maximum of SPEED_RUNS runs each.
SPEED_AGAINST ?=
SPEED_RUNS ?= 5
speed: release
	python3 tools/speed.py --build $(BUILD) --runs $(SPEED_RUNS) $(if $(SPEED_AGAINST),--against $(SPEED_AGAINST))

clean:
	rm -rf build build-debug build-sanitize build-tsan build-windows build-fuzz build-speed

# Windows console programs (tarquen.exe, tarquen-bench.exe), cross-compiled
# with mingw-w64 and statically linked, into build-windows/.
WINDOWS_BUILD ?= build-windows

windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The search bench of the Windows build under wine against SPEED_AGAINST's,
# cross-compiled the same way (into build-speed/<commit>/build-windows/).
speed-windows: windows
	python3 tools/speed.py --windows $(WINDOWS_BUILD) --runs $(SPEED_RUNS) $(if $(SPEED_AGAINST),--against $(SPEED_AGAINST))

# The protocol transcripts against tarquen.exe under wine.
windows-test: release
	cd $(BUILD) && ctest --output-on-failure -L windows

# DESTDIR is honoured as usual: make install DESTDIR=/tmp/root PREFIX=/usr
install: release
	cmake --install $(BUILD) --prefix $(PREFIX)

package: release
	cd $(BUILD) && cpack -G DEB

# Fuzzing with libFuzzer (clang 14), a target per input grammar: the xboard
# command loop, the UCI side, the settings file, the FEN and edit set-ups,
# and the differential check of the set-up paths.  "make fuzz" is the bounded
# run of CI, FUZZ_SECONDS shared by the targets; "make fuzz-long" runs
# FUZZ_LONG_SECONDS.  The build keeps the debug build's checks (optimised),
# except the whole-position check after every move, which the targets make
# whenever the engine reads a line.
.PHONY: fuzz-build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 90
FUZZ_LONG_SECONDS ?= 3600
FUZZ_TARGETS ?= xboard uci settings setup differential
FUZZ_CXX ?= $(shell command -v clang++-14 || command -v clang++)

fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g" \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DTARQUEN_FUZZ=ON -DTARQUEN_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix tarquen-fuzz-,$(FUZZ_TARGETS))

fuzz: fuzz-build
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-long: fuzz-build
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_LONG_SECONDS) $(FUZZ_TARGETS)
