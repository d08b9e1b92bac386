# Two commands matter to users: `make run` and `make test`. Each installs what it
# needs and is missing from Debian's packages first (nothing is asked of apt when
# everything is there; NO_DEPS=1 skips the step always), then configures and
# builds with CMake/Ninja. Every build folder is configured from one of the presets in
# CMakePresets.json, always through $(call configure,...) below.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What each target uses. `make run` builds zq alone; `make test` builds and runs
# everything, the window included.
# PNG pictures of the screen (zq bmp -o NAME.png, the window's Save As) by libpng; zq lsp
# reads and writes its messages as JSON through nlohmann-json.
PICTURE_PACKAGES := libpng-dev
LSP_PACKAGES  := nlohmann-json3-dev
RUN_PACKAGES  := cmake ninja-build g++ $(PICTURE_PACKAGES) $(LSP_PACKAGES)
GUI_PACKAGES  := qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
# The editors whose own clients the language server's tests drive.
EDITOR_TEST_PACKAGES := neovim emacs-nox elpa-eglot
TEST_PACKAGES := $(RUN_PACKAGES) $(GUI_PACKAGES) libgtest-dev libgmock-dev $(EDITOR_TEST_PACKAGES)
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

# WERROR=1 treats every compiler warning as an error, in every build below (CI sets it).
WERROR ?=
WERROR_OPTION := $(if $(WERROR),-DZQ_WERROR=ON,-DZQ_WERROR=OFF)

# $(call configure,PRESET,FOLDER,OPTIONS): the one way a build folder is configured: cmake with
# the preset PRESET of CMakePresets.json into FOLDER, with WERROR and OPTIONS. The one rule for
# when: cmake runs again whenever the folder has no build or was last configured otherwise (another
# preset, WERROR or option), and the record of it is written only after cmake succeeded.
define configure
	@want="--preset $(strip $(1)) -B $(strip $(2)) $(WERROR_OPTION) $(strip $(3))"; \
	if [ ! -f $(2)/build.ninja ] || [ "$$(cat $(2)/.zq-configure 2>/dev/null)" != "$$want" ]; then \
	  rm -f $(2)/.zq-configure; \
	  echo "cmake $$want"; cmake $$want && echo "$$want" > $(2)/.zq-configure; \
	fi
endef

configure: deps
	$(call configure,dev,$(BUILD),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window with a sample program. Without a display (or when the window cannot start) it says
# so and shows the same sample's listing in the terminal, so the command works on any machine.
# A build that already holds everything is used as it is; otherwise zq and zq-gui alone are built.
RUN_SAMPLE := examples/demo.zqp
run:
	$(call install-missing,$(RUN_PACKAGES) $(GUI_PACKAGES))
	$(call configure,$(if $(shell grep -qs -- '^--preset dev ' $(BUILD)/.zq-configure && echo dev),dev,run),$(BUILD),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))
	cmake --build $(BUILD) -j $(JOBS) --target zq zq-gui
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && ./$(BUILD)/zq-gui $(RUN_SAMPLE); then :; else \
	  echo "zq-gui needs a display (X11 or Wayland); the listing of $(RUN_SAMPLE) instead:"; \
	  ./$(BUILD)/zq show $(RUN_SAMPLE); \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if $(WINDOWS_TOOLS_PRESENT); then \
	  echo "Windows tests: the same tests cross-built with mingw-w64 and run under wine, in $(WINDOWS_BUILD)"; \
	  $(MAKE) --no-print-directory windows-build-test; \
	else echo "Windows tests skipped: no wine or mingw-w64 cross compiler (make windows-test installs them)"; fi

# Every test with the tools of the optional ones installed too.
test-all:
	$(call install-missing,$(OPTIONAL_TEST_PACKAGES))
	$(MAKE) test

bench:
	$(call install-missing,$(BENCH_PACKAGES))
	$(call configure,bench,build-bench)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	bash bench/compare_link.sh build-bench
	bash bench/compare.sh build-bench

# Every test once under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	$(call configure,asan,build-asan)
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
	$(call configure,fuzz,build-fuzz)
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
	$(call configure,windows,$(WINDOWS_BUILD),$(WINDOWS_OPTIONS))
	@[ -d $(WINDOWS_PREFIX)/dosdevices ] || WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all wineboot --init >/dev/null 2>&1
	@# One wine server for the whole run: one that quits in a gap between two tests resets the next one.
	@WINEPREFIX=$(WINDOWS_PREFIX) wineserver -p60 || true  # (already running: it stays)
	WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all ctest --output-on-failure -j $(JOBS)

# The window for Windows: Qt 6 base cross-built once from Debian's source package into
# WINDOWS_QT (outside the checkout; a later run finds it there), then zq-gui.exe, the window's
# tests and the installer zq-setup-VERSION.exe against it.
WINDOWS_GUI_PACKAGES := $(WINDOWS_PACKAGES) qt6-base-dev dpkg-dev imagemagick nsis xvfb xauth xdotool fonts-dejavu-core
WINDOWS_QT_VERSION = $(shell dpkg-query -W -f='$${Version}' qt6-base-dev 2>/dev/null | sed 's/[+-].*//')
WINDOWS_QT ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/zq/qt6-mingw-$(WINDOWS_QT_VERSION)
# The engine's Windows build (windows-test, make test) leaves the window out: it needs no Qt, and
# the window's tests run with the window's build below.
WINDOWS_OPTIONS = -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZQ_GUI=OFF -DZQ_HOST_ZQSIM=$(abspath $(BUILD))/zqsim

.PHONY: windows-gui-deps windows-qt windows-gui

windows-gui-deps:
	$(call install-missing,$(WINDOWS_GUI_PACKAGES))

windows-qt: windows-gui-deps
	bash platform/windows/build-qt.sh $(WINDOWS_QT) $(JOBS)

# In a build folder of its own, so that the engine's Windows build beside it stays as it is: every
# Windows test under wine, the window's among them, the installer installed, the window started and
# both taken away, and the window's file types in the registry read back. The serial test drives
# the zqsim of $(BUILD), built first.
WINDOWS_GUI_BUILD ?= build-win-gui
WINDOWS_GUI_PREFIX := $(abspath $(WINDOWS_GUI_BUILD))/wineprefix
windows-gui: windows-qt configure
	cmake --build $(BUILD) -j $(JOBS) --target zqsim
	$(call configure,windows,$(WINDOWS_GUI_BUILD),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZQ_GUI=ON \
	  -DCMAKE_PREFIX_PATH=$(WINDOWS_QT)/install -DQT_HOST_PATH=/usr -DZQ_HOST_ZQSIM=$(abspath $(BUILD))/zqsim)
	@[ -d $(WINDOWS_GUI_PREFIX)/dosdevices ] || WINEPREFIX=$(WINDOWS_GUI_PREFIX) WINEDEBUG=-all wineboot --init >/dev/null 2>&1
	@WINEPREFIX=$(WINDOWS_GUI_PREFIX) wineserver -p60 || true  # one wine server for the whole run, as above
	WINEPREFIX=$(WINDOWS_GUI_PREFIX) WINEDEBUG=-all cmake --build $(WINDOWS_GUI_BUILD) -j $(JOBS)
	cd $(WINDOWS_GUI_BUILD) && WINEPREFIX=$(WINDOWS_GUI_PREFIX) WINEDEBUG=-all ctest --output-on-failure -j $(JOBS)

# Reads and writes through zq against zqsim with faults switched on at random, for
# SOAK_MINUTES (SOAK_SEED repeats a run); not part of `make test`.
SOAK_MINUTES ?= 30
SOAK_SEED ?=

soak:
	$(call install-missing,$(RUN_PACKAGES))
	$(call configure,soak,build-soak)
	cmake --build build-soak -j $(JOBS) --target zq-soak
	./build-soak/zq-soak --minutes $(SOAK_MINUTES) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

# The VS Code extension (editors/vscode) tried in code-server through Chromium. code-server and
# playwright-core come from npm into CODE_SERVER_DIR, outside the checkout; code-server's native
# modules are built there, hence the -dev packages. `make test` runs the same test, skipping it
# until this has installed them once.
CODE_SERVER_DIR ?= $(HOME)/.cache/zq/code-server
VSCODE_TEST_PACKAGES := nodejs chromium ripgrep python3 make pkg-config libkrb5-dev libxkbfile-dev libsecret-1-dev
.PHONY: vscode-test
vscode-test: build
	$(call install-missing,$(VSCODE_TEST_PACKAGES))
	tools/install-code-server.sh $(CODE_SERVER_DIR) $(CURDIR)
	cd $(BUILD) && ZQ_CODE_SERVER_DIR=$(CODE_SERVER_DIR) ctest --output-on-failure -R '^LspVsCode[.]'

# Every folder that the targets above configure (the fuzz corpus and the wine prefix live in theirs).
clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz build-soak $(WINDOWS_BUILD) $(WINDOWS_GUI_BUILD) build-package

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

# Debian packages zq and zq-gui from this tree (make package: dpkg-buildpackage in a copy under
# build-package/, then lintian, desktop-file-validate, appstreamcli and the udev rule's check), and
# both installed by apt on a fresh Debian 12 made by debootstrap (make package-test, as root).
PACKAGE_PACKAGES      := $(RUN_PACKAGES) qt6-base-dev debhelper dpkg-dev lintian desktop-file-utils appstream
PACKAGE_TEST_PACKAGES := debootstrap imagemagick
.PHONY: package package-test
package:
	$(call install-missing,$(PACKAGE_PACKAGES))
	JOBS=$(JOBS) tools/package.sh build-package

package-test: package
	$(call install-missing,$(PACKAGE_TEST_PACKAGES))
	$(SUDO) tools/package-test.sh build-package
