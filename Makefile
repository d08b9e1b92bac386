# Two commands matter to users: `make run` and `make test`. Both install what is
# missing from Debian's packages first, then configure and build with CMake/Ninja.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Packages the build and the tests need (binutils and xxd only for `make bench`).
PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev xxd binutils imagemagick
# The window: Qt 6 Widgets and PrintSupport, and the offscreen/X11 platform plugins.
GUI_PACKAGES := qt6-base-dev qt6-qpa-plugins
PACKAGES += $(GUI_PACKAGES)

.PHONY: all deps configure build run test bench sanitize fuzz clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zq show examples/demo.zqp

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@[ -f build-bench/build.ninja ] || cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	bash bench/compare.sh build-bench

# Every test once under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Coverage-guided fuzzing (libFuzzer, clang): every target for FUZZ_SECONDS with
# FUZZ_JOBS processes (-fork), seeded by fuzz/seeds.sh; one line of figures per target.
# FUZZ_TARGETS narrows the run (e.g. FUZZ_TARGETS="link sim").
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
FUZZ_PACKAGES := clang libclang-rt-14-dev

fuzz: deps
	@missing=""; for p in $(FUZZ_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
	@[ -f build-fuzz/build.ninja ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZQ_FUZZ=ON -DZQ_TESTS=OFF -DZQ_GUI=OFF -DZQ_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/seeds.sh build-fuzz/corpus build-fuzz/fuzz/make_seeds
	@targets="$(FUZZ_TARGETS)"; [ -n "$$targets" ] || targets=$$(cd build-fuzz/fuzz && ls fuzz_* | sed 's/^fuzz_//'); \
	status=0; for t in $$targets; do \
	  bash fuzz/campaign.sh build-fuzz build-fuzz/corpus $$t $(FUZZ_SECONDS) $(FUZZ_JOBS) || status=1; \
	done; exit $$status

clean:
	rm -rf $(BUILD) build-bench build-asan
