# What the game needs from Debian, installed when missing. Sourced by play.sh and test.sh.

build_packages=(g++ make cmake pkg-config libsdl2-dev libx11-dev libzstd-dev libfreetype-dev
    libpng-dev fonts-dejavu-core librsvg2-bin)
web_packages=(emscripten)
# The Windows edition, cross-compiled (scripts/windows.sh) and tested under Wine's 64-bit loader.
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev)
windows_test_packages=(wine64)
test_packages=(googletest libgtest-dev python3 xvfb xdotool x11-utils imagemagick clang-format
    clang-tidy clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file lintian
    chromium)
# From npm, for the browser test of the web edition: playwright-core drives the chromium above
# and never downloads a browser of its own; axe-core checks the page's accessibility.
browser_test_npm_packages=(playwright-core@1.65.1 axe-core@4.14.1)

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

# Installs npm packages (NAME@VERSION) into PREFIX/node_modules when one is missing: all of
# them at once, as npm drops from the folder whatever it is not asked for.
install_npm_missing() {
    local prefix=$1
    shift
    local missing=()
    local package
    for package in "$@"; do
        local name=${package%@*}
        local version=${package##*@}
        grep -qs "\"version\": \"$version\"" "$prefix/node_modules/$name/package.json" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing from npm: ${missing[*]}"
    mkdir -p "$prefix"
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$prefix" --no-save --no-audit \
        --no-fund --ignore-scripts "$@"
}
