#!/usr/bin/env bash
# Proves that a Debian package installs and starts on a fresh system of its release: a minimal root of that
# release (debootstrap from the Debian mirror this machine's apt uses, made once and cached by
# scripts/lib/release-roots.sh, then copied for this run), apt-get installs the .deb there (so apt has to find
# every dependency in the release's archive, nothing comes from this machine), and /usr/bin/quivvoPad is started
# from that root on a private Xvfb display of this machine. The X server and the tools that look at its windows
# stay outside the root, so nothing they depend on can hide a dependency the package forgot. Everything it
# mounts is mounted in a private mount namespace, gone when it ends.
# Needs root, network access and a few minutes.
#
# Usage: scripts/check-fresh-install.sh [--keep] [path/to/quivvopad_<version>+deb<N>_<arch>.deb]...
#   Each package is tried in a fresh root of the release its name says (+deb12: bookworm, +deb13: trixie).
#   Without a path it takes build/packages/, building both with scripts/package.sh if missing.
#   --keep leaves the roots in place (their paths are printed).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "check-fresh-install: run as root (debootstrap, chroot and mount need it)" >&2
    exit 2
fi
if [ -z "${QUIVVO_PRIVATE_MOUNTS:-}" ]; then
    exec unshare --mount --propagation private env QUIVVO_PRIVATE_MOUNTS=1 "$0" "$@"
fi

keep=no
debs=()
for argument in "$@"; do
    case $argument in
        --keep) keep=yes ;;
        -*) echo "usage: $0 [--keep] [package.deb]..." >&2; exit 2 ;;
        *) debs+=("$argument") ;;
    esac
done

if [ "${#debs[@]}" -eq 0 ]; then
    shopt -s nullglob
    debs=(build/packages/quivvopad_*+deb12_*.deb build/packages/quivvopad_*+deb13_*.deb)
    shopt -u nullglob
    if [ "${#debs[@]}" -ne 2 ]; then
        scripts/package.sh
        debs=(build/packages/quivvopad_*+deb12_*.deb build/packages/quivvopad_*+deb13_*.deb)
    fi
fi
if [ "${#debs[@]}" -gt 1 ]; then
    status=0
    for deb in "${debs[@]}"; do
        arguments=("$deb")
        [ "$keep" = no ] || arguments=(--keep "$deb")
        "$0" "${arguments[@]}" || status=$?
    done
    exit "$status"
fi
deb=${debs[0]}
if [ ! -f "$deb" ]; then
    echo "check-fresh-install: no package at $deb" >&2
    exit 2
fi
deb=$(realpath "$deb")
package_file=$(basename "$deb")
case $package_file in
    *+deb12_*) release=bookworm release_title="Debian 12" ;;
    *+deb13_*) release=trixie release_title="Debian 13" ;;
    *) echo "check-fresh-install: $package_file names no release (+deb12 or +deb13)" >&2; exit 2 ;;
esac

# The host's own tools: the X server and the window tools.
host_tools=()
command -v Xvfb >/dev/null || host_tools+=(xvfb)
command -v xdotool >/dev/null || host_tools+=(xdotool)
command -v xwininfo >/dev/null || host_tools+=(x11-utils)
if [ "${#host_tools[@]}" -gt 0 ]; then
    echo "== Installing on this machine: ${host_tools[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${host_tools[@]}" >/dev/null
fi

# shellcheck source=lib/release-roots.sh
source scripts/lib/release-roots.sh
base=$(release_root_base "$release")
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

echo "== A fresh $release_title ($release) root: a copy of $base"
cp -a "$base/." "$root/"
rm -f "$root/.quivvo-root-complete"
echo "   $(chroot "$root" dpkg-query -W | wc -l) packages"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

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
    echo "== PASS: $package_file installs on a fresh $release_title root and quivvoPad maps a window"
else
    echo "== FAIL: $package_file does not start on a fresh $release_title root"
fi
exit "$result"
