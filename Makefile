# The two commands of the README: `make play` and `make test`.
.PHONY: play test deps build-release build-ci bench fuzz build-sanitize clean generate check-generated

# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

deps:
	@scripts/install-deps

build-release: deps
	cmake --preset release
	cmake --build --preset release

build-ci: deps
	cmake --preset ci
	cmake --build --preset ci

play: build-release
	./build/release/stuntline

test: build-ci
	ctest --preset ci

build-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize

# Every libFuzzer target (clang, ASan and UBSan) for FUZZ_SECONDS each.
fuzz: build-sanitize
	fuzz/run build/sanitize $(FUZZ_SECONDS)

# Every generated asset, remade (tools/make-all); the check fails when a committed one differs.
generate: build-ci
	tools/make-all build/ci

check-generated: build-ci
	tools/make-all --check build/ci

bench: build-ci
	scripts/run-benchmarks build/ci

clean:
	rm -rf build
