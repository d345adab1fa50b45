# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# The nested makes of cmake --build need not announce their folders.
MAKEFLAGS += --no-print-directory
PRINTOUT_FUZZ_SECONDS ?= 10

.PHONY: run check deps configure build asan fuzz web bench package clean

# Builds only the program and runs it; ARGS are passed on (make run ARGS=--help).
run: configure
	cmake --build --preset release -j $(JOBS) --target slidercrank
	@scripts/run ./build/slidercrank $(ARGS)

check: build asan fuzz web tests/web/node_modules/.package-lock.json
	@scripts/check $(FUZZ_SECONDS) $(PRINTOUT_FUZZ_SECONDS)

deps:
	@scripts/install-deps

configure: deps
	cmake --preset release >/dev/null

build: configure
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_parse_real fuzz_printout
	mkdir -p build-fuzz/corpus build-fuzz/corpus_printout

# build/slidercrank_<version>_<arch>.deb
package: build
	cmake --build --preset release --target package

# The program in a web page: build-web/ holds the page (index.html and its
# files, slidercrank.js, slidercrank.wasm) to be served as static files, and
# slidercrank.html, the same in one file. The page's icon is the program's,
# drawn by the native build.
web: configure
	cmake --build --preset release -j $(JOBS) --target sc_icon
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The Node packages of the web page's test, from the lock file.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

bench: build
	./build/benchmarks

clean:
	rm -rf build build-asan build-fuzz build-web tests/web/node_modules
