# Sourced by the top-level scripts: installs the Debian packages the build
# and the tests need, once, when any is missing.
VEL_PACKAGES="cmake ninja-build g++ ccache libgtest-dev libgmock-dev libbenchmark-dev unixodbc-dev python3 util-linux libssl-dev zlib1g-dev tzdata libsqliteodbc odbc-postgresql postgresql tmux unixodbc time"

vel_missing=""
for p in $VEL_PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    vel_missing="$vel_missing $p"
  fi
done
if [ -n "$vel_missing" ]; then
  echo "installing:$vel_missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends $vel_missing
fi
unset vel_missing p
