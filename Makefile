# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: run check deps build asan fuzz bench clean

run: build
	./build/slidercrank

check: build asan fuzz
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

bench: build
	./build/benchmarks

clean:
	rm -rf build build-asan build-fuzz
