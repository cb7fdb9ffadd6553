# What run.sh, test.sh and .ci/run share. Progress goes to standard error, leaving standard output to the program.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those packages of packages.txt that are missing, as root or through sudo.
install_packages() {
    local missing=() as_root=() installed package
    installed=$(dpkg-query -W -f '${db:Status-Abbrev}${Package}\n')
    for package in $(sed 's/#.*//' "$root/packages.txt"); do
        grep -qxF -e "ii $package" -e "hi $package" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -q >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qy --no-install-recommends "${missing[@]}" >&2
}

# build <preset> <target>: brings the target up to date.
build() {
    local folder=$root/build
    [[ $1 == release ]] || folder+=-$1
    [[ -f $folder/build.ninja ]] || cmake -S "$root" --preset "$1" >&2
    cmake --build "$folder" --target "$2" >&2
}
