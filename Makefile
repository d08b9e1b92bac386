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
GUI_PACKAGES  := qt6-base-dev qt6-qpa-plugins
TEST_PACKAGES := $(RUN_PACKAGES) $(GUI_PACKAGES) libgtest-dev libgmock-dev
# An optional test: ImageMagick's identify checks zq bmp's pictures (skipped
# without it); `make test-all` installs it.
OPTIONAL_TEST_PACKAGES := imagemagick
BENCH_PACKAGES := $(TEST_PACKAGES) libbenchmark-dev xxd binutils time
FUZZ_PACKAGES  := $(RUN_PACKAGES) clang libclang-rt-14-dev

.PHONY: all deps configure build run test test-all bench sanitize fuzz clean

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

FULL_OPTIONS := -DZQ_TESTS=ON -DZQ_GUI=ON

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
	@[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Coverage-guided fuzzing (libFuzzer, clang): every target for FUZZ_SECONDS, seeded from examples/.
FUZZ_SECONDS ?= 60

fuzz:
	$(call install-missing,$(FUZZ_PACKAGES))
	@[ -f build-fuzz/build.ninja ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZQ_FUZZ=ON -DZQ_TESTS=OFF -DZQ_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/seeds.sh build-fuzz/corpus
	@mkdir -p build-fuzz/artifacts; for f in build-fuzz/fuzz/fuzz_*; do \
	  t=$${f##*/fuzz_}; echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  "$$f" build-fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=build-fuzz/artifacts/$$t- -print_final_stats=1 > build-fuzz/artifacts/$$t.log 2>&1; \
	  rc=$$?; tail -n 12 build-fuzz/artifacts/$$t.log; [ $$rc = 0 ] || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-bench build-asan

# The programs, icons and desktop entry under PREFIX (default /usr/local).
PREFIX ?= /usr/local
.PHONY: install
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
