# Entry points for a new machine: `make run` and `make test` install what is missing first.
BUILD_DIR := build
TEST_DIR  := build/test
DIST_DIR  := build/dist
FUZZ_DIR  := build/fuzz
JOBS      ?= $(shell nproc)
# The benchmarks of the speed goals: each ratio's two run in a process of their own, three times
# each in random order, and each ratio divides the medians, so that neither a busy moment of the
# machine nor what ran before in the process decides it. A ratio within 15 % of its goal runs
# again in up to two more processes, and divides the medians of all its repetitions.
BENCH_FLAGS ?= --pb_isolated --benchmark_repetitions=3 --benchmark_min_time=0.1 \
  --benchmark_enable_random_interleaving=true
# How long `make fuzz` runs each libFuzzer target, in seconds.
FUZZ_SECONDS ?= 60

.PHONY: deps build sample run run-offline run-batch test bench fuzz clean

deps:
	./tools/install-deps.sh

build:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPB_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: sample
	./tools/run-sample.sh $(BUILD_DIR)/bin/labsim $(DIST_DIR)

# The same sample without the lab stand-in: the catalogue comes from the shipped answers.
run-offline: sample
	./tools/run-sample.sh --offline $(BUILD_DIR)/bin/labsim $(DIST_DIR)

# The same sample in the installation's batch mode over the sample's product packages.
run-batch: sample
	./tools/run-sample.sh --batch $(BUILD_DIR)/bin/labsim $(DIST_DIR)

sample: deps build
	cmake --install $(BUILD_DIR) --prefix $(DIST_DIR)
	./tools/stage-sample.sh $(BUILD_DIR)/bin/pbtool $(DIST_DIR)

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPB_SANITIZE=ON -DPB_BUILD_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	$(BUILD_DIR)/bin/pb_bench $(BENCH_FLAGS)

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DPB_SANITIZE=ON -DPB_FUZZ=ON -DPB_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  -DPB_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS) -L fuzz

clean:
	rm -rf $(BUILD_DIR)
