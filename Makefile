# Shortcuts for those who have make; ./dev.sh does the work, and sets up
# on a fresh machine what it needs.
.PHONY: run test bench figura clean

run test bench figura:
	@./dev.sh $@

clean:
	rm -rf build
