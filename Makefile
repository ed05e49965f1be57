# The two everyday commands: `make demo` and `make test`. Each sets up what is
# missing, configures, builds, then runs.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

# The macOS compile check: the SDK headers and the compiler that uses them.
MACOS_SDK ?= ../shared/macos-sdk
MACOS_CXX ?= ../shared/tools/macos-cxx

# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap configure build demo test asan tsan fuzz bench package pictures app macos-test macos-check format clean

all: build

bootstrap:
	@scripts/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

demo: build
	@build/$(PRESET)/tools/sim/tavlo-sim

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; the
# same build holds the fuzz targets.
asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The whole suite under ThreadSanitizer.
tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# Every fuzz target for FUZZ_SECONDS on its seed inputs, in the asan build.
fuzz:
	@$(MAKE) --no-print-directory build PRESET=asan
	@scripts/fuzz.sh build/asan $(FUZZ_SECONDS)

# The Debian package of the release build, in build/release.
package:
	@$(MAKE) --no-print-directory build PRESET=release
	@cmake --build --preset release --target package

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@build/release/bench/tavlo-bench

# The panel in each of its states, rendered offscreen, into docs/pictures/.
pictures: build
	@build/$(PRESET)/tools/pictures/tavlo-pictures docs/pictures
	@build/$(PRESET)/tools/sim/tavlo-sim docs/pictures/panel-scenario.json >/dev/null

# Tavlo.app (macOS). Without ADAPTER_SHA256 or ADAPTER_SOURCE it is built
# without the now-playing helper, with a warning; SIGN_IDENTITY signs it with
# a certificate and the hardened runtime instead of ad hoc.
app: bootstrap
	@cmake --preset $(PRESET) $(if $(ADAPTER_SHA256),-DTAVLO_ADAPTER_SHA256=$(ADAPTER_SHA256)) \
		$(if $(ADAPTER_SOURCE),-DTAVLO_ADAPTER_SOURCE_DIR=$(abspath $(ADAPTER_SOURCE))) \
		$(if $(SIGN_IDENTITY),-DTAVLO_SIGN_IDENTITY="$(SIGN_IDENTITY)") >/dev/null
	@cmake --build --preset $(PRESET) --target tavlo_app -j $(JOBS)
	@echo "build/$(PRESET)/src/Tavlo.app"

# The macOS-only suite (tests/macos), on a Mac with a window server: the
# windows, notifications, the scripting bridge, and Tavlo.app launched.
macos-test: app
	@cmake --build --preset $(PRESET) --target tavlo-macos-tests -j $(JOBS)
	@build/$(PRESET)/tests/macos/tavlo-macos-tests

# Every source of the core, the posix and the macos backends, and the macOS
# tests (tests/backends/macos, tests/macos), compiled for arm64-apple-macos14
# with the project's warnings as errors; nothing links.
macos-check:
	@cmake -S . -B build/macos-check -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MacosCheck.cmake \
		-DTAVLO_MACOS_SDK=$(abspath $(MACOS_SDK)) -DTAVLO_MACOS_CXX=$(abspath $(MACOS_CXX)) >/dev/null
	@cmake --build build/macos-check -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' '*.mm' | xargs clang-format -i

clean:
	@rm -rf build
