# Minimal Debian roots of another release (or of this one), made once with debootstrap from the mirror this
# machine's apt uses and cached outside the work tree. Sourced by the scripts that build, test and install in
# them; needs root. Nothing here touches this machine's own apt configuration, /etc or trust store: each root has
# its own sources, and everything mounted for a command in a root is mounted in a private mount namespace that
# ends with the command, as does every process the command started (a private PID namespace).
#
#   release_root_base <release>            prints the path of a fresh minbase root, making it once
#   release_root_with <release> <scope>    prints the path of a root with install-deps.sh's <scope> installed
#   run_in_root <root> <command>...        runs a command as root in a throw-away layer over <root>, with
#                                          /proc, /dev, /sys, a fresh /tmp and /run; the root itself stays as it
#                                          was. RUN_IN_ROOT_COPY=<dir> copies <dir>'s files to /work in the
#                                          layer first (a checkout: tracked files and new ones, nothing ignored).
#                                          RUN_IN_ROOT_BINDS="<dir>:<path in root> ..." binds folders of this
#                                          machine into the root (the command's results, an X server's socket).
#
# A root is complete once its stamp file (.quivvo-root-complete) exists: it is written last, so a root whose
# making was cut short is made again. Roots live under ${QUIVVO_CACHE_DIR:-/var/cache/quivvoPad}/roots, named
# after the release and a hash of what went into them (mirror, package list, this recipe).

release_roots_dir=${QUIVVO_CACHE_DIR:-/var/cache/quivvoPad}/roots
release_roots_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Changing how a root is made changes this, and so the name of every root.
release_roots_recipe=3

release_roots_fail() {
    echo "release-roots: $*" >&2
    exit 1
}

# The first enabled "deb" source of this machine's apt that serves the suite, in one-line or deb822 form.
apt_uri_for_suite() {
    local suite=$1 file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        case $file in
            *.sources)
                awk -v suite="$suite" '
                    function flush() {
                        if (!done && types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") &&
                            tolower(enabled) != "no" && uris != "") {
                            split(uris, first, " ")
                            print first[1]
                            done = 1
                        }
                        types = suites = uris = enabled = ""
                    }
                    /^[ \t]*#/ { next }
                    /^[ \t]*$/ { flush(); next }
                    { key = tolower($1); $1 = ""; sub(/^ +/, "") }
                    key == "types:" { types = $0 }
                    key == "suites:" { suites = $0 }
                    key == "uris:" { uris = $0 }
                    key == "enabled:" { enabled = $0 }
                    END { flush() }' "$file"
                ;;
            *)
                awk -v suite="$suite" '
                    $1 != "deb" { next }
                    {
                        i = 2
                        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                        if ($(i + 1) == suite) { print $i; exit }
                    }' "$file"
                ;;
        esac
    done | head -n 1
}

# The Debian archive and its security archive as this machine's apt reaches them: the mirror that serves this
# machine's own release serves the others too.
release_roots_mirrors() {
    local own
    own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    release_mirror=$(apt_uri_for_suite "$own")
    release_security_mirror=$(apt_uri_for_suite "$own-security")
    [ -n "$release_mirror" ] || release_roots_fail "this machine's apt has no source for $own"
}

release_roots_check() {
    case $1 in
        bookworm | trixie | sid) ;;
        *) release_roots_fail "unknown release '$1' (bookworm, trixie or sid)" ;;
    esac
    [ "$(id -u)" -eq 0 ] || release_roots_fail "run as root (debootstrap, unshare and chroot need it)"
    if ! command -v debootstrap >/dev/null; then
        echo "== Installing on this machine: debootstrap" >&2
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
    fi
}

release_roots_hash() {
    printf '%s\n' "$@" | sha256sum | cut -c1-12
}

# The root's apt sources: the release, and its updates and security suites where a release has them. Unstable
# has neither, and the archive's Release file of unstable may have outlived its Valid-Until on a frozen mirror.
release_roots_write_sources() {
    local root=$1 release=$2 keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    rm -f "$root/etc/apt/sources.list"
    {
        if [ "$release" = sid ]; then
            printf 'Types: deb\nURIs: %s\nSuites: sid\nComponents: main\nSigned-By: %s\n' "$release_mirror" "$keyring"
        else
            printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
                "$release_mirror" "$release" "$release" "$keyring"
            if [ -n "$release_security_mirror" ]; then
                printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
                    "$release_security_mirror" "$release" "$keyring"
            fi
        fi
    } >"$root/etc/apt/sources.list.d/debian.sources"
    if [ "$release" = sid ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/90quivvo-frozen-mirror"
    fi
    # No service of a package is started inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
}

release_root_base() {
    local release=$1 path log started
    release_roots_check "$release"
    release_roots_mirrors
    path=$release_roots_dir/$release-base-$(release_roots_hash "$release" "$release_mirror" \
        "$release_security_mirror" "$release_roots_recipe")
    if [ -f "$path/.quivvo-root-complete" ]; then
        echo "$path"
        return 0
    fi
    mkdir -p "$release_roots_dir"
    rm -rf "$path"
    log=$path.log
    echo "== debootstrap --variant=minbase $release (from $release_mirror) into $path" >&2
    started=$SECONDS
    if ! debootstrap --variant=minbase "$release" "$path" "$release_mirror" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        release_roots_fail "debootstrap of $release failed (log: $log)"
    fi
    # mktemp-like modes would keep the root's own users out of their whole file system.
    chmod 755 "$path"
    release_roots_write_sources "$path" "$release"
    echo "debootstrap $((SECONDS - started)) s" >"$path/.quivvo-root-complete"
    echo "   done in $((SECONDS - started)) s" >&2
    echo "$path"
}

release_root_with() {
    local release=$1 scope=$2 base packages path started
    base=$(release_root_base "$release")
    packages=$(QUIVVO_RELEASE=$release "$release_roots_scripts/install-deps.sh" --print "$scope")
    path=$release_roots_dir/$release-$scope-$(release_roots_hash "$base" $packages)
    if [ -f "$path/.quivvo-root-complete" ]; then
        echo "$path"
        return 0
    fi
    # Roots of the same release and scope made from an older package list or recipe are of no more use.
    rm -rf "$release_roots_dir/$release-$scope-"*
    echo "== A $release root with the packages for '$scope': $path" >&2
    started=$SECONDS
    cp -a "$base" "$path.partial"
    rm -f "$path.partial/.quivvo-root-complete"
    mkdir -p "$path.partial/opt/quivvo-deps"
    cp "$release_roots_scripts/install-deps.sh" "$path.partial/opt/quivvo-deps/"
    # Installed in the root itself, not in a throw-away layer: what install-deps.sh does there is what a user of
    # that release gets from the README's commands.
    if ! release_roots_enter "$path.partial" "" /opt/quivvo-deps/install-deps.sh "$scope" >"$path.log" 2>&1; then
        tail -n 30 "$path.log" >&2
        release_roots_fail "installing the packages into the $release root failed (log: $path.log)"
    fi
    rm -rf "$path.partial/opt/quivvo-deps" "$path.partial/var/cache/apt/archives/"*.deb
    echo "packages $((SECONDS - started)) s" >"$path.partial/.quivvo-root-complete"
    mv "$path.partial" "$path"
    echo "   done in $((SECONDS - started)) s" >&2
    echo "$path"
}

# release_roots_enter <root> <copy-from or ""> <command>...: the namespaces and mounts around one command.
release_roots_enter() {
    local root=$1 copy_from=$2
    shift 2
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    unshare --mount --propagation private --pid --fork --kill-child bash -euo pipefail -c '
        root=$1 copy_from=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --make-rslave "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount --rbind /sys "$root/sys"
        mount --make-rslave "$root/sys"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        mount -t tmpfs -o mode=755 tmpfs "$root/run"
        for bind in ${RUN_IN_ROOT_BINDS:-}; do
            mkdir -p "$root/${bind#*:}"
            mount --bind "${bind%%:*}" "$root/${bind#*:}"
        done
        if [ -n "$copy_from" ]; then
            mkdir -p "$root/work"
            (cd "$copy_from" && git ls-files -z --cached --others --exclude-standard |
                while IFS= read -r -d "" file; do [ -e "$file" ] && printf "%s\0" "$file"; done |
                tar --null -T - -cf -) | tar -xf - -C "$root/work"
        fi
        # Not exec: this shell stays the namespace'"'"'s first process, so whatever the command leaves running
        # ends with it.
        status=0
        chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 TERM=dumb ${CI:+CI=$CI} "$@" || status=$?
        exit "$status"
    ' bash "$root" "$copy_from" "$@"
}

run_in_root() {
    local root=$1 layer status=0
    shift
    layer=$(mktemp -d /var/tmp/quivvo-root-layer.XXXXXX)
    mkdir -p "$layer/upper" "$layer/work" "$layer/merged"
    # The overlay lives in the command's own mount namespace, so it goes away with the command.
    unshare --mount --propagation private bash -euo pipefail -c '
        layer=$1 root=$2 scripts=$3
        shift 3
        mount -t overlay overlay -o "lowerdir=$root,upperdir=$layer/upper,workdir=$layer/work" "$layer/merged"
        source "$scripts/lib/release-roots.sh"
        release_roots_enter "$layer/merged" "${RUN_IN_ROOT_COPY:-}" "$@"
    ' bash "$layer" "$root" "$release_roots_scripts" "$@" || status=$?
    rm -rf "$layer"
    return "$status"
}
