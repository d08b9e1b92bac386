# Two commands matter to users: `make run` and `make test`. Each installs what it
# needs and is missing from Debian's packages first (nothing is asked of apt when
# everything is there; NO_DEPS=1 skips the step always), then configures and
# builds with CMake/Ninja.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What each target uses. `make run` builds zq alone; `make test` builds and runs
# everything, the window included.
RUN_PACKAGES  := cmake ninja-build g++
GUI_PACKAGES  := qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
TEST_PACKAGES := $(RUN_PACKAGES) $(GUI_PACKAGES) libgtest-dev libgmock-dev
# An optional test: ImageMagick's identify checks zq bmp's pictures (skipped
# without it); `make test-all` installs it.
OPTIONAL_TEST_PACKAGES := imagemagick
BENCH_PACKAGES := $(TEST_PACKAGES) libbenchmark-dev xxd binutils time
FUZZ_PACKAGES  := $(RUN_PACKAGES) clang libclang-rt-14-dev

.PHONY: all deps configure build run test test-all bench sanitize fuzz soak clean format format-check

all: build

# $(call install-missing,PACKAGES): one dpkg-query for all of them; apt-get only
# for those not installed.
define install-missing
	@if [ -n "$(NO_DEPS)" ]; then exit 0; fi; \
	if ! command -v dpkg-query >/dev/null 2>&1; then echo "No dpkg here: install $(strip $(1)) by hand"; exit 0; fi; \
	installed=$$(dpkg-query -W -f='$${Status} $${Package}\n' $(1) 2>/dev/null | awk '/^install ok installed /{print $$4}'); \
	missing=""; for p in $(1); do echo "$$installed" | grep -qx "$$p" || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install-missing,$(TEST_PACKAGES))

# Configures $(BUILD) with the options a target needs ($(1)); cmake runs again
# only when they change.
define configure-with
	@want="$(strip $(1))"; \
	if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/.zq-options 2>/dev/null)" != "$$want" ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $$want && echo "$$want" > $(BUILD)/.zq-options; \
	fi
endef

# WERROR=1 treats every compiler warning as an error, in every build below (CI sets it).
WERROR ?=
WERROR_OPTION := $(if $(WERROR),-DZQ_WERROR=ON,-DZQ_WERROR=OFF)
FULL_OPTIONS := -DZQ_TESTS=ON -DZQ_GUI=ON $(WERROR_OPTION)

configure: deps
	$(call configure-with,$(FULL_OPTIONS))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window with a sample program. Without a display (or when the window cannot start) it says
# so and shows the same sample's listing in the terminal, so the command works on any machine.
# A build that already holds everything is used as it is; otherwise zq and zq-gui alone are built.
RUN_SAMPLE := examples/demo.zqp
run:
	$(call install-missing,$(RUN_PACKAGES) $(GUI_PACKAGES))
	@if [ ! -f $(BUILD)/build.ninja ] || grep -q -- "-DZQ_GUI=OFF" $(BUILD)/.zq-options 2>/dev/null; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZQ_TESTS=OFF -DZQ_GUI=ON && \
	  echo "-DZQ_TESTS=OFF -DZQ_GUI=ON" > $(BUILD)/.zq-options; \
	fi
	cmake --build $(BUILD) -j $(JOBS) --target zq zq-gui
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && ./$(BUILD)/zq-gui $(RUN_SAMPLE); then :; else \
	  echo "zq-gui needs a display (X11 or Wayland); the listing of $(RUN_SAMPLE) instead:"; \
	  ./$(BUILD)/zq show $(RUN_SAMPLE); \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if $(WINDOWS_TOOLS_PRESENT); then $(MAKE) --no-print-directory windows-build-test; \
	else echo "Windows tests skipped: no wine or mingw-w64 cross compiler (make windows-test installs them)"; fi

# Every test with the tools of the optional ones installed too.
test-all:
	$(call install-missing,$(OPTIONAL_TEST_PACKAGES))
	$(MAKE) test

bench:
	$(call install-missing,$(BENCH_PACKAGES))
	@[ -f build-bench/build.ninja ] || cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	bash bench/compare_link.sh build-bench
	bash bench/compare.sh build-bench

# Every test once under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON $(WERROR_OPTION) >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Coverage-guided fuzzing (libFuzzer, clang): every target for FUZZ_SECONDS with
# FUZZ_JOBS processes (-jobs), seeded by fuzz/seeds.sh; one line of figures per target.
# FUZZ_TARGETS narrows the run (e.g. FUZZ_TARGETS="link sim"); FUZZ_RUNS ends a target's
# campaign after that many executions, if that comes before FUZZ_SECONDS. The goal campaign:
# make fuzz FUZZ_SECONDS=1800 FUZZ_JOBS=12 FUZZ_RUNS=10000000
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_RUNS ?=
FUZZ_TARGETS ?=

fuzz:
	$(call install-missing,$(FUZZ_PACKAGES))
	@[ -f build-fuzz/build.ninja ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_OPTION) \
	  -DZQ_FUZZ=ON -DZQ_TESTS=OFF -DZQ_GUI=OFF -DZQ_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/seeds.sh build-fuzz/corpus build-fuzz/fuzz/make_seeds
	@targets="$(FUZZ_TARGETS)"; [ -n "$$targets" ] || targets=$$(cd build-fuzz/fuzz && ls fuzz_* | sed 's/^fuzz_//'); \
	status=0; for t in $$targets; do \
	  bash fuzz/campaign.sh build-fuzz build-fuzz/corpus $$t $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_RUNS) || status=1; \
	done; exit $$status

# The engine, zq and the tests cross-built for Windows with mingw-w64 and run under wine, in a wine
# prefix of their own; zq.exe also reads and writes through a COM port mapped onto zqsim of $(BUILD).
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 wine googletest
WINDOWS_BUILD    ?= build-win
WINDOWS_PREFIX   := $(abspath $(WINDOWS_BUILD))/wineprefix
WINDOWS_TOOLS_PRESENT := command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && command -v wine >/dev/null 2>&1

.PHONY: windows-deps windows-test windows-build-test

windows-deps:
	$(call install-missing,$(WINDOWS_PACKAGES))

windows-test: windows-deps build
	@$(MAKE) --no-print-directory windows-build-test

windows-build-test:
	@$(WINDOWS_CONFIGURE) >/dev/null
	@[ -d $(WINDOWS_PREFIX)/dosdevices ] || WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all wineboot --init >/dev/null 2>&1
	@# One wine server for the whole run: one that quits in a gap between two tests resets the next one.
	@WINEPREFIX=$(WINDOWS_PREFIX) wineserver -p60 || true  # (already running: it stays)
	WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all ctest --output-on-failure -j $(JOBS)

# The window for Windows: Qt 6 base cross-built once from Debian's source package into
# WINDOWS_QT (outside the checkout; a later run finds it there), then zq-gui.exe, the window's
# tests and the installer zq-setup-VERSION.exe against it.
WINDOWS_GUI_PACKAGES := $(WINDOWS_PACKAGES) qt6-base-dev dpkg-dev imagemagick nsis xvfb xauth xdotool
WINDOWS_QT_VERSION = $(shell dpkg-query -W -f='$${Version}' qt6-base-dev 2>/dev/null | sed 's/[+-].*//')
WINDOWS_QT ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/zq/qt6-mingw-$(WINDOWS_QT_VERSION)
WINDOWS_QT_BUILT = $(shell [ -f "$(WINDOWS_QT)/install/.zq-built-from" ] && echo yes)
# WINDOWS_GUI=1 puts the window into the Windows build (and its tests into windows-test); not yet by
# default, as some of the window's tests still fail under wine (README).
WINDOWS_GUI ?=
WINDOWS_GUI_OPTIONS = $(if $(and $(WINDOWS_GUI),$(WINDOWS_QT_BUILT)),-DZQ_GUI=ON -DCMAKE_PREFIX_PATH=$(WINDOWS_QT)/install -DQT_HOST_PATH=/usr,-DZQ_GUI=OFF)
WINDOWS_CONFIGURE = cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(WERROR_OPTION) $(WINDOWS_GUI_OPTIONS) -DZQ_HOST_ZQSIM=$(abspath $(BUILD))/zqsim

.PHONY: windows-gui-deps windows-qt windows-gui

windows-gui-deps:
	$(call install-missing,$(WINDOWS_GUI_PACKAGES))

windows-qt: windows-gui-deps
	bash platform/windows/build-qt.sh $(WINDOWS_QT) $(JOBS)

windows-gui: WINDOWS_GUI = 1
windows-gui: windows-qt
	@$(WINDOWS_CONFIGURE) >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zq zq-gui test_qt zq-setup

# Reads and writes through zq against zqsim with faults switched on at random, for
# SOAK_MINUTES (SOAK_SEED repeats a run); not part of `make test`.
SOAK_MINUTES ?= 30
SOAK_SEED ?=

soak:
	$(call install-missing,$(RUN_PACKAGES))
	@[ -f build-soak/build.ninja ] || cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZQ_SOAK=ON -DZQ_TESTS=OFF -DZQ_GUI=OFF
	cmake --build build-soak -j $(JOBS) --target zq-soak
	./build-soak/zq-soak --minutes $(SOAK_MINUTES) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

clean:
	rm -rf $(BUILD) build-bench build-asan build-soak

# One code format, .clang-format at the top, for Debian 12's clang-format 14 (another version lays
# some lines out otherwise). `make format` rewrites the sources in place; `make format-check`
# changes nothing and fails, naming each file that `make format` would change.
FORMAT_PACKAGES := clang-format-14
CLANG_FORMAT    ?= clang-format-14
FORMAT_DIRS     := core compiler decompiler document link framework app platform sim cli soak fuzz tests bench
FORMAT_FILES     = $(shell find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)

format:
	$(call install-missing,$(FORMAT_PACKAGES))
	@echo "$(CLANG_FORMAT) -i: $(words $(FORMAT_FILES)) files"
	@$(CLANG_FORMAT) -i --style=file $(FORMAT_FILES)

format-check:
	$(call install-missing,$(FORMAT_PACKAGES))
	@out=$$($(CLANG_FORMAT) --dry-run --Werror --style=file $(FORMAT_FILES) 2>&1); status=$$?; \
	files=$$(printf '%s\n' "$$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | uniq); \
	if [ -n "$$files" ]; then \
	  echo "Not formatted as .clang-format says (make format rewrites them):"; printf '  %s\n' $$files; exit 1; \
	fi; \
	if [ $$status -ne 0 ]; then printf '%s\n' "$$out" | head -n 20; exit $$status; fi; \
	echo "format-check: $(words $(FORMAT_FILES)) files formatted"

# The programs, icons and desktop entry under PREFIX (default /usr/local).
PREFIX ?= /usr/local
.PHONY: install
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
