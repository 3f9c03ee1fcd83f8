# Two commands for users: `make run` and `make test`. Both install what a
# fresh Debian/Ubuntu machine lacks first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build setup sanitize fuzz clean

run: build
	cd data && ../$(BUILD)/kantenwerk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

setup:
	bash scripts/setup.sh

# The whole suite once more under AddressSanitizer and UBSan.
sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="$(CMAKE_FLAGS) -DKANTENWERK_SANITIZE=ON"

# The graph-file fuzzer, FUZZ_SECONDS long (default 60); installs clang if missing.
fuzz:
	bash scripts/fuzz.sh

clean:
	rm -rf build build-sanitize build-fuzz
