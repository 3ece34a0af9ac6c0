# Sourced by the scripts that install: as_root runs a command as root,
# through sudo when not root already. Without root or sudo it says what to do
# instead of failing on a missing sudo.
can_be_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    {
      echo "This step needs root, and sudo is not installed. Either run, as root:"
      echo "    $*"
      echo "and then this script again, or install sudo (as root: apt-get install sudo;"
      echo "adduser $(id -un) sudo; then log in again)."
    } >&2
    exit 1
  fi
}
