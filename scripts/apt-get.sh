# shellcheck shell=bash
# apt-get that waits for another apt or dpkg (unattended upgrades, a second
# build's set-up) instead of failing on its lock. Installing and removing wait
# for dpkg's lock; an update, whose lock on the package lists apt does not
# wait for, is tried again while that lock is what stopped it.
# Sourced, not run: the caller sets sudo_cmd (empty as root).
#   apt_get update -qq      apt_get install -y -qq PACKAGE...
apt_lock_seconds=600
apt_get() {
    local command=$1
    shift
    if [[ $command != update ]]; then
        # shellcheck disable=SC2154  # the caller's
        "${sudo_cmd[@]}" apt-get "$command" -o DPkg::Lock::Timeout=$apt_lock_seconds "$@"
        return
    fi
    local errors waited=0 step=${TORLUNE_APT_RETRY_SECONDS:-5}
    errors=$(mktemp)
    until "${sudo_cmd[@]}" apt-get update -o DPkg::Lock::Timeout=$apt_lock_seconds "$@" 2> "$errors"; do
        if ! grep -q "Could not get lock" "$errors" || ((waited >= apt_lock_seconds)); then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        ((waited == 0)) && echo "apt-get update: another apt holds the package lists; waiting for it" >&2
        sleep "$step"
        waited=$((waited + step))
    done
    cat "$errors" >&2
    rm -f "$errors"
}
