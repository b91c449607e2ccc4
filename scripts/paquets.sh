# Installs the Debian packages given as arguments when some are missing.
# Sourced by run.sh, test.sh, web.sh and the scripts.
installer_paquets() {
    local manquants=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${manquants[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${manquants[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}

# What building the program needs, and gnuplot, which draws --plot.
PAQUETS_CONSTRUCTION=(g++ cmake make pkg-config libpng-dev libgif-dev libsdl2-dev libcli11-dev libtomlplusplus-dev unifont
    gnuplot-nox)
# What the tests need on top: the test framework, and a virtual display with
# the tool that types into the window (the screenshots are taken through
# libX11, which comes with SDL2, from Python); GNU parallel for the recipe of
# the experiments that spreads their runs.
PAQUETS_TESTS=(googletest libgtest-dev xvfb xdotool openbox python3 parallel)
# The Python module (python/, pip install --no-build-isolation .): pybind11,
# Python's headers, NumPy and pandas, the build tools of setuptools, pip and
# venv, and pytest for its tests.
PAQUETS_PYTHON=(pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pandas python3-setuptools
    python3-wheel python3-pip python3-venv python3-pytest)
# The browser page and the Node build (web.sh): Emscripten and its optimiser,
# the deflate of the snapshot for JavaScript, Python to serve the page.
PAQUETS_WEB=(g++ cmake make unifont libcli11-dev emscripten binaryen nodejs node-pako python3)
# Their tests: the browser and the client that drives it.
PAQUETS_TESTS_WEB=(chromium chromium-driver python3-selenium)
# The tests of the installed program (./test.sh --install): the Debian
# package's tools (its dependencies found by dpkg-shlibdeps, its copyright
# file read by Debian's own parser), the manual and the completion, the
# desktop entry's and AppStream's checkers, and the recipes of the
# documentation over ssh to this machine and on a one-node Slurm cluster (the
# daemons are started by the tests only, with their own configuration).
PAQUETS_INSTALLATION=(dpkg-dev python3-debian file man-db bash desktop-file-utils appstream parallel openssh-server openssh-client
    slurmctld slurmd slurm-client munge)
# The fuzzing targets (scripts/fuzz.sh): clang and its libFuzzer.
PAQUETS_FUZZ=(clang libclang-rt-dev)
