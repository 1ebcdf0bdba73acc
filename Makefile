# Top-level commands; README.md explains them.
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build, run every test

SHELL := /bin/bash
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Debian 12 packages. A player's `make run` installs only RUN_PACKAGES: the
# toolchain, Qt 6 and Xlib/XTest for the window and the mouse, sd-bus and
# PipeWire for Wayland sessions, libpng for image files, RapidJSON for the
# command-line tool's JSON, and fonts-wine's Tahoma, the face the window was
# laid out for.
RUN_PACKAGES := cmake make g++ pkg-config qt6-base-dev libx11-dev libxtst-dev libsystemd-dev \
                libpipewire-0.3-dev libpng-dev rapidjson-dev fonts-wine

# `make test` adds the rest: GoogleTest and Google Benchmark; clang with its
# sanitizer runtime for the fuzz targets; an X server, xdotool, x11-utils and
# ImageMagick for the end-to-end tests; the faces that draw the board
# reader's test captures and its digit templates; dpkg-dev, file,
# desktop-file-utils and man-db to build and check the package; MinGW-w64,
# wine and zip for the Windows programs; a stand-in portal (dbusmock) and a
# real headless GNOME compositor with its portal, PipeWire and a native Qt
# game for Wayland sessions, busctl (systemd) to speak to it; KDE's
# compositor and portal too, with Qt 5's headers for the library that makes
# a headless KWin stream; the three Sudoku games and openbox for the games'
# tests, with the accessibility bus (at-spi2-core) and its Python bindings
# (gir1.2-atspi-2.0) through which the games say where they draw their
# boards; jq for JSON in the scripts.
TEST_PACKAGES := libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
            dbus python3-dbusmock python3-dbus python3-gi mutter xwayland pipewire wireplumber xdg-desktop-portal \
            xdg-desktop-portal-gnome qt6-wayland systemd kwin-wayland xdg-desktop-portal-kde qtbase5-dev \
            xvfb xdotool x11-utils imagemagick fonts-dejavu-core \
            fonts-dejavu-extra fonts-urw-base35 fonts-liberation2 fonts-freefont-ttf fonts-roboto-unhinted \
            fonts-lato fonts-open-sans fonts-cantarell fonts-hack fonts-inconsolata fonts-comic-neue \
            fonts-linuxlibertine fonts-ebgaramond fonts-crosextra-carlito fonts-crosextra-caladea fonts-firacode \
            fonts-fanwood fonts-goudybookletter fonts-noto-mono fonts-droid-fallback fonts-cardo fonts-junicode \
            jq dpkg-dev file desktop-file-utils man-db gnome-sudoku ksudoku sgt-puzzles openbox \
            at-spi2-core gir1.2-atspi-2.0 \
            g++-mingw-w64-x86-64-posix wine wine64 zip unzip
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

# Warnings stop the build: the code is kept clean of them with these flags.
WERROR ?= ON
# Line tables, not full debug information: backtraces and sanitizer reports
# still name file and line, and each file compiles in a fifth less time.
# (BUILD_TYPE=Debug for a debugger's view of the variables.)
LINE_TABLES := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
CMAKE_OPTIONS := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DDEVYATIK_WERROR=$(WERROR) $(LINE_TABLES)

SAMPLE_BOARD := 530070000600195000098000060800060003400803001700020006060000280000419005000080079

SANITIZE_DIR ?= build-sanitize

.PHONY: all deps run-deps configure build test sanitize-configure sanitize-test fuzz run run-cli bench templates package windows clean

all: build

# How long apt-get waits for the package lock that another apt or dpkg holds
# (an unattended upgrade, another make deps): by itself it gives up at once.
APT_LOCK_WAIT ?= 300

# install-missing PACKAGES: one dpkg query for them all, apt only for the
# ones missing (a check of every package alone took seconds; a package dpkg
# has never heard of is missing too, even when it is the only one). A run of
# apt-get that failed on a lock is tried again every 5 s, up to
# APT_LOCK_WAIT seconds in all; apt's own error names the lock and who holds
# it. (apt-get's DPkg::Lock::Timeout would wait for dpkg's lock only, not
# for the package lists' lock of apt-get update, and silently under -qq.)
define install-missing
	@missing=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(1) 2>/dev/null | \
	  awk 'FILENAME == "-" { if ($$NF == "installed") ok[$$1] = 1; next } !ok[$$1]' - <(printf '%s\n' $(1)) | xargs); \
	apt_get() { \
	  local log lock start=$$SECONDS told=""; \
	  log=$$(mktemp); \
	  until $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get "$$@" 2>"$$log"; do \
	    lock=$$(grep -m 1 'Could not get lock' "$$log"); \
	    if [ -z "$$lock" ] || [ $$((SECONDS - start)) -ge $(APT_LOCK_WAIT) ]; then \
	      cat "$$log" >&2; rm -f "$$log"; \
	      [ -z "$$lock" ] || echo "Gave up waiting for the package lock after $$((SECONDS - start)) s" >&2; \
	      return 1; \
	    fi; \
	    [ -n "$$told" ] || echo "Waiting up to $(APT_LOCK_WAIT) s for another apt or dpkg to let go of the package lock ($${lock#E: })"; \
	    told=1; \
	    sleep 5; \
	  done; \
	  [ -z "$$told" ] || echo "Got the package lock after $$((SECONDS - start)) s"; \
	  cat "$$log" >&2; rm -f "$$log"; \
	}; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages: $$missing"; \
	  apt_get update -qq && apt_get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

run-deps:
	$(call install-missing,$(RUN_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS) -DDEVYATIK_BUILD_TESTS=ON

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Every test: the main build's, and the core, the command-line tool, their
# tests and ten million fuzz inputs built with ASan and UBSan. The sanitizer
# half is built and run beside the main tests at the lowest priority: those
# wait on X servers, wine and compositors much of the time and leave a core
# idle, which it takes without slowing them. A fuzz input may then wait
# behind them, so one counts as a hang only after five minutes rather than
# one. The sanitizer half's output follows the main tests'.
test: build
	@mkdir -p $(SANITIZE_DIR); \
	DEVYATIK_FUZZ_INPUT_TIMEOUT=300 nice -n 19 $(MAKE) --no-print-directory sanitize-test \
	  >$(SANITIZE_DIR)/make-test.log 2>&1 & sanitizer=$$!; \
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS); main=$$?; \
	echo "Waiting for the sanitizer build and its tests"; \
	wait $$sanitizer; sanitized=$$?; \
	cat $(SANITIZE_DIR)/make-test.log; \
	[ $$main -eq 0 ] || echo "FAILED: the main build's tests"; \
	[ $$sanitized -eq 0 ] || echo "FAILED: the sanitizer build or its tests"; \
	[ $$main -eq 0 ] && [ $$sanitized -eq 0 ]

sanitize-configure: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEVYATIK_WERROR=$(WERROR) $(LINE_TABLES) \
	  -DDEVYATIK_SANITIZE=ON -DDEVYATIK_FUZZ=ON \
	  -DDEVYATIK_BUILD_GUI=OFF -DDEVYATIK_BUILD_BENCH=OFF -DDEVYATIK_CROSS_TEST=OFF
	cmake --build $(SANITIZE_DIR) -j$(JOBS)

sanitize-test: sanitize-configure
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS)

# The fuzz targets alone, for ten times as many inputs as make test gives them.
fuzz: sanitize-configure
	DEVYATIK_FUZZ_SCALE=$${DEVYATIK_FUZZ_SCALE:-10} ctest --test-dir $(SANITIZE_DIR) -L fuzz --output-on-failure -j$(JOBS)

# Only the window's own packages and target. A tree configured before
# (by make test, say) is built as it is: its tests stay configured, and
# nothing but the window is brought up to date.
run: run-deps
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS) -DDEVYATIK_BUILD_TESTS=OFF
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target devyatik
	$(BUILD_DIR)/app/gui/devyatik

# The command-line tool on a sample puzzle.
run-cli: build
	$(BUILD_DIR)/app/cli/devyatik-cli solve $(SAMPLE_BOARD)

# Benchmarks, in a Release build of their own, under a private X server:
# one line per figure with its ratio; bench/results.md and its chart.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j$(JOBS) --target devyatik-bench game_move_bench
	tests/platform/run_with_xvfb.sh build-bench/bench/devyatik-bench
	bench/games_moves.sh build-bench/bench/game_move_bench

# The board reader's digit templates, drawn anew from the installed faces.
templates: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/make_templates src/core/reader/digit_templates.cpp

# The Debian package, from a Release build of its own, into dist/.
package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DDEVYATIK_BUILD_TESTS=OFF
	cmake --build build-package -j$(JOBS)
	cd build-package && cpack -B $(CURDIR)/dist
	rm -rf dist/_CPack_Packages
	@ls -l dist/devyatik_*.deb

# The Windows programs, cross-built with MinGW-w64 (statically: one file
# each), and their zip in dist/.
windows: deps
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DDEVYATIK_BUILD_TESTS=OFF -DDEVYATIK_BUILD_BENCH=OFF
	cmake --build build-windows -j$(JOBS)
	packaging/windows/make_zip.sh build-windows dist

clean:
	rm -rf $(BUILD_DIR) build-bench build-package build-windows $(SANITIZE_DIR) dist
