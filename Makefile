# The two everyday commands; both configure and build as needed.
#   make run    build tad3 and start it
#   make test   build everything and run every test
#   make bench  build the benchmarks and print their ratios
# In CI (CI set in the environment) warnings are errors.
PRESET ?= $(if $(CI),ci,default)

.PHONY: run test bench clean

run:
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target tad3
	@./build/$(PRESET)/tad3

test:
	cmake --workflow --preset $(PRESET)

bench:
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/razoes.py build/bench

clean:
	rm -rf build
