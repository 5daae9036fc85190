# Entry points of the build.  Release binaries go to build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all release run test debug debug-test sanitize sanitize-test bench perft windows windows-test install package fuzz fuzz-long clean

all: release

release:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: release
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

bench: release
	$(BUILD)/tarquen-bench search

perft: release
	$(BUILD)/tarquen-bench perft 6

clean:
	rm -rf build build-debug build-sanitize build-windows build-fuzz
