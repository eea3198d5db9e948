#!/usr/bin/env bash
# Proves that the Debian package installs and starts on a fresh Debian 12: debootstrap makes a minimal root from
# the Debian mirror this machine's apt uses, apt-get installs the .deb there (so apt has to find every
# dependency in the archive, nothing comes from this machine), and /usr/bin/quivvoPad is started from that root on
# a private Xvfb display of this machine. The X server and the tools that look at its windows stay outside the
# root, so nothing they depend on can hide a dependency the package forgot.
# Not part of CI: needs root, network access and a few minutes.
#
# Usage: scripts/check-fresh-install.sh [--keep] [path/to/quivvopad_<version>_<arch>.deb]
#   Without a path it uses build/default's package, building it with scripts/package.sh if missing.
#   --keep leaves the root in place (its path is printed).
set -euo pipefail
cd "$(dirname "$0")/.."

keep=no
deb=""
for argument in "$@"; do
    case $argument in
        --keep) keep=yes ;;
        -*) echo "usage: $0 [--keep] [package.deb]" >&2; exit 2 ;;
        *) deb=$argument ;;
    esac
done

if [ "$(id -u)" -ne 0 ]; then
    echo "check-fresh-install: run as root (debootstrap, chroot and mount need it)" >&2
    exit 2
fi

if [ -z "$deb" ]; then
    version=$(sed -n 's/^project(quivvoPad VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    deb=build/default/quivvopad_${version}_$(dpkg --print-architecture).deb
    if [ ! -f "$deb" ]; then
        scripts/package.sh
    fi
fi
if [ ! -f "$deb" ]; then
    echo "check-fresh-install: no package at $deb" >&2
    exit 2
fi
deb=$(realpath "$deb")
package_file=$(basename "$deb")

# The host's own tools: debootstrap, the X server and the window tools.
host_tools=()
command -v debootstrap >/dev/null || host_tools+=(debootstrap)
command -v Xvfb >/dev/null || host_tools+=(xvfb)
command -v xdotool >/dev/null || host_tools+=(xdotool)
command -v xwininfo >/dev/null || host_tools+=(x11-utils)
if [ "${#host_tools[@]}" -gt 0 ]; then
    echo "== Installing on this machine: ${host_tools[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${host_tools[@]}" >/dev/null
fi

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

mirror=$(apt_uri_for_suite bookworm)
updates_mirror=$(apt_uri_for_suite bookworm-updates)
security_mirror=$(apt_uri_for_suite bookworm-security)
if [ -z "$mirror" ]; then
    echo "check-fresh-install: this machine's apt has no source for bookworm" >&2
    exit 2
fi
echo "== Mirror: $mirror (updates: ${updates_mirror:-none}, security: ${security_mirror:-none})"

root=$(mktemp -d /var/tmp/quivvo-fresh-root.XXXXXX)
# mktemp's 0700 would keep the root's own users (apt's _apt, the test user) out of their whole file system.
chmod 755 "$root"
logs=$(mktemp -d /tmp/quivvo-fresh-logs.XXXXXX)
mounts=()
xvfb_pid=""
app_pid=""

# shellcheck disable=SC2317 # runs through the trap
cleanup() {
    local status=$? index
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    for ((index = ${#mounts[@]} - 1; index >= 0; index--)); do
        umount "${mounts[index]}" || umount -l "${mounts[index]}" || true
    done
    if grep -q " $root/" /proc/mounts; then
        echo "check-fresh-install: mounts are left under $root; it is not removed" >&2
    elif [ "$keep" = yes ]; then
        echo "== The root stays at $root"
    else
        rm -rf "$root"
    fi
    echo "== Logs: $logs"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== debootstrap --variant=minbase bookworm $root $mirror"
started=$SECONDS
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.log" 2>&1; then
    tail -n 20 "$logs/debootstrap.log"
    echo "check-fresh-install: debootstrap failed" >&2
    exit 1
fi
echo "   done in $((SECONDS - started)) s, $(chroot "$root" dpkg-query -W | wc -l) packages"

# The root's own sources: the same mirror, and the updates and security suites where this machine has them.
sources_stanza() {
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n\n' \
        "$1" "$2" /usr/share/keyrings/debian-archive-keyring.gpg
}
rm -f "$root/etc/apt/sources.list"
{
    if [ "$updates_mirror" = "$mirror" ]; then
        sources_stanza "$mirror" "bookworm bookworm-updates"
    else
        sources_stanza "$mirror" bookworm
        if [ -n "$updates_mirror" ]; then sources_stanza "$updates_mirror" bookworm-updates; fi
    fi
    if [ -n "$security_mirror" ]; then sources_stanza "$security_mirror" bookworm-security; fi
} >"$root/etc/apt/sources.list.d/debian.sources"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# No service of a dependency is started inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_into_root() {
    mount "$@"
    mounts+=("${*: -1}")
}
mount_into_root -t proc proc "$root/proc"
mount_into_root --bind /dev "$root/dev"
mount_into_root --bind /dev/pts "$root/dev/pts"

echo "== apt-get update && apt-get install --no-install-recommends ./$package_file (inside the root, in /tmp)"
cp "$deb" "$root/tmp/$package_file"
chmod 644 "$root/tmp/$package_file"
before=$(chroot "$root" dpkg-query -W | wc -l)
started=$SECONDS
if ! chroot "$root" env DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 sh -c \
    "cd /tmp && apt-get update && apt-get install -y --no-install-recommends ./$package_file" \
    >"$logs/apt.log" 2>&1 </dev/null; then
    tail -n 30 "$logs/apt.log"
    echo "check-fresh-install: the package did not install" >&2
    exit 1
fi
after=$(chroot "$root" dpkg-query -W | wc -l)
echo "   done in $((SECONDS - started)) s: $((after - before)) packages added"
# shellcheck disable=SC2016 # dpkg-query's own fields
chroot "$root" dpkg-query -W -f='   ${Package} ${Version} ${db:Status-Abbrev}\n' quivvopad qt6-wayland libqt6gui6
grep -E "^(W|E):" "$logs/apt.log" | sed 's/^/   apt: /' || true

missing_libraries=$(chroot "$root" ldd /usr/bin/quivvoPad | grep "not found" || true)
if [ -n "$missing_libraries" ]; then
    echo "$missing_libraries"
    echo "check-fresh-install: libraries are missing in the root" >&2
    exit 1
fi
echo "   ldd: every library of /usr/bin/quivvoPad is found"
echo "   platform plugins: $(cd "$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/platforms" &&
    echo *.so)"

# A private X display of this machine; its socket is bind-mounted into the root.
display_number=""
for number in $(seq 90 129); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        display_number=$number
        break
    fi
done
if [ -z "$display_number" ]; then
    echo "check-fresh-install: no free X display number between 90 and 129" >&2
    exit 1
fi
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.2
done
if ! xwininfo -root >/dev/null 2>&1; then
    cat "$logs/xvfb.log"
    echo "check-fresh-install: Xvfb did not start on $DISPLAY" >&2
    exit 1
fi
mkdir -p "$root/tmp/.X11-unix"
mount_into_root --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

# An ordinary user of the fresh system starts the program, as from a desktop session.
chroot "$root" useradd --create-home --shell /bin/bash --uid 4242 quivvo
mkdir -p "$root/run/user/4242"
chmod 700 "$root/run/user/4242"
chown 4242:4242 "$root/run/user/4242"

echo "== Starting /usr/bin/quivvoPad from the root on $DISPLAY"
# chroot and env exec, so $! is the program's own process id, which its windows carry in _NET_WM_PID.
chroot --userspec=4242:4242 "$root" env -i HOME=/home/quivvo USER=quivvo LOGNAME=quivvo LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user/4242 \
    /usr/bin/quivvoPad >"$logs/quivvoPad.log" 2>&1 &
app_pid=$!
app_started=$SECONDS

visible_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true
}

# The splash screen comes first unless stealth mode is on; the main window, titled quivvoPad, follows it.
first_window=""
main_window=""
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    for window in $(visible_windows); do
        [ -n "$first_window" ] || first_window=$window
        if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = quivvoPad ]; then
            main_window=$window
        fi
    done
    [ -n "$main_window" ] && break
    sleep 0.2
done
# A few seconds more: the program must still be running once its window is up.
sleep 3

result=0
if kill -0 "$app_pid" 2>/dev/null; then
    echo "   still running $((SECONDS - app_started)) s after its start (pid $app_pid)"
else
    wait "$app_pid" && code=0 || code=$?
    app_pid=""
    echo "   FAIL: quivvoPad ended with status $code"
    result=1
fi
if [ -z "$first_window" ]; then
    echo "   FAIL: no window of quivvoPad was mapped"
    result=1
fi
for window in $(if [ -n "$app_pid" ]; then visible_windows; fi); do
    echo "   window $window: \"$(xdotool getwindowname "$window" 2>/dev/null)\"," \
        "$(xwininfo -id "$window" | awk -F': +' '/Map State|Width|Height/ {printf "%s %s; ", $1, $2}')"
done
if [ -n "$first_window" ] && [ -z "$main_window" ]; then
    echo "   (a window mapped, but none titled quivvoPad within 20 s)"
fi
echo "== What quivvoPad printed:"
if [ -s "$logs/quivvoPad.log" ]; then
    sed 's/^/   | /' "$logs/quivvoPad.log"
else
    echo "   (nothing)"
fi

if [ "$result" -eq 0 ]; then
    echo "== PASS: $package_file installs on a fresh Debian 12 root and quivvoPad maps a window"
else
    echo "== FAIL: $package_file does not start on a fresh Debian 12 root"
fi
exit "$result"
