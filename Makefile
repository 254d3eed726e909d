# Entry points of the project. Every target installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= 2

.PHONY: run test deps build bench asan-test tsan-test fuzz windows format format-check clean zeb \
  python postgres-install

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

LX = $(BUILD)/bin/lx
SAMPLES = data/samples

# The main job: lx over the bundled samples with the default dictionary.
run: build
	@echo "== names ($(SAMPLES)/names.csv)"
	@$(LX) name --quiet --format table --order detect --comma-reverse --firms --compound-names \
	  --fields prefix,first,middle,last,suffix,prof_title,gender,result,salutation $(SAMPLES)/names.csv
	@echo; echo "== addresses ($(SAMPLES)/addresses.csv)"
	@$(LX) address --quiet --format table --trim $(SAMPLES)/addresses.csv --fields \
	  house_number,house_suffix,fraction,pre_dir,street_name,street_suffix,post_dir,unit_designator,unit_value,box,route
	@echo; echo "== US city lines ($(SAMPLES)/cities.csv)"
	@$(LX) city --quiet --format table --column line $(SAMPLES)/cities.csv
	@echo; echo "== Canadian city lines ($(SAMPLES)/canada.csv)"
	@$(LX) cancity --quiet --format table --column line $(SAMPLES)/canada.csv

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Zeb, the dictionary editor: build it and start it (needs a display).
zeb: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target Zeb default_dictionary
	$(BUILD)/bin/Zeb

bench: build
	$(BUILD)/bin/lexorin_bench

# The engine and tool tests again, under AddressSanitizer and UBSan.
asan-test: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLX_SANITIZE=ON \
	  -DLX_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The threaded parts (lx's runner, LxApi from several threads) under
# ThreadSanitizer, in a build of their own with only those test programs.
TSAN_BUILD ?= build-tsan
tsan-test: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLX_SANITIZE_THREAD=ON -DLX_BUILD_BENCH=OFF -DLX_BUILD_API_CLIENT=OFF >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target lexorin_tools_tests lexorin_api_tests
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) \
	  -R '^(ParseRunnerTest|ParseCommandTest|LxApiThreadsTest)\.'

# Every libFuzzer target of fuzz/ for FUZZ_SECONDS each, after its
# reproducers of fixed faults, in a clang build of its own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLX_FUZZ=ON -DLX_BUILD_TESTS=OFF -DLX_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# LxApi.dll for 32-bit Windows (and 64-bit, run under Wine against the C test host).
windows: build
	bash scripts/build-windows.sh $(BUILD)

# The lexorin Python package, built from these sources into the virtual environment
# $(VENV), which also sees Debian's Python packages (pandas, Dask).
VENV ?= .venv
python: deps
	@test -x $(VENV)/bin/python || /usr/bin/python3 -m venv --system-site-packages $(VENV)
	$(VENV)/bin/pip install --no-build-isolation --no-index ./python

# The PostgreSQL extension, installed into the system's PostgreSQL (pg_config's folders), so
# that CREATE EXTENSION lexorin works there.
postgres-install: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lexorin_postgres
	cmake --install $(BUILD) --component postgres

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-win-i686 build-win-x86_64
