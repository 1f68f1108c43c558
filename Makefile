# Entry points: make run (the main job), make test (the README's test command), make build,
# make bench, make clean.
PROCS := x64 x86
JOBS ?= $(shell nproc)
OUT := out

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@bash tools/setup.sh

configure: setup
	@for p in $(PROCS); do \
	  test -f $(OUT)/$$p/build.ninja || cmake -S . -B $(OUT)/$$p -G Ninja \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-$$p.cmake >/dev/null || exit 1; \
	done

build: configure
	@for p in $(PROCS); do cmake --build $(OUT)/$$p -j $(JOBS) || exit 1; done

# Every test of both processors and all four releases, under Wine, with an X display
# from Xvfb when there is none.
test: build
	@bash tools/run-tests.sh $(PROCS)

# The sample drawing (or DRAWING=file.dxf) traced through the dialog in the stand-in host.
DRAWING ?=
RELEASE ?= 20
PROC ?= x64
run:
	@bash tools/run.sh "$(or $(DRAWING),samples/bracket.dxf)" $(RELEASE) $(PROC)

# The engine against a GEOS reference outline: figures only, never a failure on speed.
bench: setup
	@bash tools/bench.sh

clean:
	rm -rf $(OUT)/x64 $(OUT)/x86
