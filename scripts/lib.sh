# Shared by the run and test commands. Sourced, not run.

# Installs the Debian packages named in the given list files (one a line, # for comments),
# skipping those already installed so a prepared machine needs no network. Without root it
# only names the missing ones.
install_packages() {
  local missing=()
  local pkg
  for pkg in $(sed -e 's/#.*//' "$@"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; as root: apt-get install ${missing[*]}" >&2
    return 1
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Builds the fuzz targets of the decoders of outside input (fuzz/) in the given folder: a build of
# its own with clang and libFuzzer, without Qt, of nothing the targets do not link.
build_fuzz_targets() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLARO_FUZZ=ON -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build "$1" --target fuzz-targets
}

# The benchmarks' Release build (build/bench, no tests): installs what it needs, configures it and
# builds the given targets. The benchmark finds its programs under $bench_build.
bench_build=build/bench
build_bench_targets() { # build_bench_targets TARGET...
  install_packages scripts/deps/build.txt scripts/deps/bench.txt
  cmake -S . -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF \
    -DQUILLARO_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$bench_build" --target "$@"
}
