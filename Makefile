# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: run check deps build asan fuzz web bench clean

run: build
	./build/slidercrank

check: build asan fuzz web tests/web/node_modules/.package-lock.json
	ctest --preset release
	ctest --preset asan
	./build-fuzz/fuzz_parse_real -max_total_time=$(FUZZ_SECONDS) -max_len=200 build-fuzz/corpus tests/fuzz/corpus

deps:
	@scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_parse_real
	mkdir -p build-fuzz/corpus

# The program in a web page: build-web/ holds index.html, slidercrank.js and
# slidercrank.wasm, to be served as static files.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The Node packages of the web page's test, from the lock file.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

bench: build
	./build/benchmarks

clean:
	rm -rf build build-asan build-fuzz build-web tests/web/node_modules
