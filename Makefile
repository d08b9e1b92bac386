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

.PHONY: all deps configure build run test bench sanitize fuzz soak clean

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

# Coverage-guided fuzzing (libFuzzer, clang): every target for FUZZ_SECONDS, seeded from examples/.
FUZZ_SECONDS ?= 60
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
	  -DZQ_FUZZ=ON -DZQ_TESTS=OFF -DZQ_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/seeds.sh build-fuzz/corpus
	@mkdir -p build-fuzz/artifacts; for f in build-fuzz/fuzz/fuzz_*; do \
	  t=$${f##*/fuzz_}; echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  "$$f" build-fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=build-fuzz/artifacts/$$t- -print_final_stats=1 > build-fuzz/artifacts/$$t.log 2>&1; \
	  rc=$$?; tail -n 12 build-fuzz/artifacts/$$t.log; [ $$rc = 0 ] || exit 1; \
	done

# Reads and writes through zq against zqsim with faults switched on at random, for
# SOAK_MINUTES (SOAK_SEED repeats a run); not part of `make test`.
SOAK_MINUTES ?= 30
SOAK_SEED ?=

soak: deps
	@[ -f build-soak/build.ninja ] || cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZQ_SOAK=ON -DZQ_TESTS=OFF -DZQ_GUI=OFF
	cmake --build build-soak -j $(JOBS) --target zq-soak
	./build-soak/zq-soak --minutes $(SOAK_MINUTES) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

clean:
	rm -rf $(BUILD) build-bench build-asan build-soak

# The programs, icons and desktop entry under PREFIX (default /usr/local).
PREFIX ?= /usr/local
.PHONY: install
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
