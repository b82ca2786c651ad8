# The two commands of the README: `make run` and `make test`. Each first sees
# to the Debian packages it needs (see "Set-up" below).
BUILD      := build
ASAN_BUILD := build-asan
DEB_BUILD  := build-deb
# `make install` puts the programs under PREFIX, below DESTDIR when given.
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)
CMAKE_FLAGS ?=

# ---- Set-up ----------------------------------------------------------------
# The Debian packages of the set-up, one a line: the package, then after "/"
# what needs it (build: the programs and `make run`; test: `make test`;
# bench: `make bench`), then why. The programs build with a compiler, CMake,
# make, libarchive, zlib and cairo.
DEB_PACKAGES += cmake/build            # configures the build
DEB_PACKAGES += g++/build              # the C++20 compiler, with the sanitizer libraries
DEB_PACKAGES += make/build             # runs this file
DEB_PACKAGES += pkg-config/build       # finds libarchive, cairo and libtinfo
DEB_PACKAGES += libarchive-dev/build   # the backup archives of the rentora command and the closing
DEB_PACKAGES += zlib1g-dev/build       # zlib's crc32(): the checks of the journal RENTORA.JNL
DEB_PACKAGES += libcairo2-dev/build    # cairo: the pages of the PDF printer destination
DEB_PACKAGES += fonts-dejavu-core/build # DejaVu Sans Mono, the font embedded in those pages
DEB_PACKAGES += libncurses-dev/build   # libtinfo: the terminal's capabilities from terminfo (bce)
DEB_PACKAGES += libgtest-dev/test      # GoogleTest: the unit, dialogue and end-to-end tests
DEB_PACKAGES += poppler-utils/test     # pdfinfo, pdftotext, pdffonts: the PDF destination's tests
DEB_PACKAGES += locales/test           # locale sources: a Latin-1 locale made with localedef for the terminal tests
DEB_PACKAGES += mandoc/test            # mandoc -T lint: the manual pages' test
DEB_PACKAGES += groff-base/test        # groff -wall: the manual pages render without warnings, as man shows them
DEB_PACKAGES += bash-completion/test   # the completion's test runs it with bash-completion's own functions
DEB_PACKAGES += libbenchmark-dev/bench # Google Benchmark: the posting benchmarks
DEB_PACKAGES += libgtest-dev/bench     # the real-program benchmark reads the screen with the tests' terminal emulator
DEB_PACKAGES += dpkg-dev/deb           # dpkg-shlibdeps: the package's dependencies from its binaries' libraries
DEB_PACKAGES += file/deb               # CPack finds the binaries to give dpkg-shlibdeps with it

packages_for = $(patsubst %/$(1),%,$(filter %/$(1),$(strip $(DEB_PACKAGES))))
BUILD_NEEDS := $(call packages_for,build)
TEST_NEEDS  := $(BUILD_NEEDS) $(call packages_for,test)
BENCH_NEEDS := $(BUILD_NEEDS) $(call packages_for,bench)
DEB_NEEDS   := $(BUILD_NEEDS) $(call packages_for,deb)

# $(call need,PACKAGES): goes on when every package is installed. A missing
# one is installed with apt-get when this runs as root; otherwise make stops
# with the one command to run. Without dpkg (not Debian) nothing is checked.
define need
@missing=""; \
if command -v dpkg-query >/dev/null 2>&1; then \
  for p in $(1); do \
    dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
  done; \
fi; \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
    echo "Installing the missing Debian packages:$$missing"; \
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q$$missing || exit 1; \
  else \
    echo "Missing Debian packages:$$missing"; \
    echo "Install them with this command, then run make again:"; \
    echo "  sudo apt-get install$$missing"; \
    exit 1; \
  fi; \
fi
endef

.PHONY: all build programs build-with-tests asan run setup test test-fast bench format clean \
        setup-build setup-test setup-bench setup-deb install uninstall deb deb-test

all: build

setup-build:
	$(call need,$(BUILD_NEEDS))
setup-test:
	$(call need,$(TEST_NEEDS))
setup-bench:
	$(call need,$(BENCH_NEEDS))
setup-deb:
	$(call need,$(DEB_NEEDS))

# ---- Builds ----------------------------------------------------------------
# RENTORA_TESTS: ON needs GoogleTest, AUTO builds the tests when it is there.
configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
  $(1) $(CMAKE_FLAGS) >/dev/null

# Everything that can be built here: the programs, and the tests and
# benchmarks when their libraries are installed.
build: setup-build
	$(call configure)
	cmake --build $(BUILD) -j $(JOBS)

# The programs and the office generator only: everything the README's
# examples call after `make run`.
PROGRAMS := rentormn catsetup rentora make_sample_office
programs: setup-build
	$(call configure)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

asan: setup-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRENTORA_SANITIZE=ON -DRENTORA_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# A sample office is written into ./data the first time.
data: | programs
	$(BUILD)/make_sample_office data

run: programs data
	$(BUILD)/rentormn data

setup: programs data
	$(BUILD)/catsetup data

# ---- Installing ------------------------------------------------------------
# CMake's install rules (cmake/install.cmake): the three programs, their
# manual pages, the README and the decisions, the completion of rentora.
# `make uninstall` (with the same DESTDIR) removes what the last
# `make install` wrote, as listed in $(BUILD)/install_manifest.txt.
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -P cmake/uninstall.cmake $(BUILD)/install_manifest.txt

# The Debian package rentora_VERSION_ARCH.deb, built by CPack in a build of
# its own without the tests.
deb: setup-deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENTORA_TESTS=OFF \
	  -DRENTORA_BENCHMARKS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/rentora_*.deb

# The package's contents, unpacked into a scratch root and run from there.
deb-test: deb
	sh tests/install/deb_test.sh $(DEB_BUILD)

# The normal build with its tests.
build-with-tests: setup-test
	$(call configure,-DRENTORA_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)

# Every test, in the normal build and in the sanitizer (ASan + UBSan) build.
test: build-with-tests asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The normal build's tests only.
test-fast: build-with-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The library benchmarks, then the real programs in a pseudo-terminal
# against their floors; BENCH_FLAGS goes to the second, for example
# BENCH_FLAGS="--against /path/to/another/build" to compare two builds.
BENCH_FLAGS ?=
bench: setup-bench build
	$(BUILD)/rentora_bench
	$(BUILD)/rentora_program_bench $(BENCH_FLAGS)

format:
	find common domain rentormn catsetup rentora tools tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD)
