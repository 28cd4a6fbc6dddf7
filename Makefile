# chromamatch: the two commands a user needs are `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CTEST_JOBS ?= 2
# Tests and benchmarks (GoogleTest, Google Benchmark) are built unless a
# target turns them off: `make run` needs neither.
BUILD_TESTS ?= ON

.PHONY: all deps configure build run test bench clean install package

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCHROMAMATCH_BUILD_TESTS=$(BUILD_TESTS)

build: configure
	cmake --build $(BUILD_DIR)

run: BUILD_TESTS = OFF
run: build
	scripts/run $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(CTEST_JOBS)

bench: build
	scripts/bench $(BUILD_DIR)

# Installs the programs under PREFIX (default /usr/local; DESTDIR is honoured).
install: BUILD_TESTS = OFF
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

# Builds the Debian package chromamatch_<version>_<arch>.deb in $(BUILD_DIR).
package: BUILD_TESTS = OFF
package: build
	cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR)
