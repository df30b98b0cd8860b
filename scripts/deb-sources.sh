# shellcheck shell=bash
# For the scripts that build libraries from Debian's own source packages
# (windows-deps.sh, web-deps.sh): which source and version lies behind each
# native -dev package, the deb-src entries, fetching with its fallbacks, and
# the cache the libraries are built into.
# Sourced, not run. The caller defines say() and sets $cache before
# open_cache; start_build sets $work (fetch logs and sources go under
# $work/src).

# Fills sources[] (in the order given) and version_of[name] from the native
# -dev packages named as arguments.
declare -A version_of
sources=()
read_source_versions() {
    local dev line name version
    for dev in "$@"; do
        line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2> /dev/null) ||
            { say "$dev is not installed (scripts/setup.sh installs it)"; exit 1; }
        read -r name version <<< "$line"
        sources+=("$name")
        version_of[$name]=$version
    done
}

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
. "$(dirname "${BASH_SOURCE[0]}")/apt-get.sh"

# deb-src entries copied from the machine's own deb entries.
add_source_entries() {
    local list=/etc/apt/sources.list.d/torlune-deb-src.sources
    # Written by an earlier run that may have stopped before apt-get update.
    if [[ -f $list ]]; then
        apt_get update -qq
        return 0
    fi
    local entries="" file
    # Deb822 files: every stanza of Types: deb again as deb-src.
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file && $file != "$list" ]] || continue
        entries+=$(awk '
            function flush() { if (stanza != "" && is_deb) print stanza "\n"; stanza = ""; is_deb = 0 }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/ && $0 !~ /deb-src/) is_deb = 1; $0 = "Types: deb-src" }
            { stanza = stanza (stanza == "" ? "" : "\n") $0 }
            END { flush() }' "$file")
        entries+=$'\n'
    done
    # One-line files: "deb ..." again as "deb-src ...".
    local oneline=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        oneline+=$(sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$file")
        oneline+=$'\n'
    done
    if [[ -n ${entries//[$'\n']/} ]]; then
        say "adding deb-src entries in $list"
        printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$list" > /dev/null
    fi
    if [[ -n ${oneline//[$'\n']/} ]]; then
        say "adding deb-src lines in /etc/apt/sources.list.d/torlune-deb-src.list"
        printf '%s\n' "$oneline" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/torlune-deb-src.list > /dev/null
    fi
    apt_get update -qq
}

# One script at a time: the Windows and the browser libraries built side by
# side would otherwise both find no entries, and the second fetch before the
# first's apt-get update ends.
ensure_source_entries() {
    (
        flock 8
        [[ -n $(apt-cache showsrc zlib 2> /dev/null) ]] || add_source_entries
    ) 8> "${cache:?the caller sets cache}/deb-src.lock"
}

# Fetches and unpacks NAME=VERSION. A mirror may lack an upstream tarball's
# signature (.asc) while holding everything else: then the files are unpacked
# from a copy of the .dsc without that line, dpkg-source still checking the rest.
fetch_version() {
    local name=$1 version=$2 log=$work/$1.fetch.log here=$work/src/$1
    rm -rf "$here" && mkdir -p "$here"
    (cd "$here" && apt-get source -qq "$name=$version" >> "$log" 2>&1) && return 0
    local dsc
    dsc=$(find "$here" -maxdepth 1 -name "${name}_*.dsc" | head -n 1)
    [[ -n $dsc ]] || return 1
    local missing
    missing=$(awk '/^(Files|Checksums-[A-Za-z0-9]+):/ { in_list = 1; next } /^[^ ]/ { in_list = 0 }
                   in_list && NF == 3 { print $3 }' "$dsc" | sort -u |
              while read -r file; do [[ -f $here/$file ]] || echo "$file"; done)
    [[ -n $missing ]] || return 1
    if grep -qv '\.asc$' <<< "$missing"; then return 1; fi
    say "$name $version: the mirror lacks ${missing//$'\n'/ }; unpacking without it"
    local trimmed=${dsc%.dsc}.trimmed.dsc
    grep -vF -f <(echo "$missing") "$dsc" > "$trimmed"
    (cd "$here" && dpkg-source -x "$(basename "$trimmed")" >> "$log" 2>&1)
}

# The exact version first; when a security update's source is no longer on
# offer, the newest offered source of the same upstream release that fetches.
fetch() {
    local name=$1 version=${version_of[$1]}
    fetch_version "$name" "$version" && return 0
    local upstream=${version%-*} candidate
    for candidate in $(apt-cache showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -Vr -u); do
        [[ ${candidate%-*} == "$upstream" && $candidate != "$version" ]] || continue
        if fetch_version "$name" "$candidate"; then
            say "$name $version has no source on offer; using $candidate of the same release"
            version_of[$name]=$candidate
            return 0
        fi
    done
    say "no source for $name $version:"
    cat "$work/$name.fetch.log" >&2
    exit 1
}

source_dir() {
    find "$work/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# The time of NAME's newest Debian changelog entry, for SOURCE_DATE_EPOCH: the
# same sources give the same libraries, whenever they are built.
source_date() {
    dpkg-parsechangelog -l "$(source_dir "$1")/debian/changelog" -STimestamp
}

# The source packages as fetched (.dsc, tarballs, Debian's changes), for the
# release's source archive, and each one's debian/copyright, for the notices.
keep_debian_sources() {
    local name
    mkdir -p "$prefix/debian-sources" "$prefix/share/licenses/debian"
    for name in "${sources[@]}"; do
        find "$work/src/$name" -maxdepth 1 -type f ! -name '*.trimmed.dsc' ! -name '*.log' \
            -exec cp -t "$prefix/debian-sources/" {} +
        cp "$(source_dir "$name")/debian/copyright" "$prefix/share/licenses/debian/$name.copyright"
    done
}

# The versions, one "name version" a line.
print_versions() {
    local name
    for name in "${sources[@]}"; do echo "$name ${version_of[$name]}"; done
}

# KIND RECIPE TOOLCHAIN_VERSIONS: sets $prefix, the cache folder of one kind of
# libraries, keyed by the recipe's number (raised by hand whenever the build
# changes what it makes), the sources' versions and the toolchain's, not by
# the scripts' text, so that a comment or a shared helper rebuilds nothing.
# One build at a time on a machine: a second run waits on the lock (held until
# the script ends), then finds the first's prefix.
open_cache() {
    local kind=$1 recipe=$2 toolchain_versions=$3 key
    : "${cache:?the caller sets cache}"
    key=$( { echo "recipe $recipe"; print_versions; echo "$toolchain_versions"; } | sha256sum | cut -c1-16)
    prefix=$cache/$kind-$key
    mkdir -p "$cache"
    exec 9> "$cache/$kind.lock"
    flock 9
}

# Ends the script, printing the prefix, when its libraries are already built.
reuse_cache() {
    [[ -f $prefix/.complete ]] || return 0
    say "cached in $prefix"
    echo "$prefix"
    exit 0
}

# KIND: an empty prefix and work folder, the sources fetched into it. Built in
# place; only a finished prefix carries .complete.
start_build() {
    work=$cache/$1-build
    rm -rf "$work" "$prefix"
    mkdir -p "$work/src" "$prefix"
    started=$SECONDS
    ensure_source_entries
    local name
    for name in "${sources[@]}"; do fetch "$name"; done
    keep_debian_sources
    say "sources fetched in $((SECONDS - started)) s"
}

# Marks the prefix complete with the versions actually built, and prints it.
finish_build() {
    print_versions > "$prefix/versions.txt"
    touch "$prefix/.complete"
    rm -rf "$work"
    say "built in $((SECONDS - started)) s into $prefix"
    echo "$prefix"
}
