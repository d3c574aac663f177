# The two everyday commands: `make run` starts the app, `make test` builds and passes every test
# (a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build). Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps build build-asan build-tsan run test test-fast test-asan test-tsan bench fuzz format format-check clean screenshots \
	install uninstall package

all: build

deps:
	bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQCM_SANITIZE=ON -DQCM_BENCH=OFF $(CMAKE_FLAGS)

# ThreadSanitizer: the programs whose code runs on worker threads, and the whole app that the e2e tests drive.
$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQCM_SANITIZE=thread -DQCM_BENCH=OFF \
		$(CMAKE_FLAGS)

empty :=
space := $(empty) $(empty)
TSAN_PROGRAMS = test_platform_video test_platform_camera test_platform_graphics test_platform_ar test_platform_audio test_e2e
TSAN_OPTIONS_ALL = halt_on_error=1 second_deadlock_stack=1 history_size=4 \
	suppressions=$(CURDIR)/tests/tsan-suppressions.txt

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_PROGRAMS) comic-maker comic-tool

run: deps build
	./$(BUILD)/comic-maker $(ARGS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# Not part of `make test`: a slower run that finds data races between the main thread and the workers.
test-tsan: build-tsan
	cd $(TSAN_BUILD) && TSAN_OPTIONS="$(TSAN_OPTIONS_ALL)" \
		ctest --output-on-failure -j $(JOBS) -R '^($(subst $(space),|,$(TSAN_PROGRAMS)))\.'

test: deps
	$(MAKE) test-fast
	$(MAKE) test-asan

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Installs the programs, content, launcher, icons, AppStream entry and man pages under PREFIX (stripped);
# `make uninstall` removes them again.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	bash scripts/uninstall $(BUILD)

# The .deb of the same install, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack

# Every screen the app can reach, drawn headless at 1280x960 and 1920x1080, into $(BUILD)/screenshots/ with a
# contact sheet per size.
screenshots: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target comic-maker comic-tool contact-sheet
	JOBS=$(JOBS) bash scripts/screenshots/run $(BUILD)

fuzz:
	bash scripts/install-deps --fuzz
	bash scripts/fuzz

SOURCES = find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \)

format:
	$(SOURCES) | xargs clang-format -i

# Fails when any source file differs from .clang-format (CI runs it before the tests).
format-check:
	$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz
