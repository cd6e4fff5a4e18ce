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
