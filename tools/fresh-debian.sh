#!/usr/bin/env bash
# tools/fresh-debian.sh COMMAND [ARG...]: runs COMMAND in a copy of this
# checkout inside a fresh Debian 12 root, made for the run with mmdebstrap
# from this machine's own apt sources, so that whatever a script forgets to
# install fails here instead of hiding behind what this machine already has:
#   tools/fresh-debian.sh tools/run-tests.sh     # the README's test command
#   tools/fresh-debian.sh tools/check-demo.sh    # its demo command, offscreen
# The root lives under FRESH_DEBIAN_DIR (default /var/tmp) and goes away after
# the run, also when a step fails or the run is interrupted. Needs root,
# mmdebstrap and unshare. The checkout itself is only read.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]   (COMMAND runs in the copy's top folder)" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root (it makes a root file system and chroots into it)" >&2
    exit 2
fi
for tool in mmdebstrap unshare chroot; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (apt-get install $tool)" >&2; exit 2; }
done

# The machine's own sources, as apt reads them, and the settings apt needs
# to reach them (a proxy, a mirror's dates).
sources=()
[ -s /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || { echo "$0: no apt sources in /etc/apt" >&2; exit 2; }
aptopts=()
for file in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
    [ -f "$file" ] && grep -q 'Acquire::' "$file" && aptopts+=("--aptopt=$file")
done

work=$(mktemp -d "${FRESH_DEBIAN_DIR:-/var/tmp}/tavrimo-fresh.XXXXXX")
inner_pid=
cleanup() {
    local status=$?
    trap - EXIT
    trap '' INT TERM
    # The mounts live in the run's own mount namespace and its processes in
    # its own PID namespace. unshare ignores SIGTERM while it waits; killed,
    # it takes the namespace's first process with it, and that one all the
    # others.
    if [ -n "$inner_pid" ] && kill -0 "$inner_pid" 2>/dev/null; then
        kill -KILL "$inner_pid" 2>/dev/null || true
        wait "$inner_pid" 2>/dev/null || true
    fi
    rm -rf --one-file-system "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

root="$work/root"
echo "== fresh Debian 12 root in $root"
start=$SECONDS
mmdebstrap --variant=apt --quiet "${aptopts[@]}" bookworm "$root" "${sources[@]}"
echo "== the root took $((SECONDS - start)) s"

# The working tree as it is, without builds or the repository.
mkdir -p "$root/src/tavrimo"
tar -C "$TOP" --exclude=./build --exclude=./.git --exclude=__pycache__ \
    --exclude=./demo-site/state --exclude=./compile_commands.json -cf - . |
    tar -C "$root/src/tavrimo" -xf -

# A clean environment, as a new user's shell has it; CI and the project's
# own settings pass through.
environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
             TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}")
for name in TAVRIMO_JOBS DEMO_PORT DEMO_CHECK_SECONDS DEMO_BUILD_SECONDS; do
    [ -n "${!name:-}" ] && environment+=("$name=${!name}")
done

# In the new namespaces: /proc of the run's own processes, the machine's
# /sys and /dev, then COMMAND as root in the copy.
inner='
root=$1; shift
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
chroot "$root" /usr/bin/env -i "$@"
'
unshare --mount --propagation private --pid --fork --kill-child \
    bash -c "$inner" bash "$root" "${environment[@]}" \
    /bin/bash -c 'cd /src/tavrimo && exec "$@"' command "$@" </dev/null &
inner_pid=$!
status=0
wait "$inner_pid" || status=$?
inner_pid=
exit "$status"
