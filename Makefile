# Shortcuts for those who have make; ./dev.sh does the work, and sets up
# on a fresh machine what it needs.
#   make run    build tad3 and start it
#   make test   build everything and run every test
#   make bench  build the benchmarks and print their ratios
.PHONY: run test bench clean

run:
	@./dev.sh run

test:
	@./dev.sh test

bench:
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/razoes.py build/bench
	python3 bench/processo.py build/bench/tad3 build/bench/bench/piso

clean:
	rm -rf build
