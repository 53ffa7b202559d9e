# The two everyday commands; both configure and build as needed.
#   make run    build tad3 and start it
#   make test   build everything and run every test
#   make bench  build the benchmarks and print their ratios
# In CI (CI set in the environment) warnings are errors.
PRESET ?= $(if $(CI),ci,default)

.PHONY: run test bench clean

# Build progress is shown only when something needs building: ninja's
# dry run says first whether there is any work.
run:
	@cmake --preset $(PRESET) >/dev/null
	@if ! ninja -C build/$(PRESET) -n tad3 | grep -q '^ninja: no work to do'; then \
	  cmake --build --preset $(PRESET) --target tad3; fi
	@./build/$(PRESET)/tad3

test:
	cmake --workflow --preset $(PRESET)

bench:
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/razoes.py build/bench
	python3 bench/processo.py build/bench/tad3 build/bench/bench/piso

clean:
	rm -rf build
