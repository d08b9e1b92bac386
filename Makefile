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
	@if $(WINDOWS_TOOLS_PRESENT); then $(MAKE) --no-print-directory windows-build-test; \
	else echo "Windows tests skipped: no wine or mingw-w64 cross compiler (make windows-test installs them)"; fi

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

# The engine, zq and the tests cross-built for Windows with mingw-w64 and run under wine, in a wine
# prefix of their own; zq.exe also reads and writes through a COM port mapped onto zqsim of $(BUILD).
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 wine googletest
WINDOWS_BUILD    ?= build-win
WINDOWS_PREFIX   := $(abspath $(WINDOWS_BUILD))/wineprefix
WINDOWS_TOOLS_PRESENT := command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && command -v wine >/dev/null 2>&1

.PHONY: windows-deps windows-test windows-build-test

windows-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WINDOWS_PACKAGES)"

windows-test: windows-deps build
	@$(MAKE) --no-print-directory windows-build-test

windows-build-test:
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DZQ_GUI=OFF -DZQ_HOST_ZQSIM=$(abspath $(BUILD))/zqsim >/dev/null
	@[ -d $(WINDOWS_PREFIX)/dosdevices ] || WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all wineboot --init >/dev/null 2>&1
	WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && WINEPREFIX=$(WINDOWS_PREFIX) WINEDEBUG=-all ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-bench build-asan
