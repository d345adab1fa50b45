# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
PRINTOUT_FUZZ_SECONDS ?= 10

.PHONY: run check deps build asan fuzz bench clean

run: build
	./build/slidercrank

check: build asan fuzz
	ctest --preset release
	ctest --preset asan
	./build-fuzz/fuzz_parse_real -max_total_time=$(FUZZ_SECONDS) -max_len=200 build-fuzz/corpus tests/fuzz/corpus
	./build-fuzz/fuzz_printout -max_total_time=$(PRINTOUT_FUZZ_SECONDS) -max_len=4096 -dict=tests/fuzz/printout.dict \
	  build-fuzz/corpus_printout tests/fuzz/corpus_printout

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
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_parse_real fuzz_printout
	mkdir -p build-fuzz/corpus build-fuzz/corpus_printout

bench: build
	./build/benchmarks

clean:
	rm -rf build build-asan build-fuzz
