#!/usr/bin/env bash
# Builds the tree for 32-bit x86 and runs the test suite there, inside a Debian 12 i386 root that
# holds the i386 builds of the packages in scripts/packages.txt. The root is made once with
# debootstrap and kept as a tarball; it is made again when the package list or the steps below
# that prepare it change.
#   scripts/i386.sh [ctest argument...]    (for example -LE <label> to leave a label out)
#   scripts/i386.sh --prepare               (only makes and unpacks the root, as .ci/run does
#                                           early, while the x86_64 stages build)
#   scripts/i386.sh --build                 (makes the root and builds, as .ci/run does beside
#                                           the ThreadSanitizer stage's tests)
# The plain variant only; build output goes to build/i386/plain.
#
# Where the kernel runs 32-bit programs, the build and the tests both run inside the root. Where it
# does not, 32-bit programs run under qemu-i386 (user-mode emulation, registered with
# binfmt_misc), several times slower; the tree is then compiled on this machine with its i686
# cross compiler against the root's headers and libraries, and the tests still run in the root.
#
# Settings (environment):
#   ORVEX_JOBS          parallel jobs (default: all cores)
#   ORVEX_TEST_JOBS     tests run at a time (default: twice ORVEX_JOBS)
#   ORVEX_I386_BUILD    root | cross: where to compile (default: root where the kernel runs
#                       32-bit programs, cross otherwise)
#   ORVEX_I386_CACHE    where the root tarball, the downloaded packages and the root's compiler
#                       cache are kept (default /var/cache/orvex-i386)
#   ORVEX_I386_FRESH=1  unpack the root again even when the unpacked one is current
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
script="$top/scripts/$(basename "$0")"

# Everything runs in a private mount namespace, so whatever the steps mount goes away with this
# process even when it is killed; the trap below also unmounts on every ordinary exit.
if [ "${ORVEX_I386_NS:-}" != "$$" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=ORVEX_JOBS,ORVEX_TEST_JOBS,ORVEX_I386_BUILD,ORVEX_I386_CACHE,ORVEX_I386_FRESH,CI \
      -- "$script" "$@"
  fi
  # unshare without --fork execs in the same process: the marker names this very process.
  exec unshare --mount --propagation private -- env ORVEX_I386_NS=$$ "$script" "$@"
fi

prepare_only=0
build_only=0
case "${1:-}" in
  --prepare) prepare_only=1; shift ;;
  --build) build_only=1; shift ;;
esac
jobs=${ORVEX_JOBS:-$(nproc)}
cache=${ORVEX_I386_CACHE:-/var/cache/orvex-i386}
out="$top/build/i386"
root="$out/root"
suite=bookworm
mirror=http://deb.debian.org/debian

mkdir -p "$out" "$cache"
# One run at a time per tree, and one root preparation at a time per cache.
exec 8>"$out/.lock"
flock 8
exec 9>"$cache/.lock"

mounts=()
unmount_all() {
  local i
  for (( i=${#mounts[@]}-1; i>=0; i-- )); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  mounts=()
}
# fd 3 and 4 keep the terminal while the root's preparation writes to its log.
exec 3>&1 4>&2
prep_log=""
on_exit() {
  local rc=$?
  if [ -n "$prep_log" ]; then
    exec 1>&3 2>&4
    echo "i386: preparing the root failed; the end of $prep_log:" >&2
    tail -n 40 "$prep_log" >&2
  fi
  unmount_all
  exit $rc
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# mount_at <target> <mount argument...>
mount_at() {
  local target=$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

# Mounts what a chroot into $1 needs: /proc, /sys (read-only), /dev, /dev/pts, a /dev/shm and a
# /tmp of its own.
mount_system() {
  local r=$1
  mount_at "$r/proc" -t proc proc
  mount_at "$r/sys" --bind /sys
  mount -o remount,bind,ro "$r/sys"
  mount_at "$r/dev" --bind /dev
  mount_at "$r/dev/pts" --bind /dev/pts
  mount_at "$r/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
  rm -rf "$out/tmp"
  mkdir -p "$out/tmp"
  chmod 1777 "$out/tmp"
  mount_at "$r/tmp" --bind "$out/tmp"
}

# in_root <root> <command...>: runs a command in the root with a clean environment.
in_root() {
  local r=$1; shift
  chroot "$r" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive "$@"
}

# Packages of the list that the root does without (set once the way of compiling is known):
# the fuzzing and benchmark tools, which no i386 target uses, and where this machine compiles, the
# root's own compiler and build tools. The code generators of the storage read messages stay: the
# stand-in generates its Python code with them in the root too.
root_skip=""
package_list() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$top/scripts/packages.txt" |
    grep -v -x -F -f <(printf '%s\n' $root_skip "")
}

# A static i386 program that exits 0.
probe_i386() {
  local dir="$out/probe"
  if [ ! -x "$dir/probe" ]; then
    mkdir -p "$dir"
    printf '.globl _start\n_start:\n movl $1, %%eax\n xorl %%ebx, %%ebx\n int $0x80\n' > "$dir/probe.s"
    as --32 -o "$dir/probe.o" "$dir/probe.s"
    ld -m elf_i386 -o "$dir/probe" "$dir/probe.o"
  fi
  "$dir/probe" 2>/dev/null
}

# Makes sure 32-bit x86 programs run here, natively or through qemu-i386; sets $native.
ensure_i386_exec() {
  local misc=/proc/sys/fs/binfmt_misc
  if [ ! -e "$misc/register" ]; then
    mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || true
  fi
  native=0
  if [ ! -e "$misc/qemu-i386" ] && probe_i386; then
    native=1
    echo "i386: the kernel runs 32-bit programs"
    return
  fi
  if [ ! -e "$misc/qemu-i386" ]; then
    "$top/scripts/install-deps.sh" qemu-user-static
    # Matches i386 ELF executables and shared objects; F keeps the interpreter open, so it
    # works inside the root too.
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:POCF' \
      > "$misc/register"
  fi
  if ! probe_i386; then
    echo "i386: 32-bit programs run neither natively nor under qemu-i386 here" >&2
    exit 1
  fi
  echo "i386: the kernel does not run 32-bit programs; they run under qemu-i386 (user-mode emulation)"
}

# Makes a fresh root in $1: debootstrap, the archive's updates, then the package list.
# Everything that decides the root's contents is in this function: it is part of the cache key.
prepare_root() {
  local r=$1 link target
  echo "i386: debootstrap ($(date +%T))" >&3
  debootstrap --arch=i386 --variant=minbase --cache-dir="$cache/debs" "$suite" "$r" "$mirror"
  cat > "$r/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb ${mirror%/debian}/debian-security $suite-security main
EOF
  printf 'APT::Install-Recommends "false";\nAPT::Install-Suggests "false";\n' \
    > "$r/etc/apt/apt.conf.d/90orvex"
  cp -L /etc/resolv.conf "$r/etc/resolv.conf"
  mount_system "$r"
  mount_at "$r/var/cache/apt/archives" --bind "$cache/debs"
  echo "i386: packages ($(date +%T))" >&3
  in_root "$r" apt-get update -qq
  in_root "$r" apt-get dist-upgrade -y -qq
  in_root "$r" apt-get install -y -qq $(package_list)
  unmount_all
  rm -rf "$r"/var/lib/apt/lists/* "$r"/var/cache/apt/*.bin
  : > "$r/etc/resolv.conf"
  # Absolute links (libz.so -> /lib/...) made relative, so that the root also serves as a
  # sysroot seen from outside.
  find "$r/usr/lib" "$r/usr/include" -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$r$target")" "$link"
  done
}

"$top/scripts/install-deps.sh" debootstrap zstd binutils file
ensure_i386_exec
mode=${ORVEX_I386_BUILD:-}
if [ -z "$mode" ]; then
  if [ "$native" = 1 ]; then mode=root; else mode=cross; fi
fi
case "$mode" in
  root) ;;
  cross) "$top/scripts/install-deps.sh" g++-i686-linux-gnu cmake ninja-build ccache ;;
  *) echo "ORVEX_I386_BUILD: root or cross, not $mode" >&2; exit 2 ;;
esac
root_skip="clang-14 libclang-rt-14-dev libbenchmark-dev postgresql odbc-postgresql valgrind"
if [ "$mode" = cross ]; then root_skip+=" g++ ninja-build ccache"; fi

# The cache key: the package list, the preparation steps and what they read.
key=$( { package_list; declare -f prepare_root mount_system in_root; echo "$suite $mirror"; } \
       | sha256sum | cut -c1-16)
tarball="$cache/root-$key.tar.zst"

t0=$(date +%s)
if [ ! -f "$tarball" ]; then
  flock 9
  if [ ! -f "$tarball" ]; then
    echo "== i386: preparing the root (debootstrap and packages; log in $out/prepare-root.log)"
    mkdir -p "$cache/debs"
    rm -rf "$out/root.new"
    prep_log="$out/prepare-root.log"
    exec >"$prep_log" 2>&1
    prepare_root "$out/root.new"
    exec 1>&3 2>&4
    prep_log=""
    echo "i386: packing the root ($(date +%T))"
    tar -C "$out/root.new" --numeric-owner -cf - . | zstd -q -T"$jobs" -3 -o "$tarball.part"
    mv "$tarball.part" "$tarball"
    find "$cache" -maxdepth 1 -name 'root-*.tar.zst' ! -name "root-$key.tar.zst" -delete
    rm -rf "$root"
    mv "$out/root.new" "$root"
    echo "$key" > "$root/.orvex-root-key"
  fi
  flock -u 9
fi
if [ "${ORVEX_I386_FRESH:-}" = 1 ] || [ "$(cat "$root/.orvex-root-key" 2>/dev/null)" != "$key" ]; then
  echo "== i386: unpacking the root"
  rm -rf "$root"
  mkdir -p "$root"
  zstd -q -d -c "$tarball" | tar -C "$root" --numeric-owner -xf -
  echo "$key" > "$root/.orvex-root-key"
fi
t1=$(date +%s)
echo "== i386: root ready in $(( t1 - t0 )) s"
[ "$prepare_only" = 1 ] && exit 0

# The machine's host names (loopback at least): debootstrap leaves the root without a hosts file.
if [ -f /etc/hosts ]; then
  cp -L /etc/hosts "$root/etc/hosts"
else
  printf '127.0.0.1\tlocalhost\n' > "$root/etc/hosts"
fi

# The root is a mount point of its own, as a container's is: the tests' private namespaces
# (unshare --mount, tests/service/standin.py netns) make / private, which only a mount point can be.
mount_at "$root" --bind "$root"
# The same sources at the same path inside the root; the build output stays under build/i386.
mount_system "$root"
mount_at "$root$top" --bind "$top"
mkdir -p "$cache/ccache"
mount_at "$root/var/cache/ccache" --bind "$cache/ccache"

# A build folder made by the other way of compiling is made again.
if [ "$(cat "$out/plain/.orvex-i386-build" 2>/dev/null)" != "$mode" ]; then
  rm -rf "$out/plain"
  mkdir -p "$out/plain"
  echo "$mode" > "$out/plain/.orvex-i386-build"
fi

# The i386 stage builds no benchmarks and runs no fuzz smoke: both are the x86_64 stage's. Its
# build carries no debug information and compiles at -O1: nobody debugs or times its programs, and
# it compiles faster.
cmake_args="-DORVEX_BUILD_BENCH=OFF -DORVEX_DEBUG_INFO=none -DORVEX_OPTIMIZE=-O1"
test_env=(ORVEX_JOBS="$jobs" ORVEX_BUILD_ROOT="$out" ORVEX_EXPECT_POINTER_BITS=32 ORVEX_CMAKE_ARGS="$cmake_args"
          ORVEX_FUZZ_SECONDS=0 ORVEX_PACKAGES_SKIP="$(echo $root_skip)" ORVEX_SKIP_STAGE=i386)
if [ -n "${CI+set}" ]; then test_env+=(CI="$CI"); fi
if [ -n "${ORVEX_TEST_JOBS:-}" ]; then test_env+=(ORVEX_TEST_JOBS="$ORVEX_TEST_JOBS"); fi
if [ "$mode" = cross ]; then
  echo "== i386: build with the i686 cross compiler against the root"
  # i386 programs that the build may run (code generators from the root) find their libraries
  # in the root.
  QEMU_LD_PREFIX="$root" ORVEX_I386_SYSROOT="$root" ORVEX_TOOLCHAIN="$top/cmake/i386-cross.cmake" \
    ORVEX_JOBS="$jobs" ORVEX_BUILD_ROOT="$out" ORVEX_CMAKE_ARGS="$cmake_args" "$top/scripts/build.sh" plain
  test_env+=(ORVEX_PREBUILT=1)
fi
if [ "$build_only" = 1 ]; then
  if [ "$mode" = root ]; then
    in_root "$root" CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=2G "${test_env[@]}" \
      /bin/bash -c 'cd "$1" && scripts/build.sh plain' bash "$top"
  fi
  exit 0
fi
# Each test runs alone here; the shuffled whole-program runs, which run every test once more,
# stay with the x86_64 stage (under qemu-user a whole program whose death tests fork beside its
# threads can abort in the emulator, too).
# The stand-in's own tests (label "service") run only Python, the same on every target: they stay
# with the x86_64 stage.
# So do the scans of the source tree for message keys, which read the same files on every target.
ctest_extra=(-LE service -E '[.]Shuffled$|^MessageKeys[.]Every')
in_root "$root" CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=2G "${test_env[@]}" \
  /bin/bash -c 'cd "$1" && shift && scripts/test.sh plain -- "$@"' bash "$top" "${ctest_extra[@]}" "$@"

# The driver library must be a 32-bit x86 shared object.
lib=$(find "$out/plain" -name 'libyondarcorvantaodbc.so' -type f | head -n1)
if [ -z "$lib" ]; then
  echo "i386: no driver library under $out/plain" >&2
  exit 1
fi
kind=$(in_root "$root" file -b "$lib")
echo "i386: $lib: $kind"
case "$kind" in
  "ELF 32-bit LSB shared object, Intel 80386"*) ;;
  *) echo "i386: the driver library is not a 32-bit x86 shared object" >&2; exit 1 ;;
esac
echo "== i386: $(( $(date +%s) - t0 )) s in all ($mode build)"
