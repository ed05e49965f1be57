# The two everyday commands: `make demo` and `make test`. Each sets up what is
# missing, configures, builds, then runs.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

.PHONY: all bootstrap configure build demo test asan bench pictures format clean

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

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@build/release/bench/tavlo-bench

# The panel in each of its states, rendered offscreen, into docs/pictures/.
pictures: build
	@build/$(PRESET)/tools/pictures/tavlo-pictures docs/pictures

format:
	@git ls-files '*.h' '*.cpp' '*.mm' | xargs clang-format -i

clean:
	@rm -rf build
