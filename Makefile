# The two commands of the README: `make play` and `make test`.
.PHONY: play test deps build-release build-ci bench clean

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

bench: build-ci
	scripts/run-benchmarks build/ci

clean:
	rm -rf build
