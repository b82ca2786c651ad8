# The two commands of the README: `make run` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)
CMAKE_FLAGS ?=
# Debian packages of the build (README, Dependencies); the rentora command
# needs libarchive-dev and pkg-config.
RENTORA_TOOL_PACKAGES := libarchive-dev pkg-config

.PHONY: all build asan run setup test test-fast bench format clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRENTORA_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# A sample office is written into ./data the first time.
data: | build
	$(BUILD)/make_sample_office data

run: build data
	cd data && ../$(BUILD)/rentormn

setup: build data
	cd data && ../$(BUILD)/catsetup

# Every test, in the normal build and in the sanitizer (ASan + UBSan) build.
test: build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The normal build's tests only.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/rentora_bench

format:
	find common rentormn catsetup rentora tools tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
