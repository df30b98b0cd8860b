# The two commands a newcomer needs:
#   make run    installs what building and playing need, builds, and starts the game
#   make test   installs that and the test tools, builds, and runs every test
# while changing code:
#   make check  builds what the quick labels need and runs them (unit, media and
#               replay, less the whole-game replay), and says how long it took
# and for CI:
#   make lint       clang-format over the C++ sources, shellcheck over every script
#   make sanitize   every test and a 200 000-frame soak built with AddressSanitizer,
#                   UndefinedBehaviorSanitizer and LeakSanitizer (in build-sanitize),
#                   and the fuzz targets built with clang and run a while
# and for Windows, cross-built with mingw-w64 and tested under Wine:
#   make windows       build-windows/torlune-<version>-windows-x64.zip
#   make test-windows  the replays, the window and the zip under Wine
# and for a release, every artefact named with the version in CMakeLists.txt:
#   make deb           build-deb/torlune_<version>_amd64.deb (CPack's DEB generator)
#                      from the build folder
#   make release       the package, the Windows zip (and the browser zip where
#                      `make web` exists) and the source archive (the game's and
#                      the libraries' Debian sources) in build-release, with
#                      SHA256SUMS and RELEASE-NOTES.md (this version's entry of
#                      CHANGELOG.md); the same commit gives the same bytes
#   make test-release  makes the release, then checks it: checksums, lintian,
#                      installing, playing and purging the package (this machine's
#                      /usr: meant for CI), the exe's icon, version and manifest,
#                      every library's notices; then makes it again from a clone in
#                      another folder, its libraries built afresh, and compares
#                      every artefact's checksum (tests/release/twin_build.sh)
# and for the browser, built with Debian's emscripten and tested under Node:
#   make web-deps      the libraries for WebAssembly, built once from Debian's sources
#   make web           build-web/: the game for the page, its runner for Node
#   make test-web      the replays through the wasm runner under Node, and the
#                      page in headless Chromium (tests/web/run.sh)
#   make serve-web     serves the page of `make web` on http://127.0.0.1:8000/
#   make whole-game-figures RUNS=5
#                      the recorded whole game RUNS times in a window (Xvfb) and
#                      RUNS times in the page: each run's frame figures and the medians

# The recipes source the scripts' bash helpers (scripts/web-env.sh).
SHELL := /bin/bash

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
WINDOWS_BUILD ?= build-windows
DEB_BUILD ?= build-deb
RELEASE_DIR ?= build-release
VERSION := $(shell grep -o '^project.torlune VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# The browser's zip joins the release.
WEB_TARGET := web
JOBS ?= $(shell nproc)
# Every artefact's times are the last commit's, so that one commit gives the
# same bytes from any build (cmake/reproducible.cmake).
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2> /dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

# Any report fails: UB stops the program, leaks fail its exit (the system
# libraries' own leftovers are listed in tests/faults/lsan.supp).
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/faults/lsan.supp:print_suppressions=0

.PHONY: all setup setup-test setup-release configure configure-test build build-test run test check check-steps lint sanitize windows-setup windows test-windows deb release release-notes test-release web-setup web-deps web test-web serve-web whole-game-figures clean

all: build

setup:
	bash scripts/setup.sh play

setup-test:
	bash scripts/setup.sh test

setup-release:
	bash scripts/setup.sh release

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure-test: setup-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORLUNE_REQUIRE_TESTS=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-test: configure-test
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./torlune

test: build-test
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# What the quick labels run: the game, the runner, the autopilot, the media and
# the test programs; not the benchmark, the soak or the other tools.
CHECK_TARGETS := torlune torlune-replay torlune-autopilot torlune-tests-unit torlune-tests-media \
	torlune-tests-replay torlune-maths-bits torlune-screen-pixels stage_maps media_sprites media_screens media_sound \
	shipped_font
# The whole game, replayed twice (its checks and its pictures ahead), takes the
# longest by far: `make test` runs it.
CHECK_LEAVES_OUT := whole_game
# The set-up probes run once, and again when scripts/setup.sh changes.
SETUP_TEST_STAMP := $(BUILD)/setup-test.stamp

check:
	@started=$$(date +%s%N); $(MAKE) --no-print-directory check-steps; status=$$?; \
	seconds=$$(awk -v ns=$$(($$(date +%s%N) - started)) 'BEGIN { printf "%.1f", ns / 1e9 }'); \
	if ((status == 0)); then echo "make check: passed in $$seconds s"; \
	else echo "make check: FAILED after $$seconds s"; fi; exit $$status

# Configured once (the build runs CMake again when a CMakeLists.txt changes).
check-steps: $(SETUP_TEST_STAMP)
	@grep -qs '^TORLUNE_REQUIRE_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
		cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORLUNE_REQUIRE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target $(CHECK_TARGETS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(unit|media|replay)$$' -E '$(CHECK_LEAVES_OUT)'

$(SETUP_TEST_STAMP): scripts/setup.sh
	bash scripts/setup.sh test
	@mkdir -p $(@D) && touch $@

# The house's own checks: the C++ sources against .clang-format, every shell
# script through shellcheck (.shellcheckrc: following what they source), and the
# analysers over what the build compiles (its compile_commands.json): cppcheck
# and clang-tidy (.clang-tidy lists its checks and the noisy ones left out).
LINT_SOURCES = $(shell git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h')
LINT_SCRIPTS = $(shell git ls-files -- '*.sh' .ci/run)
# cppcheck's faults, warnings, portability and style, less its matters of taste:
# standard algorithms for plain loops (useStlAlgorithm), const where it may go
# (constParameter, constVariable), narrower scopes (variableScope), by value or
# reference (passedByValue); less what the compiler or the tests hold already
# (shadowVariable: -Wshadow); less its misreadings here: the tests' guards
# kept for their lifetime (unreadVariable), members read through a copy
# (unusedStructMember), the art generator's truth values as numbers
# (assignBoolToFloat), a flag of 0 named for clarity (badBitmaskCheck) and
# lengths left after a loop (knownConditionTrueFalse).
CPPCHECK_LEFT_OUT := useStlAlgorithm constParameter constVariable variableScope passedByValue shadowVariable \
	unreadVariable unusedStructMember assignBoolToFloat badBitmaskCheck knownConditionTrueFalse
ANALYSED := $(CURDIR)/(src|tools|tests)/

lint: $(SETUP_TEST_STAMP)
	@status=0; \
	if clang-format --dry-run --Werror $(LINT_SOURCES); then \
		echo "clang-format: the $(words $(LINT_SOURCES)) C++ files are as .clang-format has them"; \
	else echo "clang-format: FAILED (clang-format -i FILE puts a file right)"; status=1; fi; \
	if shellcheck $(LINT_SCRIPTS); then echo "shellcheck: the $(words $(LINT_SCRIPTS)) scripts pass"; \
	else echo "shellcheck: FAILED"; status=1; fi; \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORLUNE_REQUIRE_TESTS=ON > /dev/null || exit 1; \
	if cppcheck --project=$(BUILD)/compile_commands.json --library=googletest \
		--std=c++20 --enable=warning,style,portability $(CPPCHECK_LEFT_OUT:%=--suppress=%) --inline-suppr \
		--error-exitcode=1 --quiet --template=gcc -j $(JOBS); then \
		echo "cppcheck: no findings in the $$(grep -c '"file"' $(BUILD)/compile_commands.json) compiled files"; \
	else echo "cppcheck: FAILED (// cppcheck-suppress ID ; why: on the line before a misreading)"; status=1; fi; \
	if run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) '$(ANALYSED)' > $(BUILD)/clang-tidy.log 2>&1; then \
		echo "clang-tidy: no findings in .clang-tidy's checks"; \
	else grep -E -A3 ' (warning|error): ' $(BUILD)/clang-tidy.log; \
		echo "clang-tidy: FAILED (all of it in $(BUILD)/clang-tidy.log; // NOLINT(check): why, for a misreading)"; \
		status=1; fi; \
	exit $$status

# The fuzz targets are built here too, with clang and their own sanitizers.
sanitize: setup-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORLUNE_SANITIZE=ON -DTORLUNE_REQUIRE_TESTS=ON
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# The Windows libraries are built once from Debian's sources and cached in
# ~/.cache/torlune; the media are the native build's.
windows-setup:
	bash scripts/windows-setup.sh

windows: build windows-setup
	prefix=$$(bash scripts/windows-deps.sh) && \
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
		-DTORLUNE_WINDOWS_PREFIX="$$prefix" -DTORLUNE_MEDIA_DIR=$(CURDIR)/$(BUILD)/game
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: windows
	bash tests/windows/run.sh $(CURDIR)/$(WINDOWS_BUILD) $(CURDIR)/$(BUILD)/game $(CURDIR)/$(BUILD)/tests/replays.list

# The tested build's programs and media in Debian's layout (/usr/games,
# /usr/share/games/torlune): CPack installs its "Debian" configuration.
deb: build setup-release
	cd $(BUILD) && cpack -G DEB -C Debian -B $(CURDIR)/$(DEB_BUILD)
	@ls -l $(DEB_BUILD)/torlune_$(VERSION)_amd64.deb

# Stops before building anything when CHANGELOG.md has no entry for the version.
release-notes:
	@mkdir -p $(RELEASE_DIR)
	cmake -DCHANGELOG=CHANGELOG.md -DVERSION=$(VERSION) -DOUTPUT=$(CURDIR)/$(RELEASE_DIR)/RELEASE-NOTES.md \
		-P cmake/release_notes.cmake

release: release-notes
	$(MAKE) deb
	$(MAKE) windows
	$(if $(WEB_TARGET),$(MAKE) web)
	cd $(RELEASE_DIR) && find . -maxdepth 1 -type f ! -name RELEASE-NOTES.md -delete
	cp $(DEB_BUILD)/torlune_$(VERSION)_amd64.deb $(WINDOWS_BUILD)/torlune-$(VERSION)-windows-x64.zip \
		$(if $(WEB_TARGET),build-web/torlune-$(VERSION)-web.zip) $(RELEASE_DIR)/
	bash scripts/source-archive.sh $(RELEASE_DIR)/torlune-$(VERSION)-source.tar.gz $(VERSION) \
		"$$(bash scripts/windows-deps.sh)" $(if $(WEB_TARGET),"$$(bash scripts/web-deps.sh)")
	cd $(RELEASE_DIR) && sha256sum *.deb *.zip *.tar.gz RELEASE-NOTES.md > SHA256SUMS
	@cd $(RELEASE_DIR) && ls -l && cat SHA256SUMS

test-release: release
	bash tests/release/run.sh $(RELEASE_DIR) $(VERSION)
	bash tests/release/twin_build.sh $(RELEASE_DIR) $(JOBS)

# The browser's libraries are built once from Debian's sources and cached in
# ~/.cache/torlune with emscripten's system libraries; this prints their prefix.
web-setup: setup
	bash scripts/web-setup.sh

web-deps: web-setup
	bash scripts/web-deps.sh

# The media and the font are the native build's (the tested one, which cuts the font).
# Built for size (-Os): the page downloads it; its arithmetic is the same at any level.
web: build-test web-setup
	prefix=$$(bash scripts/web-deps.sh) && . scripts/web-env.sh && use_emscripten_cache "$$prefix/emcache" && \
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DTORLUNE_WEB_PREFIX="$$prefix" -DTORLUNE_MEDIA_DIR=$(CURDIR)/$(BUILD)/game && \
	cmake --build $(WEB_BUILD) -j $(JOBS)

test-web: web
	bash tests/web/run.sh $(CURDIR)/$(WEB_BUILD) $(CURDIR)/$(BUILD)

RUNS ?= 5
whole-game-figures: web
	cmake --build $(BUILD) -j $(JOBS) --target torlune-bench
	bash scripts/whole-game-figures.sh $(RUNS) $(BUILD) $(WEB_BUILD)

# As a static host would serve it, on this machine only; Ctrl+C stops it.
serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ in a browser (Ctrl+C stops the server)"
	/usr/bin/python3 tools/web/serve.py $(WEB_BUILD)/torlune-$(VERSION)-web --port $(WEB_PORT)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD) $(DEB_BUILD) $(RELEASE_DIR) $(WEB_BUILD)
