# The Debian packages the build, the tests and the reader need; sourced by the top-level
# scripts. As root the missing ones are installed; otherwise the one command needed is shown.
txr_packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
  libbenchmark-dev unifont libvterm-dev libncurses-dev libpng-dev liblzma-dev pkg-config
  libchafa-dev libglib2.0-dev libsixel-dev libjpeg-dev libzip-dev zlib1g-dev libxml2-dev tmux xz-utils gzip less
  libsdl2-dev libasound2-dev libx11-dev xvfb xdotool dpkg-dev file fakeroot groff-base man-db cups-client valgrind)

ensure_packages() {
  local missing=()
  for package in "${txr_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}
