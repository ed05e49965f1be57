# The two everyday commands: `make demo` and `make test`. Each sets up what is
# missing, configures, builds, then runs.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap configure build demo test asan tsan fuzz bench format clean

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

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@build/release/bench/tavlo-bench

format:
	@git ls-files '*.h' '*.cpp' '*.mm' | xargs clang-format -i

clean:
	@rm -rf build
