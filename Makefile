# Velmorin: `make run` and `make test` set up a fresh Debian 12 machine,
# build, and start the application or run the whole test suite.
BUILD ?= build
ASAN_BUILD ?= build-asan
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
# CI keeps line tables only (backtraces and sanitizer reports still name
# files and lines): a fifth less compile and link time.
DEBUG_INFO := $(if $(CI),lines,full)
# CI compiles each library and test program in batches of its files (a unity
# build): the Qt headers, templates and generated QML sources are parsed once
# per batch instead of once per file.
UNITY := $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test bench perf soak sanitize install format format-check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCI_WERROR=$(WERROR) \
		-DVELMORIN_DEBUG_INFO=$(DEBUG_INFO) -DCMAKE_UNITY_BUILD=$(UNITY) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velmorin

# The QML modules held to zero qmllint warnings are checked first.
test: build
	scripts/qmllint-modules --build $(BUILD) --clean
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmorin-bench
	$(BUILD)/bin/velmorin-bench

# The frame budget: Velmorin under Xvfb at 1440x900 against the simulated
# engine, one summary line. PERF_ARGS passes options on, e.g.
# PERF_ARGS="--paused --software", or the Library over 20,000 files, scrolled
# and paged while measuring, with PERF_ARGS="--library" (and its memory over
# many page turns with PERF_ARGS="--library --page-turns 1000").
perf: build
	tools/frame-stats --build $(BUILD) $(PERF_ARGS)

# Memory over a long run: Velmorin under Xvfb against the simulated engine,
# the song (held at 48 steps) playing in a loop for SOAK_MINUTES, resident
# memory sampled, one line with its slope. SOAK_ARGS passes options on, e.g.
# SOAK_ARGS="--press-every 3 --fresh-labels --heaptrack /tmp/soak.zst".
SOAK_MINUTES ?= 10
soak: build
	tools/soak --build $(BUILD) --minutes $(SOAK_MINUTES) $(SOAK_ARGS)

# Without Qt Quick, under AddressSanitizer and UBSan: the engine, every
# subsystem's model and enginesim, with the tests labelled `sanitize`.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORIN_SANITIZE=ON \
		-DVELMORIN_ONLY_ENGINE_LINK=ON -DCI_WERROR=$(WERROR) -DVELMORIN_DEBUG_INFO=$(DEBUG_INFO) \
		-DCMAKE_UNITY_BUILD=$(UNITY) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -L sanitize

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
	@git ls-files '*.qml' | xargs -r /usr/lib/qt6/bin/qmlformat -i

# What CI checks before it builds: lists the files `make format` would change.
format-check:
	@scripts/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
