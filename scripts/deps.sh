# What the game needs from Debian, installed when missing. Sourced by play.sh and test.sh.

build_packages=(g++ make cmake pkg-config libsdl2-dev libfreetype-dev libpng-dev
    fonts-dejavu-core librsvg2-bin)
test_packages=(googletest libgtest-dev python3 xvfb xdotool x11-utils imagemagick clang-format
    clang-tidy clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file lintian)

install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
